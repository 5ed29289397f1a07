#pragma once

// A resonance found in a sweep file, put into a frequency field as if the
// user had typed it: the number and the unit button that the window then
// sets through its usual handlers (range guard, saved texts, Calculate).

#include <cstddef>
#include <string>
#include <string_view>

#include "sweep/resonance.h"

namespace quelmar::sweep {

struct FrequencyFill {
    std::u16string text;  // with DecimalMark()
    int unitButton;       // index into kUnitButtons
};

// `hertz` with `digits` significant digits (trailing zeros kept: they are
// resolved), in the unit of the group starting at `firstButton` (kFreq1Units
// or kFreq2Units) that puts it in [1, 1000); the smallest unit below 1, the
// largest above (which the range guard then refuses, as it would typed).
//   FillFrequency(112539539.0, 7, kFreq1Units) -> {"112,5395", MHz}
//   FillFrequency(999999.7, 4, kFreq1Units)    -> {"1,000", MHz}
FrequencyFill FillFrequency(double hertz, int digits, int firstButton);

// What a screen reader hears after a field was filled from a file, in the
// current language: the field's name, the text and unit, the file's name, and
// when the sweep held more resonances, that the lowest was taken.
//   "Resonanzfrequenz 112,5395 MHz aus spule.s1p eingesetzt"
std::u16string FillAnnouncement(std::u16string_view fieldName, const FrequencyFill& fill, std::u16string_view fileName,
                                std::size_t crossings);

// The failure box's message for a file that gave no frequency, in the
// current language.
//   "Die Datei 'a.s1p' wurde nicht übernommen: Zeile 4: Die Frequenz steigt nicht an"
std::u16string RefusalMessage(const Refusal& refusal, std::u16string_view fileName);

// What every window does with a sweep file given to the frequency field whose
// unit group starts at `firstButton`: the fill and what a screen reader then
// hears, or the failure box's message. The window only reads the file (at most
// kMaxFileBytes + 1 bytes, so that a larger one is refused unread) and applies
// the outcome: the unit button, then the text, each through its usual handler.
struct SweepFileOutcome {
    bool ok = false;
    FrequencyFill fill{};
    std::u16string announcement;  // when ok
    std::u16string message;       // when not
};
SweepFileOutcome TakeSweepFile(std::string_view bytes, std::u16string_view fileName, int firstButton);

// The file dialog's filter patterns, the same in every window.
inline constexpr std::u16string_view kSweepFilePatterns = u"*.s1p *.s2p *.ts";

}  // namespace quelmar::sweep
