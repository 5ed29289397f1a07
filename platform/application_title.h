#pragma once

#include <QString>

namespace quelmar {

// The application's title: what follows the last "/" of the program's file
// name, cut at its first ".", every character after the first in lower case.
//   "/usr/bin/MyCalc.exe" -> "Mycalc",  "TOOL.V2.EXE" -> "Tool",  ".hidden" -> ""
QString TitleFromFileName(const QString& path);

}  // namespace quelmar
