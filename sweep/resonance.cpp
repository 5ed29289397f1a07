#include "sweep/resonance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace quelmar::sweep {

namespace {

// The local noise of b at each point: the median absolute third difference
// in a window around it, scaled so that white noise of deviation s gives s
// (a third difference of white noise has deviation s·√20; the median of a
// normal deviation's magnitude is 0.6745 of it). A smooth curve's third
// differences are small against its values near a crossing, so they count
// as a little noise at most.
std::vector<double> LocalNoise(const std::vector<double>& b)
{
    const std::size_t n = b.size();
    std::vector<double> noise(n, 0.0);
    if (n < 4)
        return noise;
    std::vector<double> d3(n - 3);
    for (std::size_t j = 0; j + 3 < n; ++j) {
        d3[j] = std::fabs(b[j + 3] - 3 * b[j + 2] + 3 * b[j + 1] - b[j]);
        // Values near the largest double overflow here; a NaN would break the ordering below.
        if (std::isnan(d3[j]))
            d3[j] = HUGE_VAL;
    }
    const double scale = 1.0 / (0.6745 * std::sqrt(20.0));
    std::vector<double> window;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t from = i > kNoiseWindow ? i - kNoiseWindow : 0;
        const std::size_t to = std::min(d3.size(), i + kNoiseWindow);
        window.assign(d3.begin() + std::ptrdiff_t(from), d3.begin() + std::ptrdiff_t(to));
        auto middle = window.begin() + std::ptrdiff_t(window.size() / 2);
        std::nth_element(window.begin(), middle, window.end());
        noise[i] = *middle * scale;
    }
    return noise;
}

double LinearRoot(double f0, double b0, double f1, double b1) { return f0 + (f1 - f0) * (-b0 / (b1 - b0)); }

// The interpolation runs on f·Im(Y) over f²: for a lossless coil that is
// ω²·C0 − 1/L, a straight line, so that a cubic through four points follows a
// lossy one closely too, where a cubic in f itself misses by 1e-4 on a coarse
// sweep. Frequencies are scaled by the point above the crossing (f² of a
// large one would overflow) and taken relative to the point below it.
struct Frame {
    double base;   // f[a] / scale
    double scale;  // f[a+1] > 0
};

struct Transformed {
    double x;  // (f/scale)² − base²
    double y;  // f/scale · Im(Y)
};

Transformed Transform(const std::vector<double>& f, const std::vector<double>& b, std::size_t i, Frame frame)
{
    const double u = f[i] / frame.scale;
    return {(u - frame.base) * (u + frame.base), u * b[i]};
}

Frame FrameAt(const std::vector<double>& f, std::size_t a) { return {f[a] / f[a + 1], f[a + 1]}; }

double FromTransformed(double x, Frame frame) { return frame.scale * std::sqrt(frame.base * frame.base + x); }

// The root in [f[a], f[a+1]] of the cubic through points first … first+3
// (b[a] < 0 <= b[a+1]), found by bisection of the polynomial in Lagrange form.
double CubicRoot(const std::vector<double>& f, const std::vector<double>& b, std::size_t first, std::size_t a)
{
    const Frame frame = FrameAt(f, a);
    std::array<Transformed, 4> p{};
    for (std::size_t k = 0; k < 4; ++k)
        p[k] = Transform(f, b, first + k, frame);
    auto value = [&](double t) {
        double sum = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            double term = p[k].y;
            for (std::size_t m = 0; m < 4; ++m) {
                if (m != k)
                    term *= (t - p[m].x) / (p[k].x - p[m].x);
            }
            sum += term;
        }
        return sum;
    };
    double lo = 0, hi = Transform(f, b, a + 1, frame).x;
    for (int i = 0; i < 200; ++i) {
        const double mid = lo + (hi - lo) / 2;
        if (!(mid > lo && mid < hi))
            break;
        (value(mid) < 0 ? lo : hi) = mid;
    }
    const double root = FromTransformed(lo + (hi - lo) / 2, frame);
    return std::isfinite(root) ? std::clamp(root, f[a], f[a + 1]) : f[a] + (f[a + 1] - f[a]) / 2;
}

struct Located {
    double hertz;
    double uncertainty;  // hertz
};

// The crossing between a and a+1 (b[a] < 0 <= b[a+1]).
Located LocateStep(const std::vector<double>& f, const std::vector<double>& b, const std::vector<double>& noise,
                   std::size_t a, Interpolation interpolation)
{
    const double linear = LinearRoot(f[a], b[a], f[a + 1], b[a + 1]);
    const double slope = (b[a + 1] - b[a]) / (f[a + 1] - f[a]);
    const double noiseSpread = std::max(noise[a], noise[a + 1]) / slope;
    const bool cubicFits = a >= 1 && a + 2 < f.size();
    if (interpolation == Interpolation::kLinear || !cubicFits)
        return {linear, std::max(noiseSpread, std::fabs(f[a + 1] - f[a]) / 2)};
    const double cubic = CubicRoot(f, b, a - 1, a);
    // The same cubic one point to the side tells how far this one may be off.
    double other = linear;
    if (a >= 2)
        other = CubicRoot(f, b, a - 2, a);
    else if (a + 3 < f.size())
        other = CubicRoot(f, b, a, a);
    return {cubic, std::max(noiseSpread, std::fabs(other - cubic))};
}

