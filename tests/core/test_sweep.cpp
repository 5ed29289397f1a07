// Sweep files: the self-resonance found in synthetic sweeps of a coil model,
// in every form a file may take, and the files refused, with what and where.
#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc_state.h"
#include "platform/decimal_mark.h"
#include "sweep/frequency_fill.h"
#include "sweep/resonance.h"
#include "sweep/touchstone.h"
#include "tests/core/sweep_model.h"
#include "text/language.h"
#include "text/texts.h"

using namespace quelmar::sweep;
using namespace quelmar::testing;

namespace {

// A small air coil: about 112.5 MHz.
constexpr CoilModel kAirCoil{1e-6, 2e-12, 0.0, 0.0};

// The size of the miss without its sign, as a fraction of the exact frequency. It reads the
// resonance without looking at ok, so callers check that first.
double RelativeError(const ResonanceResult& found, double exact)
{
    return std::fabs(found.resonance.hertz / exact - 1);
}

// With QUELMAR_SWEEP_CORPUS set to a folder, the small files of these tables
// become the fuzz target's seeds there (fuzz/corpus/sweep): a first byte that
// picks the name as fuzz/sweep_fuzzer.cpp does, then the file.
void Seed(const std::string& text, std::string_view name)
{
    // Shared by every call in the run, so seeds get consecutive names: seed-000, seed-001 and so
    // on. It goes up only when a file is written. A later run into the same folder starts at 000
    // again and overwrites.
    static int count = 0;
    // Without the variable nothing is written, so an ordinary test run leaves no files behind. The
    // size limit keeps the long sweeps and the deliberately oversized files out of the corpus.
    const char* folder = std::getenv("QUELMAR_SWEEP_CORPUS");
    if (folder == nullptr || text.size() > 4096)
        return;
    // The ending is compared with its case, so ".S2P" is listed beside ".s2p". Everything else,
    // the empty name and "letter.txt" included, gets 3.
    const char pick = name.ends_with(".s1p")                             ? 0
                      : name.ends_with(".S2P") || name.ends_with(".s2p") ? 1
                      : name.ends_with(".ts")                            ? 2
                                                                         : 3;
    char file[64];
    std::snprintf(file, sizeof file, "/seed-%03d", count++);
    // Binary mode, because some of these texts contain "\r\n" or raw bytes that have to arrive
    // unchanged. The folder has to exist: an ofstream that cannot open its file throws nothing and
    // the seed is simply not written.
    std::ofstream out(std::string(folder) + file, std::ios::binary);
    out.put(pick);
    out << text;
}

// Reads a text that is expected to be accepted and looks for its resonance. The returned result
// may still have ok false, so callers check it; files meant to be refused go through
// ReadSelfResonance instead.
ResonanceResult Find(const std::string& text, const char* name = "coil.s1p",
                     Interpolation interpolation = Interpolation::kCubic)
{
    Seed(text, name);
    const ReadResult read = ReadTouchstone(text, name);
    // REQUIRE ends the test case here on a refusal, so FindSelfResonance never gets the sweep of a
    // file that was not read. The message gives the problem's number, since the line and quoted
    // text alone may be empty.
    REQUIRE_MESSAGE(read.ok, "refused: problem ", int(read.refusal.problem), " line ", read.refusal.line, " ",
                    read.refusal.quoted);
    return FindSelfResonance(read.sweep, interpolation);
}

}  // namespace

