#include "win32/user_language.h"

#include <windows.h>

#include <cstdlib>

#include "text/language.h"
#include "win32/text.h"

namespace quelmar {

namespace {

// The program's arguments in UTF-8, its own name first, as the C runtime split them before
// wWinMain. CommandLineToArgvW splits alike whatever names a language, but it is shell32's, and
// loading that library and what it imports costs every start memory (bench/README.md).
std::vector<std::string> CommandLineArguments()
{
    std::vector<std::string> utf8;
    // Null in a program whose runtime split only the narrow arguments.
    if (const wchar_t* const* arguments = __wargv) {
        for (int i = 0; i < __argc; ++i)
            utf8.push_back(Utf8(arguments[i]));
    }
    return utf8;
}

}  // namespace

std::vector<std::string> PreferredUiLanguages()
{
    ULONG count = 0;
    ULONG size = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0)
        return {};
    // A list of names, each ended by a null, the list by another.
    std::wstring names(size, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size))
        return {};
    std::vector<std::string> languages;
    for (const wchar_t* name = names.c_str(); *name; name += wcslen(name) + 1)
        languages.push_back(Utf8(name));
    return languages;
}

std::string UserLanguage()
{
    return std::string(WindowLanguage(LanguageArgument(CommandLineArguments()), PreferredUiLanguages()));
}

}  // namespace quelmar
