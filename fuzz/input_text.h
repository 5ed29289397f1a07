#pragma once

// Turns fuzz input bytes into what the Calculate command takes: lines of
// Latin-1 text, and the checked unit button of each group.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quelmar::fuzz {

// The bytes cut at every '\n': n separators give n + 1 lines, empty ones
// included, so the empty input is one empty line.
inline std::vector<std::string_view> SplitLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\n', start)) != std::string_view::npos; start = end + 1)
        lines.push_back(bytes.substr(start, end - start));
    lines.push_back(bytes.substr(start));
    return lines;
}

// Each byte as the UTF-16 unit of the same number.
inline std::u16string Latin1(std::string_view bytes)
{
    std::u16string text(bytes.size(), u'\0');
    std::transform(bytes.begin(), bytes.end(), text.begin(),
                   [](char c) { return char16_t(static_cast<unsigned char>(c)); });
    return text;
}

// The first three bytes of the line choose a button each, byte mod 3: the
// first, second or third of its group ("110" is kHz, kHz, pF). Missing bytes
// choose the first.
inline std::array<int, 3> UnitsFromLine(std::string_view line)
{
    std::array<int, 3> units = {};
    for (std::size_t i = 0; i < std::min<std::size_t>(line.size(), units.size()); ++i)
        units[i] = static_cast<unsigned char>(line[i]) % 3;
    return units;
}

}  // namespace quelmar::fuzz