// These cases use no fixture. One that changes the decimal mark or the language has to put the
// comma or German back itself.
TEST_SUITE("core_sweep")
{
    TEST_CASE("the resonance of coil models, without noise, within 1e-5 of the exact zero")
    {
        struct Case {
            CoilModel coil;
            int points;
            Spacing spacing;
            double from, to;  // in units of the resonance
        };
        // The spacing is coarse against the accuracy asked for. In the first case 51 points cover
        // 0.05 to 3 times the resonance, so they stand 0.059 of it apart, about 6.6 MHz, while
        // 1e-5 allows about 1.1 kHz. The result therefore has to come from interpolation, not from
        // picking the nearest point.
        const Case cases[] = {
            {kAirCoil, 51, Spacing::kLinear, 0.05, 3.0},
            {kAirCoil, 51, Spacing::kLog, 0.01, 4.0},
            {kAirCoil, 201, Spacing::kLog, 0.001, 10.0},
            {kAirCoil, 1001, Spacing::kLinear, 0.3, 1.7},
            {kAirCoil, 10001, Spacing::kLinear, 0.01, 2.0},
            {kAirCoil, 10001, Spacing::kLog, 0.001, 50.0},
            // A lossy ferrite choke: 100 µH, 5 pF, 20 Ω series, 30 kΩ across (about 7 MHz, Q near 12).
            {{100e-6, 5e-12, 20.0, 30e3}, 51, Spacing::kLinear, 0.1, 2.5},
            {{100e-6, 5e-12, 20.0, 30e3}, 401, Spacing::kLog, 0.01, 20.0},
            // A low-Q coil where the series loss moves the zero by a visible amount.
            {{10e-6, 20e-12, 200.0, 0.0}, 101, Spacing::kLinear, 0.2, 2.0},
            {{10e-6, 20e-12, 200.0, 5e3}, 1001, Spacing::kLog, 0.05, 5.0},
        };
        double worst = 0, worstLinear = 0;
        for (const Case& c : cases) {
            // The reference value comes from the model itself, losses included, and not from the
            // swept points.
            const double f0 = c.coil.Resonance();
            const std::string text =
                TouchstoneText(c.coil, Grid(c.from * f0, c.to * f0, c.points, c.spacing), {"MHz", 'S', "MA", false});
            CAPTURE(c.points);
            CAPTURE(f0);
            const ResonanceResult cubic = Find(text);
            REQUIRE(cubic.ok);
            CHECK(RelativeError(cubic, f0) < 1e-5);
            CHECK(cubic.resonance.crossings == 1);
            // The digits written must not claim more than the error allows.
            CHECK(RelativeError(cubic, f0) < 10 * std::pow(10.0, 1 - cubic.resonance.digits));
            worst = std::max(worst, RelativeError(cubic, f0));
            // The same text again with only the interpolation changed, so the two errors can be
            // compared. The linear error has no bound of its own; it is only collected for the
            // comparison after the loop.
            const ResonanceResult linear = Find(text, "coil.s1p", Interpolation::kLinear);
            worstLinear = std::max(worstLinear, RelativeError(linear, f0));
        }
        // Printed on passing runs too, so a loss of accuracy can be seen before it reaches a
        // limit.
        MESSAGE("worst relative error, cubic: ", worst, ", linear: ", worstLinear);
        // Why the cubic: on these sweeps the straight line alone misses by far more.
        CHECK(worstLinear > 100 * worst);
    }

    TEST_CASE("every form of file gives the same resonance")
    {
        const double f0 = kAirCoil.Resonance();
        // One grid in hertz serves all 4 · 3 · 3 · 2 = 72 forms, so any difference between them
        // comes from writing or reading the file.
        const std::vector<double> grid = Grid(0.02 * f0, 3 * f0, 301, Spacing::kLog);
        for (const char* unit : {"Hz", "kHz", "MHz", "GHz"}) {
            for (char parameter : {'S', 'Z', 'Y'}) {
                for (const char* format : {"RI", "MA", "DB"}) {
                    for (bool version2 : {false, true}) {
                        // Unit, parameter, number format and version, in the order the option line
                        // and the version keyword need them. The name passed to Find has to fit:
                        // ".ts" for version 2.0, ".s1p" otherwise.
                        const FileForm form{unit, parameter, format, version2};
                        CAPTURE(unit);
                        CAPTURE(parameter);
                        CAPTURE(format);
                        CAPTURE(version2);
                        // A reference other than 50 Ω shows that it is used.
                        const ResonanceResult found =
                            Find(TouchstoneText(kAirCoil, grid, form, 0, 1, 75), version2 ? "coil.ts" : "coil.s1p");
                        REQUIRE(found.ok);
                        // The same limit as for the clean sweeps above: no form may cost accuracy,
                        // neither through its unit nor through its conversion to admittance.
                        CHECK(RelativeError(found, f0) < 1e-5);
                    }
                }
            }
        }
    }

    TEST_CASE("with an instrument's noise, within what the noise allows")
    {
        // S11 noise of 1e-3 (-60 dB). Near the resonance Y ≈ (1-S)/(2·R0), so Im(Y) scatters by
        // about noise/(2·R0) and the frequency by that over dB/df = 4π·C0.
        constexpr double kNoise = 1e-3;
        const double f0 = kAirCoil.Resonance();
        // For this coil: 1e-3 / 100 is 1e-5 S of scatter, divided by 4π · 2e-12 about 400 kHz, and
        // relative to 112.5 MHz about 0.0035. That is what reading the zero off a single point
        // would cost.
        const double pointSpread = kNoise / (2 * 50) / (4 * std::numbers::pi * kAirCoil.capacitance) / f0;
        struct Case {
            int points;
            Spacing spacing;
            double from, to;
        };
        const Case cases[] = {
            {51, Spacing::kLinear, 0.05, 3.0},   {201, Spacing::kLog, 0.01, 10.0},
            {1001, Spacing::kLinear, 0.3, 1.7},  {10001, Spacing::kLinear, 0.01, 2.0},
            {10001, Spacing::kLog, 0.001, 50.0},
        };
        double worst = 0;
        for (const Case& c : cases) {
            // Fixed seeds give each sweep five noise patterns that are the same on every run, so a
            // failure can be repeated from the captured seed.
            for (unsigned seed = 1; seed <= 5; ++seed) {
                CAPTURE(c.points);
                CAPTURE(seed);
                const ResonanceResult found =
                    Find(TouchstoneText(kAirCoil, Grid(c.from * f0, c.to * f0, c.points, c.spacing),
                                        {"MHz", 'S', "RI", false}, kNoise, seed));
                REQUIRE(found.ok);
                // Not a matter of course with noise. In the case of 10001 linear points,
                // neighbours are about 0.0002 of the resonance apart and the scatter is about
                // 0.0035, so the susceptance can change sign many times around the one real zero.
                // All of these have to count as one crossing.
                CHECK(found.resonance.crossings == 1);
                // Five times the spread of one point, about 0.018 of the resonance: wide enough
                // for the sparse sweeps, where few points lie near the zero.
                CHECK(RelativeError(found, f0) < 5 * pointSpread);
                // The digits follow the noise: fewer than a clean sweep gives.
                CHECK(found.resonance.digits <= 7);
                worst = std::max(worst, RelativeError(found, f0));
            }
        }
        MESSAGE("noise of one point: ", pointSpread, " relative; worst found: ", worst);
    }

    TEST_CASE("a sweep with several crossings gives the lowest and counts them")
    {
        // Two coils in series: each one's resonance is a crossing of the whole's susceptance.
        const double f1 = kAirCoil.Resonance();
        std::string text = "# Hz Y RI R 50\n";
        // The second coil resonates at about 712 MHz, 6.3 times the first, so a sweep up to 40
        // times the first covers both. Between them the two impedances cancel and the susceptance
        // jumps from large positive to large negative. That is a sign change too, but no
        // resonance, and the expected count of 2 leaves it out.
        for (double f : Grid(0.1 * f1, 40 * f1, 2001, Spacing::kLog)) {
            const CoilModel other{0.05e-6, 1e-12, 0.0, 0.0};
            // In series the impedances add, so each admittance is inverted before the sum.
            const std::complex<double> z = 1.0 / kAirCoil.Admittance(f) + 1.0 / other.Admittance(f);
            // A 1.x file holds admittance relative to its reference. With "R 50" the value written
            // is Y · 50, here 50 / z.
            const std::complex<double> y = 50.0 / z;
            char line[128];
            // Seventeen significant digits are enough to bring a binary64 value back unchanged, so
            // the text adds no rounding of its own.
            std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", f, y.real(), y.imag());
            text += line;
        }
        const ResonanceResult found = Find(text);
        REQUIRE(found.ok);
        CHECK(found.resonance.crossings == 2);
        // A wide limit is enough here: it only has to tell the first resonance from the second at
        // 6.3 times f1.
        CHECK(found.resonance.hertz < 2 * f1);
    }

    TEST_CASE("the option line's defaults, comments, case and the numbers strtod reads")
    {
        // GHz, S, MA, R 50 by default; "0X1P-1" is 0.5.
        const std::string defaults =
            "! a comment\n\n#\t! defaults\n0.1 0X1P-1 +90.\n.2 5E-1 -9e1 ! S = -0.5j\n 3e-1\t1 0\r\n";
        // Seeded by hand, because this text goes to ReadTouchstone directly and not through Find.
        Seed(defaults, "");
        const ReadResult read = ReadTouchstone(defaults, "");
        REQUIRE(read.ok);
        // Ends the case on a wrong count, since the lines below index up to the third point.
        REQUIRE(read.sweep.hertz.size() == 3);
        CHECK(read.sweep.hertz[0] == doctest::Approx(1e8));
        CHECK(read.sweep.hertz[1] == doctest::Approx(2e8));
        // S = 0.5j: Y = (1 - S)/(50 (1 + S)).
        const std::complex<double> s(0, 0.5);
        const std::complex<double> y = (1.0 - s) / (50.0 * (1.0 + s));
        // Compared approximately: the file gives 90 degrees, and turning that into 0.5j goes
        // through sine and cosine.
        CHECK(read.sweep.admittance[0].real() == doctest::Approx(y.real()));
        CHECK(read.sweep.admittance[0].imag() == doctest::Approx(y.imag()));
        // S = 1, an open port: no admittance.
        CHECK(std::abs(read.sweep.admittance[2]) == 0);

        // A two-port's S11 is the first pair, the 1.x values on one line; its noise data ends the network data.
        const ReadResult twoPort =
            ReadTouchstone("# khz s ri r 25\n1 0 0 1 0 1 0 0 0\n2 0 0 1 0 1 0 0 0\n1 1.5 0 20 1\n", "amp.S2P");
        REQUIRE(twoPort.ok);
        // Two points, not three: the last line starts at 1, below the 2 before it, and has five
        // values instead of nine. That marks it as noise data and not as a falling frequency.
        CHECK(twoPort.sweep.hertz == std::vector<double>{1e3, 2e3});
        // S11 is 0, a matched port, so the admittance is 1/R with the 25 of the option line.
        CHECK(twoPort.sweep.admittance[0] == std::complex<double>(1.0 / 25, 0));

        // 2.0: a two-port in lower-triangle form, values over two lines, port 1's reference.
        const ReadResult v2 = ReadTouchstone(
            "[Version] 2.0\n# Hz Z RI\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n"
            "[Number of Frequencies] 2\n[Reference] 10\n 20\n[Matrix Format] Lower\n[Network Data]\n"
            "1 100 0 1 0\n 100 0\n2 0 -100 0 0 0 0\n[End]\ntrailing words are ignored\n",
            "x.ts");
        REQUIRE(v2.ok);
        // The lower triangle of a two-port has three pairs, so a point is 1 + 6 = 7 values, and
        // the first is complete only on its second line. Z11 = 100 gives 1/100 = 0.01: in version
        // 2.0 the impedance is in ohms and the reference of 10 does not scale it.
        CHECK(v2.sweep.admittance[0] == std::complex<double>(0.01, 0));
        // Z11 = -100j at the second point, and 1/(-100j) = 0.01j.
        CHECK(v2.sweep.admittance[1].imag() == doctest::Approx(0.01));
    }

    TEST_CASE("ReadCNumber reads what strtod reads in the C locale")
    {
        struct Case {
            const char* text;
            // How many characters belong to the number, counted from the start; 0 means that none
            // was found.
            std::size_t length;
            double value;
        };
        // The longest valid prefix counts. "1e" stops after the "1" because no exponent digits
        // follow, and "0x" is the number 0 followed by an "x". "0x.8p1" is 0.5 · 2 = 1. "1,5" ends
        // at the comma whatever decimal mark the user has. "1e400" is read in full and gives
        // infinity, so a caller that needs finite numbers has to test the value, not the length.
        const Case cases[] = {
            {"1.5e3 x", 5, 1500},   {"-.25", 4, -0.25}, {"7.", 2, 7},           {"1e", 1, 1},
            {"1e+", 1, 1},          {"0x10", 4, 16},    {"0x.8p1", 6, 1},       {"0x", 1, 0},
            {"1e400", 5, HUGE_VAL}, {"1e-400", 6, 0},   {"-INF", 4, -HUGE_VAL}, {"Infinity", 8, HUGE_VAL},
            {"1,5", 1, 1},          {".", 0, 0},        {"e5", 0, 0},
        };
        for (const Case& c : cases) {
            CAPTURE(c.text);
            double value = 0;
            CHECK(ReadCNumber(c.text, value) == c.length);
            // Where nothing was read the value is left unchecked, so callers must not rely on it
            // after a length of 0.
            if (c.length > 0)
                CHECK(value == c.value);
        }
        // Kept out of the table because NaN is unequal to itself and the comparison there would
        // fail. The parenthesised part belongs to the number, hence 6 characters.
        double nan = 0;
        CHECK(ReadCNumber("nan(1)", nan) == 6);
        CHECK(std::isnan(nan));
    }

    TEST_CASE("refused files say what and where")
    {
        const std::string head = "# MHz S RI R 50\n";
        std::string tooManyPoints = head;
        // One point more than allowed. Point i stands on line i + 1, so the extra one, kMaxPoints
        // + 1, is refused on line kMaxPoints + 2. The frequencies rise, so that no other problem
        // comes first.
        for (std::size_t i = 1; i <= kMaxPoints + 1; ++i)
            tooManyPoints += std::to_string(i) + " 0 0\n";
        struct Case {
            const char* what;
            std::string text;
            const char* name;
            Problem problem;
            // Counted from 1. 0 means that the problem belongs to the file as a whole: empty, too
            // large, without data, with too many ports by its name, or with a wrong count of
            // points.
            std::size_t line;
        };
        // The binary row gives its length, 12, because the text ends in a null byte that would
        // otherwise be lost, and splits the literal because the "E" would be read as part of the
        // hex escape. A point cut short is reported on the line where it starts, even when more
        // lines follow. In the short-circuit row S = -1 makes 1 + S zero, so finite numbers in the
        // file still give an admittance that is not finite.
        const Case cases[] = {
            {"empty", "", "a.s1p", Problem::kEmpty, 0},
            {"blanks only", " \r\n\t\n", "a.s1p", Problem::kEmpty, 0},
            {"binary",
             head + std::string("1 0 0\n\x7f"
                                "ELF\x01\x00",
                                12),
             "a.s1p", Problem::kBinary, 3},
            {"not Touchstone", "Dear reader,\n", "letter.txt", Problem::kNotTouchstone, 1},
            {"comments only", "! nothing\n!\n", "a.s1p", Problem::kNoData, 0},
            {"option line only", head, "a.s1p", Problem::kNoData, 0},
            {"no option line", "! 1.x\n1 0 0\n", "a.s1p", Problem::kMissingOptionLine, 2},
            {"2.0 without option line", "[Version] 2.0\n[Number of Ports] 1\n", "a.ts", Problem::kMissingOptionLine, 2},
            {"unknown option", "# MHz S RI R 50 QQ\n", "a.s1p", Problem::kBadOption, 1},
            {"bad reference", "# R -5\n", "a.s1p", Problem::kBadOption, 1},
            {"H parameters", "# H RI\n1 0 0\n", "a.s2p", Problem::kUnsupportedParameter, 1},
            {"truncated line", head + "1 0 0\n2 0.1\n3 0 0\n", "a.s1p", Problem::kIncompletePoint, 3},
            {"truncated at the end", head + "1 0 0\n2 0.1\n", "a.s1p", Problem::kIncompletePoint, 3},
            {"two-port cut short", "# MHz S RI\n1 0 0 1 0\n", "a.s2p", Problem::kIncompletePoint, 2},
            {"too many values", head + "1 0 0 0\n", "a.s1p", Problem::kTooManyValues, 2},
            {"not a number", head + "1 0 zero\n", "a.s1p", Problem::kBadNumber, 2},
            {"decimal comma", head + "1 0,5 0\n", "a.s1p", Problem::kBadNumber, 2},
            {"NaN", head + "1 0 0\n2 nan 0\n", "a.s1p", Problem::kNotFinite, 3},
            {"infinity", head + "1 -inf 0\n", "a.s1p", Problem::kNotFinite, 2},
            {"overflow", head + "1 1e999 0\n", "a.s1p", Problem::kNotFinite, 2},
            {"short circuit", head + "1 -1 0\n", "a.s1p", Problem::kNotFinite, 2},
            {"falling", head + "1 0 0\n3 0 0\n2 0 0\n", "a.s1p", Problem::kNotRising, 4},
            {"repeated", head + "1 0 0\n1 0 0\n", "a.s1p", Problem::kNotRising, 3},
            {"three-port by name", head + "1 0 0 0 0 0 0\n", "a.s3p", Problem::kTooManyPorts, 0},
            {"three-port 2.0", "[Version] 2.0\n# Hz S RI\n[Number of Ports] 3\n", "a.ts", Problem::kTooManyPorts, 3},
            {"three-port unnamed", head + "1 0 0 0 0 0 0\n", "a", Problem::kNotTouchstone, 2},
            {"keyword in 1.x", head + "[Network Data]\n", "a.s1p", Problem::kBadKeyword, 2},
            {"unknown keyword", "[Version] 2.0\n# Hz S RI\n[Colour] red\n", "a.ts", Problem::kBadKeyword, 3},
            {"2.0 without frequencies", "[Version] 2.0\n# Hz S RI\n[Number of Ports] 1\n[Network Data]\n1 0 0\n",
             "a.ts", Problem::kMissingKeyword, 4},
            {"2.0 miscounted",
             "[Version] 2.0\n# Hz S RI\n[Number of Ports] 1\n[Number of Frequencies] 2\n"
             "[Network Data]\n1 0 0\n[End]\n",
             "a.ts", Problem::kCountMismatch, 0},
            {"2.0 data before [Network Data]", "[Version] 2.0\n# Hz S RI\n[Number of Ports] 1\n1 0 0\n", "a.ts",
             Problem::kMissingKeyword, 4},
            {"line too long", head + "1 0 0" + std::string(kMaxLineBytes, ' ') + "\n", "a.s1p", Problem::kLineTooLong,
             2},
            {"too large", head + std::string(kMaxFileBytes, '\n'), "a.s1p", Problem::kTooLarge, 0},
            {"too many points", tooManyPoints, "a.s1p", Problem::kTooManyPoints, kMaxPoints + 2},
        };
        for (const Case& c : cases) {
            CAPTURE(std::string(c.what));
            Seed(c.text, c.name);
            // Reading and searching in one call, so a refusal from either step arrives in the same
            // result.
            const ResonanceResult result = ReadSelfResonance(c.text, c.name);
            CHECK_FALSE(result.ok);
            // Compared as integers, so that a failing check prints both numbers.
            CHECK(int(result.refusal.problem) == int(c.problem));
            CHECK(result.refusal.line == c.line);
        }
    }

    TEST_CASE("no resonance: no crossing, or only noise around zero")
    {
        const double f0 = kAirCoil.Resonance();
        struct Case {
            const char* what;
            std::string text;
        };
        std::string flat = "# MHz S RI R 50\n";
        // A fixed seed keeps the noise the same from run to run, so this row cannot fail only now
        // and then.
        std::mt19937_64 random(7);
        std::normal_distribution<double> gauss(0, 1e-3);
        // With S near 1 the admittance is about (1 - S)/100, so its imaginary part scatters around
        // zero by about 1e-5 S and changes sign again and again. None of these changes may pass
        // for a resonance. to_string writes six decimals, enough for noise of 1e-3.
        for (int i = 1; i <= 500; ++i)  // an open port: S = 1 and noise
            flat += std::to_string(i) + " " + std::to_string(1 + gauss(random)) + " " + std::to_string(gauss(random)) +
                    "\n";
        const Case cases[] = {
            {"below the resonance only",
             TouchstoneText(kAirCoil, Grid(0.1 * f0, 0.9 * f0, 101, Spacing::kLinear), {"MHz", 'S', "MA", false})},
            {"above it only",
             TouchstoneText(kAirCoil, Grid(1.1 * f0, 3 * f0, 101, Spacing::kLinear), {"MHz", 'S', "MA", false})},
            {"a single point", "# MHz S RI R 50\n100 0.5 -0.5\n"},
            {"noise around zero", flat},
        };
        for (const Case& c : cases) {
            CAPTURE(std::string(c.what));
            Seed(c.text, "coil.s1p");
            const ResonanceResult result = ReadSelfResonance(c.text, "coil.s1p");
            CHECK_FALSE(result.ok);
            // These files are read without a problem; it is the search that refuses them. A single
            // point cannot show a crossing, since that needs a value on either side.
            CHECK(int(result.refusal.problem) == int(Problem::kNoResonance));
        }
    }
}

