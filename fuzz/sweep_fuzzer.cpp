// ReadSelfResonance on any bytes. The first byte picks the file's name (its
// extension gives a 1.x file's port count), the rest is the file. Whatever it
// holds: no crash, no hang, and either a refusal that names a line of the
// file and quotes at most a short printable piece, or a sweep of rising,
// finite frequencies and finite admittances whose resonance lies within it.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "sweep/resonance.h"
#include "sweep/touchstone.h"

using namespace quelmar::fuzz;
using namespace quelmar::sweep;

namespace {

constexpr std::array<std::string_view, 4> kNames = {"coil.s1p", "amp.S2P", "coil.ts", "coil"};

void CheckRefusal(const Refusal& refusal, std::string_view file)
{
    std::size_t lines = 1;
    for (char c : file)
        lines += c == '\n' ? 1 : 0;
    Require(refusal.line <= lines, "refusal past the last line", std::to_string(refusal.line));
    Require(refusal.quoted.size() <= kMaxQuoted + 3, "quote too long", refusal.quoted);
    for (char c : refusal.quoted)
        Require(c >= 0x20 && c < 0x7F, "quote not printable", refusal.quoted);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view name = kNames[data[0] % kNames.size()];
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);

    const ReadResult read = ReadTouchstone(file, name);
    if (!read.ok) {
        CheckRefusal(read.refusal, file);
        return 0;
    }
    const Sweep& sweep = read.sweep;
    Require(!sweep.hertz.empty() && sweep.hertz.size() == sweep.admittance.size(), "sweep sizes");
    Require(sweep.hertz.size() <= kMaxPoints, "too many points");
    for (std::size_t i = 0; i < sweep.hertz.size(); ++i) {
        Require(std::isfinite(sweep.hertz[i]) && sweep.hertz[i] >= 0, "frequency", std::to_string(sweep.hertz[i]));
        Require(i == 0 || sweep.hertz[i] > sweep.hertz[i - 1], "frequencies not rising");
        Require(std::isfinite(sweep.admittance[i].real()) && std::isfinite(sweep.admittance[i].imag()),
                "admittance not finite");
    }

    for (Interpolation interpolation : {Interpolation::kCubic, Interpolation::kLinear}) {
        const ResonanceResult found = FindSelfResonance(sweep, interpolation);
        if (!found.ok) {
            Require(found.refusal.problem == Problem::kNoResonance, "resonance refused for another reason");
            continue;
        }
        const Resonance& r = found.resonance;
        Require(r.hertz >= sweep.hertz.front() && r.hertz <= sweep.hertz.back(), "resonance outside the sweep",
                std::to_string(r.hertz));
        Require(r.digits >= kMinDigits && r.digits <= kMaxDigits, "digits", std::to_string(r.digits));
        Require(r.crossings >= 1, "no crossing counted");
    }
    return 0;
}
