#pragma once

// Synthetic sweeps of a coil, written as an analyser would write them: the
// coil's model, the frequency grid, the noise of the instrument, and the
// Touchstone text in any unit, parameter, format and version.

#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace quelmar::testing {

// L in series with R, C0 across both, and optionally a parallel loss Rp.
struct CoilModel {
    double inductance;    // henries
    double capacitance;   // farads
    double seriesLoss;    // ohms
    double parallelLoss;  // ohms, 0 for none

    std::complex<double> Admittance(double hertz) const
    {
        const double w = 2 * std::numbers::pi * hertz;
        std::complex<double> y = 1.0 / std::complex<double>(seriesLoss, w * inductance);
        y += std::complex<double>(0, w * capacitance);
        if (parallelLoss > 0)
            y += 1.0 / parallelLoss;
        return y;
    }

    // The exact zero of Im(Y): w² = 1/(L·C0) − R²/L².
    double Resonance() const
    {
        const double w2 = 1 / (inductance * capacitance) - seriesLoss * seriesLoss / (inductance * inductance);
        return std::sqrt(w2) / (2 * std::numbers::pi);
    }
};

enum class Spacing { kLinear, kLog };

inline std::vector<double> Grid(double from, double to, int points, Spacing spacing)
{
    std::vector<double> f(std::size_t(points), 0.0);
    for (int i = 0; i < points; ++i) {
        const double t = double(i) / (points - 1);
        f[std::size_t(i)] = spacing == Spacing::kLinear ? from + (to - from) * t : from * std::pow(to / from, t);
    }
    return f;
}

struct FileForm {
    const char* unit;    // "Hz", "kHz", "MHz", "GHz"
    char parameter;      // 'S', 'Z', 'Y'
    const char* format;  // "RI", "MA", "DB"
    bool version2;
};

inline double UnitFactor(const char* unit)
{
    const std::string u = unit;
    return u == "Hz" ? 1.0 : u == "kHz" ? 1e3 : u == "MHz" ? 1e6 : 1e9;
}

// The coil's sweep on port 1 of an analyser with reference `r0`, with
// complex Gaussian noise of deviation `noise` on S11 (a hobby analyser's trace
// noise is about 1e-3, -60 dB).
inline std::string TouchstoneText(const CoilModel& coil, const std::vector<double>& hertz, const FileForm& form,
                                  double noise = 0, unsigned seed = 1, double r0 = 50)
{
    std::mt19937_64 random(seed);
    std::normal_distribution<double> gauss(0, 1);
    std::string text = "! synthetic coil sweep\n";
    char line[256];
    if (form.version2)
        text += "[Version] 2.0\n";
    std::snprintf(line, sizeof line, "# %s %c %s R %.17g\n", form.unit, form.parameter, form.format, r0);
    text += line;
    if (form.version2) {
        std::snprintf(line, sizeof line, "[Number of Ports] 1\n[Number of Frequencies] %zu\n[Network Data]\n",
                      hertz.size());
        text += line;
    }
    for (double f : hertz) {
        const std::complex<double> y = coil.Admittance(f);
        std::complex<double> s = (1.0 - r0 * y) / (1.0 + r0 * y);
        if (noise > 0)
            s += std::complex<double>(gauss(random) * noise, gauss(random) * noise);
        std::complex<double> v;
        const double r = form.version2 ? 1.0 : r0;  // 1.x writes Z and Y normalised
        switch (form.parameter) {
        case 'S': v = s; break;
        case 'Z': v = r0 * (1.0 + s) / (1.0 - s) / r; break;
        default: v = (1.0 - s) / (r0 * (1.0 + s)) * r; break;
        }
        const std::string format = form.format;
        double a = v.real(), b = v.imag();
        if (format != "RI") {
            a = std::abs(v);
            b = std::arg(v) * 180 / std::numbers::pi;
            if (format == "DB")
                a = 20 * std::log10(a);
        }
        std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", f / UnitFactor(form.unit), a, b);
        text += line;
    }
    if (form.version2)
        text += "[End]\n";
    return text;
}

}  // namespace quelmar::testing
