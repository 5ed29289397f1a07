#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quelmar {

// The platform's lower-case mapping: each window hands in its system's own,
// since the mappings differ at the edges (Qt's is not glibc's, nor Windows').
using LowerCaseMapping = std::function<std::u16string(std::u16string_view)>;

// The application's title, from the program's file name as the platform
// reports it: what follows the last `separator`, cut at its first ".", every
// character after the first mapped to lower case.
//   "/usr/bin/MyCalc.exe", '/' -> "Mycalc"    "C:\\Tools\\TOOL.V2.EXE", '\\' -> "Tool"
//   "/opt/.hidden", '/'        -> ""
std::u16string TitleFromFileName(std::u16string_view path, char16_t separator, const LowerCaseMapping& toLower);

}  // namespace quelmar
