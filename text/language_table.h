#pragma once

// The translations, generated at build time from po/*.po by msgfmt and
// tools/language_table.py (see text/CMakeLists.txt). Read through
// text/language.h; the tests read the table itself.

#include <span>
#include <string_view>

namespace quelmar::catalogue {

struct Translation {
    std::u16string_view source;
    std::u16string_view translated;
};

struct Catalogue {
    std::string_view language;  // POSIX form: "pt_BR"
    std::span<const Translation> translations;
};

// One per language of po/LINGUAS, in its order, then the pseudo-language.
extern const std::span<const Catalogue> kCatalogues;

// Every source text of the template (text/texts.h), for the tests.
extern const std::span<const std::u16string_view> kSourceTexts;

}  // namespace quelmar::catalogue
