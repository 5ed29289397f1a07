#pragma once

#include <string>
#include <vector>

namespace quelmar {

// The language the program starts in (WindowLanguage): "--language CODE" on
// its command line, else the user's display languages. The decimal mark does not
// follow it: that is the regional format's (LoadRegionalDecimalMark).
std::string UserLanguage();

// The user's display languages, most preferred first, as Windows lists them
// ("fr-FR", "en-US"); under Wine they follow LC_ALL, LC_MESSAGES or LANG.
std::vector<std::string> PreferredUiLanguages();

}  // namespace quelmar
