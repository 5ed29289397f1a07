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

// SWEEP FILES: a frequency read from a network analyser's file (Touchstone)
// clang-format off
// %1$s: the file's name; %2$s: what keeps it from giving a frequency.
inline constexpr std::u16string_view kSweepRefused = Msg(u"Die Datei '%1$s' wurde nicht übernommen: %2$s");
// %1$s: the number of the line; %2$s: what is wrong there.
inline constexpr std::u16string_view kSweepAtLine = Msg(u"Zeile %1$s: %2$s");
inline constexpr std::u16string_view kSweepNoData = Msg(u"Die Datei enthält keine Messpunkte");
inline constexpr std::u16string_view kSweepTooLarge = Msg(u"Die Datei ist größer als jede Messung (16 MiB, 1000000 Punkte, 64 KiB je Zeile)");
inline constexpr std::u16string_view kSweepNotText = Msg(u"Keine Textdatei");
// %s: the start of the line, as it stands in the file.
inline constexpr std::u16string_view kSweepNotTouchstone = Msg(u"Keine Touchstone-Datei: '%s'");
inline constexpr std::u16string_view kSweepMissingOptionLine = Msg(u"Messwerte vor der Optionszeile (#)");
// %s: the word, as it stands in the file.
inline constexpr std::u16string_view kSweepBadOption = Msg(u"'%s' wird in der Optionszeile nicht verstanden");
// %s: the keyword, as it stands in the file.
inline constexpr std::u16string_view kSweepBadKeyword = Msg(u"Schlüsselwort '%s' an dieser Stelle ungültig");
// %s: the keyword, e.g. "[Number of Frequencies]".
inline constexpr std::u16string_view kSweepMissingKeyword = Msg(u"Schlüsselwort %s fehlt");
// %s: the value, as it stands in the file.
inline constexpr std::u16string_view kSweepBadNumber = Msg(u"'%s' ist keine Zahl");
inline constexpr std::u16string_view kSweepNotFinite = Msg(u"Wert unendlich oder keine Zahl");
inline constexpr std::u16string_view kSweepValueCount = Msg(u"Falsche Anzahl von Werten für einen Messpunkt");
inline constexpr std::u16string_view kSweepNotRising = Msg(u"Die Frequenz steigt nicht an");
// %s: the number of ports the file gives.
inline constexpr std::u16string_view kSweepTooManyPorts = Msg(u"%s Tore: nur Messungen an einem oder zwei Toren werden gelesen");
// %s: the number of points the file announces.
inline constexpr std::u16string_view kSweepCountMismatch = Msg(u"Die Anzahl der Messpunkte ist nicht %s");
inline constexpr std::u16string_view kSweepNoResonance = Msg(u"Keine Resonanz in dieser Messung");
// The file dialog's title and the name of its filter.
inline constexpr std::u16string_view kSweepOpenTitle = Msg(u"Messdatei öffnen");
inline constexpr std::u16string_view kSweepFilterName = Msg(u"Touchstone-Dateien");
// %1$s: the field's name; %2$s: the number and unit; %3$s: the file's name.
inline constexpr std::u16string_view kSweepFilled = Msg(u"%1$s %2$s aus %3$s eingesetzt");
// %s: how many resonances the sweep holds.
inline constexpr std::u16string_view kSweepLowestOf = Msg(u"die niedrigste von %s Resonanzen");
// Added to a frequency field's accessible description.
inline constexpr std::u16string_view kSweepShortcut = Msg(u"Strg+O öffnet eine Messdatei (Touchstone)");
// clang-format on

}  // namespace text

}  // namespace quelmar
