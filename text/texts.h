#pragma once

// Every text the program shows or speaks, in German: the source language, the
// one the window was designed in, and the fallback. Each is also the key of
// its translations (po/*.po); Translate() gives it in the current language.
// The template po/quelmar.pot is extracted from this file (tools/update_po.sh),
// so each text stands here once, as one literal.

#include <string_view>

namespace quelmar {

// Marks a source text for extraction; the text is its own key.
constexpr std::u16string_view Msg(std::u16string_view source) { return source; }

namespace text {

// clang-format off

// THE WINDOW: the labels' words (the window adds the leader dots), the
// warning's words (it adds the "!!!" on either side), the button
inline constexpr std::u16string_view kResonanceFrequency = Msg(u"Resonanzfrequenz");
inline constexpr std::u16string_view kResonanceWithCx = Msg(u"Resonanzfrequenz (mit ext. C)");
inline constexpr std::u16string_view kExternalCapacitance = Msg(u"Externe Kapazität");
inline constexpr std::u16string_view kSelfCapacitance = Msg(u"Eigenkapazität");
inline constexpr std::u16string_view kInductance = Msg(u"Induktivität");
inline constexpr std::u16string_view kValueTooLarge = Msg(u"Wert muss kleiner 1000 sein");
inline constexpr std::u16string_view kCalculate = Msg(u"Calculate");

// FOR SCREEN READERS
inline constexpr std::u16string_view kResonanceWithCxSpoken = Msg(u"Resonanzfrequenz mit externer Kapazität");
inline constexpr std::u16string_view kResonanceUnit = Msg(u"Einheit der Resonanzfrequenz");
inline constexpr std::u16string_view kResonanceWithCxUnit = Msg(u"Einheit der Resonanzfrequenz mit externer Kapazität");
inline constexpr std::u16string_view kExternalCapacitanceUnit = Msg(u"Einheit der externen Kapazität");
// %1$s and %2$s: each result's number and unit ("22,4626924712059 pF").
inline constexpr std::u16string_view kResultAnnouncement = Msg(u"Eigenkapazität %1$s, Induktivität %2$s");

// THE FAILURE BOX
inline constexpr std::u16string_view kOk = Msg(u"OK");
// %s: the text as it was read.
inline constexpr std::u16string_view kNotANumber = Msg(u"'%s' ist kein gültiger Gleitkommawert");
inline constexpr std::u16string_view kInvalidOperation = Msg(u"Ungültige Gleitkommaoperation");
inline constexpr std::u16string_view kDivisionByZero = Msg(u"Gleitkommadivision durch Null");
inline constexpr std::u16string_view kOverflow = Msg(u"Gleitkommaüberlauf");
inline constexpr std::u16string_view kZeroSelfCapacitance = Msg(u"Eigenkapazität ist 0: Resonanzfrequenz (mit ext. C) und externe Kapazität müssen größer als 0 sein");
inline constexpr std::u16string_view kOutOfMemory = Msg(u"Zu wenig Arbeitsspeicher");
inline constexpr std::u16string_view kUnexpectedFailure = Msg(u"Unerwarteter Fehler");

// THE PAGE, when its core cannot load
inline constexpr std::u16string_view kCannotStart = Msg(u"Quelmar kann in diesem Browser nicht starten: WebAssembly fehlt oder eine Datei kam nicht vollständig an.");

// clang-format on

}  // namespace text

}  // namespace quelmar
