#include "platform/decimal_mark.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace quelmar {

namespace {

// Languages whose numbers take a decimal comma in every region but those of
// kRegionRules, and those whose numbers take a point in every region (CLDR 42).
constexpr std::array<std::string_view, 43> kCommaLanguages = {
    "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "et", "eu", "fi", "fo", "fr",
    "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky", "lt", "lv", "mk", "nb", "nl",
    "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk"};
constexpr std::array<std::string_view, 8> kPointLanguages = {"cy", "ga", "he", "hi", "ja", "ko", "th", "zh"};

struct RegionRule {
    std::string_view language;
    std::string_view region;  // empty: the language without a region
    char16_t mark;
};

// Regions that depart from their language's rule, and the two languages whose
// regions differ among themselves: Spanish and English (en-DE and en-ZA
// write a comma). Their regions not named here are not sure.
constexpr std::array<RegionRule, 31> kRegionRules = {
    {{"de", "CH", u'.'}, {"de", "LI", u'.'},  {"it", "CH", u'.'}, {"es", "", u','},   {"es", "ES", u','},
     {"es", "AR", u','}, {"es", "BO", u','},  {"es", "CL", u','}, {"es", "CO", u','}, {"es", "CR", u','},
     {"es", "EC", u','}, {"es", "PY", u','},  {"es", "UY", u','}, {"es", "VE", u','}, {"es", "MX", u'.'},
     {"es", "US", u'.'}, {"es", "419", u'.'}, {"en", "", u'.'},   {"en", "US", u'.'}, {"en", "GB", u'.'},
     {"en", "AU", u'.'}, {"en", "CA", u'.'},  {"en", "IE", u'.'}, {"en", "NZ", u'.'}, {"en", "IN", u'.'},
     {"en", "SG", u'.'}, {"en", "PH", u'.'},  {"en", "HK", u'.'}, {"en", "IL", u'.'}, {"en", "JP", u'.'},
     {"en", "KR", u'.'}}};

// Scripts that keep their language's digits and separators.
constexpr std::array<std::string_view, 4> kPlainScripts = {"latn", "cyrl", "hans", "hant"};

constexpr char16_t kFallbackMark = u'.';

// Only the user-interface thread converts texts, so nothing is locked.
char16_t currentMark = kFallbackMark;

}  // namespace

char16_t DecimalMark() { return currentMark; }

void LoadDecimalMark(std::u16string_view separator)
{
    currentMark = separator.size() == 1 ? separator.front() : kFallbackMark;
}

std::u16string RegionalDecimalMark(std::string_view locale)
{
    // "pt_BR.UTF-8@euro" and "pt-BR" alike: the subtags before any encoding or modifier.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts(1);
    for (const char c : locale) {
        if (c == '-' || c == '_')
            parts.emplace_back();
        else
            parts.back() += char(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string& language = parts.front();
    std::string region;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        // A singleton starts extensions (-u-nu-arab) or private use: another numbering maybe.
        if (part.size() == 1)
            return u"";
        if (part.size() == 4 && i == 1) {
            if (std::find(kPlainScripts.begin(), kPlainScripts.end(), part) == kPlainScripts.end())
                return u"";
            continue;
        }
        if (region.empty() && (part.size() == 2 || part.size() == 3))
            region = part;
    }
    std::transform(region.begin(), region.end(), region.begin(),
                   [](char c) { return char(std::toupper(static_cast<unsigned char>(c))); });
    for (const RegionRule& rule : kRegionRules) {
        if (rule.language == language && rule.region == region)
            return std::u16string(1, rule.mark);
    }
    const auto has = [&](const auto& languages) {
        return std::find(languages.begin(), languages.end(), language) != languages.end();
    };
    if (has(kCommaLanguages))
        return u",";
    if (has(kPointLanguages))
        return u".";
    // Spanish and English in a region not named, or a language these rules do not know.
    return u"";
}

}  // namespace quelmar
