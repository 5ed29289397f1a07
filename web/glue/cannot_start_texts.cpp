// Writes the page's message for a core that cannot load, in every language,
// as JSON: {"de":"Quelmar kann …", "en":"…", …}, keyed by BCP 47 tag. The
// page cannot ask the core for it then, so the build asks it beforehand.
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: cannot_start_texts OUTPUT.json\n");
        return 2;
    }
    std::string json = "{";
    for (const std::string_view language : quelmar::Languages()) {
        quelmar::SetLanguage(language);
        if (json.size() > 1)
            json += ",\n";
        json +=
            "\"" + quelmar::CurrentLanguageTag() + "\":" + JsonString(quelmar::Translate(quelmar::text::kCannotStart));
    }
    json += "}\n";
    std::ofstream out(argv[1], std::ios::binary);
    out << json;
    return out ? 0 : 1;
}
