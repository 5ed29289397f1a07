#pragma once

#include <string>
#include <vector>

namespace quelmar {

// The language the program starts in: "--language CODE" on its command line
// beats everything; else the first of the user's display languages that the
// program has (ChooseLanguage), German when none. The decimal mark does not
// follow it: that is the regional format's (LoadRegionalDecimalMark).
std::string UserLanguage();

// The user's display languages, most preferred first, as Windows lists them
// ("fr-FR", "en-US"); under Wine they follow LC_ALL, LC_MESSAGES or LANG.
std::vector<std::string> PreferredUiLanguages();

}  // namespace quelmar
