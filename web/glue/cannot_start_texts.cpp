// Writes what the page needs when its core cannot load, as JSON: the message
// in every language the program speaks, in the order the language choice
// tries them, and what the choice needs beyond their tags (text/language.h).
// The page cannot ask the core then, so the build asks it beforehand.
//   {"traditionalChinese":{"script":"hant","regions":["tw","hk","mo"]},
//    "languages":[{"tag":"de","text":"Quelmar kann …"},{"tag":"en","text":"…"},…]}
//   cannot_start_texts OUTPUT.json
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "text/language.h"
#include "text/texts.h"

namespace {

// Every unit outside printable ASCII as \uXXXX: JSON, whatever the file's reader assumes.
std::string JsonString(std::u16string_view text)
{
    std::string json = "\"";
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F && unit != u'"' && unit != u'\\') {
            json += char(unit);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(unit));
            json += escaped;
        }
    }
    return json + "\"";
}

std::string JsonString(std::string_view ascii) { return JsonString(std::u16string(ascii.begin(), ascii.end())); }

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: cannot_start_texts OUTPUT.json\n");
        return 2;
    }
    std::string regions;
    for (const std::string_view region : quelmar::kTraditionalChineseRegions)
        regions += (regions.empty() ? "" : ",") + JsonString(region);
    std::string json = "{\"traditionalChinese\":{\"script\":" + JsonString(quelmar::kTraditionalChineseScript) +
                       ",\"regions\":[" + regions + "]},\n\"languages\":[";
    bool first = true;
    for (const std::string_view language : quelmar::Languages()) {
        quelmar::SetLanguage(language);
        json += std::string(first ? "" : ",") + "\n{\"tag\":" + JsonString(quelmar::CurrentLanguageTag()) +
                ",\"text\":" + JsonString(quelmar::Translate(quelmar::text::kCannotStart)) + "}";
        first = false;
    }
    json += "]}\n";
    std::ofstream out(argv[1], std::ios::binary);
    out << json;
    return out ? 0 : 1;
}
