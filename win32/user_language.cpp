#include "win32/user_language.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/language.h"
#include "win32/text.h"

namespace quelmar {

namespace {

// The program's arguments in UTF-8, its own name first.
std::vector<std::string> CommandLineArguments()
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return {};
    std::vector<std::string> utf8;
    for (int i = 0; i < count; ++i)
        utf8.push_back(Utf8(arguments[i]));
    LocalFree(arguments);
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
    if (const std::optional<std::string> chosen = LanguageArgument(CommandLineArguments()))
        return *chosen;
    return std::string(ChooseLanguage(PreferredUiLanguages()));
}

}  // namespace quelmar
