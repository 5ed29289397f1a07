#pragma once

// A network analyser's sweep file (Touchstone 1.x and 2.0) read into the
// admittance of the one port a coil was measured on. Whatever the bytes hold,
// the reader returns either the sweep or what is wrong and where; it never
// throws (short of memory) and needs no locale: numbers are read as strtod
// reads them in the C locale, the file's decimal mark is always ".".
//   "# MHz S RI R 50\n1 0.2 0.1\n2 0.1 -0.3\n" -> two points, Y = (1-S)/(50(1+S))
//   "1 0.2 0.1\n"                              -> kMissingOptionLine, line 1
//   "# MHz S RI R 50\n2 0 0\n1 0 0\n"          -> kNotRising, line 3

#include <complex>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quelmar::sweep {

// LIMITS, far beyond any real sweep: they keep a hostile file from taking
// the program's memory or time.
inline constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;
inline constexpr std::size_t kMaxPoints = 1'000'000;
inline constexpr std::size_t kMaxLineBytes = 64u * 1024u;
// Ports whose first parameter (S11, Z11, Y11) the reader takes.
inline constexpr int kMaxPorts = 2;
// Longest piece of the file that a refusal quotes.
inline constexpr std::size_t kMaxQuoted = 32;

// What keeps a file from being a sweep, or a sweep from giving a resonance.
enum class Problem {
    kEmpty,                 // no byte, or nothing but blanks
    kBinary,                // a NUL or another control character
    kTooLarge,              // more than kMaxFileBytes
    kLineTooLong,           // a line of more than kMaxLineBytes
    kNotTouchstone,         // text that is not a sweep file
    kMissingOptionLine,     // data before any "#" line
    kBadOption,             // a word of the option line that it cannot hold (quoted)
    kUnsupportedParameter,  // G or H parameters (quoted)
    kBadKeyword,            // an unknown or misplaced [keyword] (quoted)
    kMissingKeyword,        // a keyword a 2.0 file needs (quoted)
    kBadNumber,             // a value that is no number (quoted)
    kNotFinite,             // an infinite or NaN value, or one giving no admittance
    kIncompletePoint,       // a point with too few values
    kTooManyValues,         // a line with more values than a point holds
    kNotRising,             // a frequency not above the one before
    kTooManyPorts,          // three ports or more (the count quoted)
    kTooManyPoints,         // more than kMaxPoints
    kCountMismatch,         // points other than [Number of Frequencies] says (the count quoted)
    kNoData,                // no point at all
    kNoResonance,           // no crossing of the susceptance from - to + above the noise
};

// A refusal: the problem, the line it is on (0: the file as a whole), and
// the word or count it names, as plain ASCII.
struct Refusal {
    Problem problem;
    std::size_t line = 0;
    std::string quoted;
};

// The sweep: rising frequencies in hertz and the admittance in siemens at each.
struct Sweep {
    std::vector<double> hertz;
    std::vector<std::complex<double>> admittance;
};

struct ReadResult {
    bool ok = false;
    Sweep sweep;
    Refusal refusal{Problem::kEmpty, 0, {}};
};

// Reads `bytes`, the whole file. `fileName` gives the port count of a 1.x
// file by its extension (".s1p", ".s2p"); without one the first point's
// values tell.
ReadResult ReadTouchstone(std::string_view bytes, std::string_view fileName);

// The number at the start of `text` as strtod reads it in the C locale
// (decimal, hexadecimal, "inf", "nan"), whatever the process's locale; the
// count of characters it took, 0 when none.
//   ReadCNumber("1.5e3 x", v) -> 5, v = 1500
std::size_t ReadCNumber(std::string_view text, double& value);

}  // namespace quelmar::sweep