// The same suite name as above, so a run limited to that suite includes these cases too.
TEST_SUITE("core_sweep")
{
    TEST_CASE("the field's text: digits resolved, the unit that puts it in [1, 1000), the user's mark")
    {
        struct Case {
            double hertz;
            int digits;
            // The first of the field's three unit buttons, which stand for Hz, kHz and MHz in that
            // order. The result is one of them, so the two frequency fields get different buttons
            // for the same unit.
            int firstButton;
            std::u16string text;
            int unitButton;
        };
        // The unit is chosen after rounding. 999999.7 Hz at 4 digits would be 1000 kHz, outside
        // the range, so it becomes 1,000 MHz. Trailing zeros stay, because they show how many
        // digits were resolved. At the ends there is no further unit: 0.25 Hz stays below 1, and
        // 2.4 GHz is written as 2400 MHz.
        const Case cases[] = {
            {112539539.0, 7, quelmar::kFreq1Units, u"112,5395", quelmar::kFreq1Units + 2},
            {7.5e6, 5, quelmar::kFreq2Units, u"7,5000", quelmar::kFreq2Units + 2},
            {999999.7, 4, quelmar::kFreq1Units, u"1,000", quelmar::kFreq1Units + 2},
            {999.4, 4, quelmar::kFreq1Units, u"999,4", quelmar::kFreq1Units},
            {1000.0, 15, quelmar::kFreq1Units, u"1,00000000000000", quelmar::kFreq1Units + 1},
            {0.25, 4, quelmar::kFreq1Units, u"0,2500", quelmar::kFreq1Units},
            // Beyond 1000 MHz: as typed, the range guard refuses it.
            {2.4e9, 4, quelmar::kFreq1Units, u"2400", quelmar::kFreq1Units + 2},
        };
        for (const Case& c : cases) {
            CAPTURE(c.hertz);
            const FrequencyFill fill = FillFrequency(c.hertz, c.digits, c.firstButton);
            CHECK(fill.text == c.text);
            CHECK(fill.unitButton == c.unitButton);
        }
        // The mark is shared state. The rows above rely on the comma being loaded when the case
        // starts, and the line after the check loads it again for the cases that follow.
        quelmar::LoadDecimalMark(u".");
        CHECK(FillFrequency(7.5e6, 5, quelmar::kFreq1Units).text == u"7.5000");
        quelmar::LoadDecimalMark(u",");
    }

    TEST_CASE("messages and announcement in the window's language, file names never read as placeholders")
    {
        CHECK(RefusalMessage({Problem::kNotRising, 4, {}}, u"a.s1p") ==
              u"Die Datei 'a.s1p' wurde nicht übernommen: Zeile 4: Die Frequenz steigt nicht an");
        // Both inserted texts look like placeholders. If one were inserted and the result searched
        // again, "%2$s" in the file name would be replaced in turn; here both come out as they
        // went in.
        CHECK(RefusalMessage({Problem::kBadNumber, 2, "%1$s"}, u"%2$s.s1p") ==
              u"Die Datei '%2$s.s1p' wurde nicht übernommen: Zeile 2: '%1$s' ist keine Zahl");
        CHECK(RefusalMessage({Problem::kNoResonance, 0, {}}, u"x.s1p") ==
              u"Die Datei 'x.s1p' wurde nicht übernommen: Keine Resonanz in dieser Messung");
        const FrequencyFill fill = FillFrequency(112539539.0, 7, quelmar::kFreq1Units);
        // The fill's text has only the digits; "MHz" comes from its unit button. The count at the
        // end adds the remark about the lowest resonance only when there was more than one.
        CHECK(FillAnnouncement(u"Resonanzfrequenz", fill, u"spule.s1p", 1) ==
              u"Resonanzfrequenz 112,5395 MHz aus spule.s1p eingesetzt");
        CHECK(FillAnnouncement(u"Resonanzfrequenz", fill, u"spule.s1p", 3) ==
              u"Resonanzfrequenz 112,5395 MHz aus spule.s1p eingesetzt, die niedrigste von 3 Resonanzen");
        // The language is shared by the whole run, so German is set again after this check.
        // Otherwise later cases that expect German texts would fail.
        quelmar::SetLanguage("en");
        CHECK(RefusalMessage({Problem::kNotRising, 4, {}}, u"a.s1p") ==
              u"The file 'a.s1p' was not used: Line 4: The frequency does not rise");
        quelmar::SetLanguage("de");
    }

    TEST_CASE("a file given to a field: the fill and its announcement name that field, or the refusal's message")
    {
        const std::vector<double> hertz =
            Grid(0.3 * kAirCoil.Resonance(), 3 * kAirCoil.Resonance(), 401, Spacing::kLog);
        const std::string file = TouchstoneText(kAirCoil, hertz, {"MHz", 'S', "RI", false});
        // TakeSweepFile goes the whole way from the file's bytes to what the window shows: on
        // success a fill and its announcement, otherwise only the message. The first unit button
        // says which field the file was given to.
        const SweepFileOutcome f2 = TakeSweepFile(file, u"spule.s1p", quelmar::kFreq2Units);
        REQUIRE(f2.ok);
        // The second field's unit buttons lie between kFreq2Units and kCapUnits, so a fill meant
        // for the first field would fail here.
        CHECK(f2.fill.unitButton >= quelmar::kFreq2Units);
        CHECK(f2.fill.unitButton < quelmar::kCapUnits);
        CHECK(f2.announcement ==
              FillAnnouncement(quelmar::Translate(quelmar::text::kResonanceWithCxSpoken), f2.fill, u"spule.s1p", 1));
        // The same file for the other field: only the name at the start of the announcement is
        // checked, since the rest is covered above.
        const SweepFileOutcome f1 = TakeSweepFile(file, u"spule.s1p", quelmar::kFreq1Units);
        CHECK(f1.announcement.starts_with(quelmar::Translate(quelmar::text::kResonanceFrequency)));

        const SweepFileOutcome refused =
            TakeSweepFile("# MHz S RI R 50\n2 0 0\n1 0 0\n", u"ä.s1p", quelmar::kFreq1Units);
        CHECK_FALSE(refused.ok);
        CHECK(refused.message == u"Die Datei 'ä.s1p' wurde nicht übernommen: Zeile 3: Die Frequenz steigt nicht an");
    }
}
