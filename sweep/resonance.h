#pragma once

// The self-resonance of a coil in its sweep: the lowest frequency at which
// the susceptance Im(Y) crosses zero from negative (inductive) to positive
// (capacitive). The reactance passes through a pole there; the susceptance
// passes smoothly, so it is the one interpolated.
//
// This is measurement data, not the calculator's chain of extended
// operations: it is computed in double, whose 16 digits exceed any sweep's,
// and reaches the calculation only as the text typed into a field.

#include <cstddef>

#include "sweep/touchstone.h"

namespace quelmar::sweep {

// A crossing counts when the susceptance lies beyond this many times its
// local noise on both sides (noise: the spread of its third differences).
inline constexpr double kNoiseMargin = 5.0;
// Points on each side over which the local noise is judged.
inline constexpr std::size_t kNoiseWindow = 32;
// Significant digits a found frequency is written with: at least the
// marker's, at most what a field reads.
inline constexpr int kMinDigits = 4;
inline constexpr int kMaxDigits = 15;

enum class Interpolation {
    kLinear,  // the straight line through the two points around the crossing
    kCubic,   // the cubic of f·Im(Y) over f² through those and one neighbour on each side
};

struct Resonance {
    double hertz = 0;
    int digits = kMinDigits;    // significant digits the sweep resolves
    std::size_t crossings = 0;  // crossings from - to + above the noise; the lowest is taken
};

struct ResonanceResult {
    bool ok = false;
    Resonance resonance;
    Refusal refusal{Problem::kNoResonance, 0, {}};
};

ResonanceResult FindSelfResonance(const Sweep& sweep, Interpolation interpolation = Interpolation::kCubic);

// The file read and its resonance found, in one step, as the windows need it.
ResonanceResult ReadSelfResonance(std::string_view bytes, std::string_view fileName);

}  // namespace quelmar::sweep
