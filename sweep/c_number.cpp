// Numbers as strtod reads them in the C locale. strtod itself follows the
// process's locale, which a window sets to the user's: under a German one
// it would stop at the ".". from_chars knows no locale; where the library
// lacks it for double (emscripten's libc++), strtod reads the text with the
// process's decimal mark put in place of the "." (a stream in the classic
// locale would link the whole of iostreams into the page's module).
#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "sweep/touchstone.h"

namespace quelmar::sweep {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool StartsWithWord(std::string_view text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (Lower(text[i]) != word[i])
            return false;
    }
    return true;
}

// Length of the digits (decimal or hexadecimal), an optional point and more
// digits, and an optional exponent that has digits; 0 without a digit.
std::size_t ScanNumber(std::string_view text, bool hex)
{
    auto isDigit = [hex](char c) { return hex ? HexValue(c) >= 0 : IsDigit(c); };
    std::size_t i = 0;
    bool digits = false;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < text.size() && Lower(text[i]) == (hex ? 'p' : 'e')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// The power of ten of the first significant digit, roughly: enough to tell a
// number too large for a double from one too small.
[[maybe_unused]] long DecimalExponent(std::string_view digits)
{
    long exponent = -1;
    bool seen = false;
    bool afterPoint = false;
    std::size_t i = 0;
    for (; i < digits.size() && Lower(digits[i]) != 'e'; ++i) {
        if (digits[i] == '.') {
            afterPoint = true;
        } else if (!seen && digits[i] == '0') {
            if (afterPoint)
                --exponent;
        } else {
            seen = true;
            if (!afterPoint)
                ++exponent;
        }
    }
    long written = 0;
    bool negative = false;
    if (i + 1 < digits.size()) {
        std::size_t j = i + 1;
        if (digits[j] == '+' || digits[j] == '-')
            negative = digits[j++] == '-';
        for (; j < digits.size(); ++j)
            written = std::min(written * 10 + (digits[j] - '0'), 100000L);
    }
    return exponent + (negative ? -written : written);
}

double DecimalValue(std::string_view digits)
{
#if defined(__cpp_lib_to_chars)
    double value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars leaves the value alone when it is out of range; strtod gives infinity or zero.
    if (result.ec == std::errc::result_out_of_range)
        return DecimalExponent(digits) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return value;
#else
    std::string text(digits);
    const std::string_view mark = std::localeconv()->decimal_point;
    if (const std::size_t at = text.find('.'); !mark.empty() && at != std::string::npos)
        text.replace(at, 1, mark);
    // Out of range, strtod gives infinity or zero, as wanted.
    return std::strtod(text.c_str(), nullptr);
#endif
}

// Hexadecimal digits to the nearest double: the first 15 digits exactly, the
// rest only as a sticky bit, which is as close as a sweep file needs.
double HexValueOf(std::string_view digits)
{
    std::uint64_t mantissa = 0;
    int shift = 0;  // binary exponent of the mantissa's last digit
    int used = 0;
    bool sticky = false;
    bool afterPoint = false;
    std::size_t i = 0;
    for (; i < digits.size() && Lower(digits[i]) != 'p'; ++i) {
        if (digits[i] == '.') {
            afterPoint = true;
            continue;
        }
        const int d = HexValue(digits[i]);
        if (used < 15 && (used > 0 || d != 0)) {
            mantissa = mantissa * 16 + std::uint64_t(d);
            ++used;
            if (afterPoint)
                shift -= 4;
        } else if (used >= 15) {
            sticky = sticky || d != 0;
            if (!afterPoint)
                shift += 4;
        } else if (afterPoint) {
            shift -= 4;
        }
    }
    long exponent = 0;
    if (i < digits.size()) {
        std::size_t j = i + 1;
        bool negative = false;
        if (digits[j] == '+' || digits[j] == '-')
            negative = digits[j++] == '-';
        for (; j < digits.size(); ++j)
            exponent = std::min(exponent * 10 + (digits[j] - '0'), 100000L);
        if (negative)
            exponent = -exponent;
    }
    const std::uint64_t withSticky = (mantissa << 1) | (sticky ? 1 : 0);
    return std::ldexp(double(withSticky), int(exponent + shift - 1));
}

}  // namespace

std::size_t ReadCNumber(std::string_view text, double& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::string_view rest = text.substr(i);
    double magnitude = 0;
    std::size_t length = 0;
    if (StartsWithWord(rest, "infinity")) {
        magnitude = std::numeric_limits<double>::infinity();
        length = 8;
    } else if (StartsWithWord(rest, "inf")) {
        magnitude = std::numeric_limits<double>::infinity();
        length = 3;
    } else if (StartsWithWord(rest, "nan")) {
        magnitude = std::numeric_limits<double>::quiet_NaN();
        length = 3;
        // strtod takes "nan(chars)" whole.
        if (length < rest.size() && rest[length] == '(') {
            const std::size_t close = rest.find(')', length);
            if (close != std::string_view::npos)
                length = close + 1;
        }
    } else if (rest.size() > 2 && rest[0] == '0' && Lower(rest[1]) == 'x' && ScanNumber(rest.substr(2), true) > 0) {
        const std::size_t digits = ScanNumber(rest.substr(2), true);
        magnitude = HexValueOf(rest.substr(2, digits));
        length = 2 + digits;
    } else {
        length = ScanNumber(rest, false);
        if (length == 0)
            return 0;
        magnitude = DecimalValue(rest.substr(0, length));
    }
    value = negative ? -magnitude : magnitude;
    return i + length;
}

}  // namespace quelmar::sweep