// A crossing that noise spreads over several points (first < last): the
// least-squares line (in the same variables as the cubic) through them and
// as many on either side.
Located LocateSpread(const std::vector<double>& f, const std::vector<double>& b, std::size_t first, std::size_t last)
{
    const std::size_t span = last - first;
    const std::size_t from = first > span ? first - span : 0;
    const std::size_t to = std::min(f.size() - 1, last + span);
    const double m = double(to - from + 1);
    const Frame frame = FrameAt(f, first);
    double sx = 0, sy = 0;
    for (std::size_t i = from; i <= to; ++i) {
        const Transformed p = Transform(f, b, i, frame);
        sx += p.x;
        sy += p.y;
    }
    const double mx = sx / m, my = sy / m;
    double sxx = 0, sxy = 0;
    for (std::size_t i = from; i <= to; ++i) {
        const Transformed p = Transform(f, b, i, frame);
        sxx += (p.x - mx) * (p.x - mx);
        sxy += (p.x - mx) * (p.y - my);
    }
    const double slope = sxy / sxx;
    const double x0 = mx - my / slope;
    double residuals = 0;
    for (std::size_t i = from; i <= to; ++i) {
        const Transformed p = Transform(f, b, i, frame);
        const double r = p.y - (my + slope * (p.x - mx));
        residuals += r * r;
    }
    const double spread = std::sqrt(residuals / std::max(1.0, m - 2));
    const double root = FromTransformed(x0, frame);
    if (!(slope > 0) || !(root >= f[first]) || !(root <= f[last]))
        return {f[first] + (f[last] - f[first]) / 2, (f[last] - f[first]) / 2};
    // The standard error of the line's zero, from f² back to f.
    const double errorX = spread / slope * std::sqrt(1 / m + (x0 - mx) * (x0 - mx) / sxx);
    return {root, errorX / (2 * root / frame.scale) * frame.scale};
}

int Digits(double hertz, double uncertainty)
{
    if (!(uncertainty > 0))
        return kMaxDigits;
    const double digits = std::floor(std::log10(hertz / uncertainty)) + 1;
    return int(std::clamp(digits, double(kMinDigits), double(kMaxDigits)));
}

}  // namespace

ResonanceResult FindSelfResonance(const Sweep& sweep, Interpolation interpolation)
{
    ResonanceResult result;
    const std::vector<double>& f = sweep.hertz;
    std::vector<double> b(f.size());
    for (std::size_t i = 0; i < f.size(); ++i)
        b[i] = sweep.admittance[i].imag();
    const std::vector<double> noise = LocalNoise(b);

    // Hysteresis: the sign counts only beyond the noise margin, so that noise
    // flickering around zero makes no crossings of its own.
    bool negative = false;
    bool found = false;
    std::size_t lastNegative = 0, firstPositive = 0;
    std::size_t crossings = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const double margin = kNoiseMargin * noise[i];
        if (b[i] < -margin && b[i] < 0) {
            negative = true;
            if (!found)
                lastNegative = i;
        } else if (b[i] > margin && b[i] > 0 && negative) {
            negative = false;
            if (!found) {
                found = true;
                firstPositive = i;
            }
            ++crossings;
        }
    }
    if (!found)
        return result;

    // A point inside the bracket lies within the noise: one such point (a
    // point on the resonance itself) still leaves a clean step to interpolate;
    // more mean the noise is as large as the rise between points.
    Located located{};
    if (firstPositive - lastNegative <= 2) {
        std::size_t a = lastNegative;
        while (a + 1 < firstPositive && b[a + 1] < 0)
            ++a;
        located = LocateStep(f, b, noise, a, interpolation);
    } else {
        located = LocateSpread(f, b, lastNegative, firstPositive);
    }
    // Nothing finer than the last bits of a double.
    const double uncertainty = std::max(located.uncertainty, located.hertz * 1e-15);
    result.ok = located.hertz > 0;
    result.resonance = Resonance{located.hertz, Digits(located.hertz, uncertainty), crossings};
    return result;
}

ResonanceResult ReadSelfResonance(std::string_view bytes, std::string_view fileName)
{
    ReadResult read = ReadTouchstone(bytes, fileName);
    if (!read.ok) {
        ResonanceResult result;
        result.refusal = read.refusal;
        return result;
    }
    return FindSelfResonance(read.sweep);
}

}  // namespace quelmar::sweep
