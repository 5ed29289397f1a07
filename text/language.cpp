/*
 * Picks one of the program's languages from the codes a user or system gives, and looks up texts
 * in it. ParseTag splits a code, BestOfLanguage matches it against Languages(), and ChooseLanguage
 * returns one of our own codes, spelled as the table spells it. SetLanguage keeps that choice in
 * `current`, which the one-argument Translate and CurrentLanguageTag read; until it is called they
 * use German.
 */
#include "text/language.h"

#include <algorithm>

#include "text/language_table.h"

namespace quelmar {

namespace {

using catalogue::Catalogue;
using catalogue::kCatalogues;

// A language code taken apart: "zh_TW.UTF-8@euro" -> {"zh", "", "tw"}.
struct Tag {
    // Lower case, so that tags compare directly; a part the code lacks stays empty.
    std::string language;
    std::string script;
    std::string region;
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Splits at "-" or "_" and sorts the parts by place and length: "zh-Hant-TW" gives {"zh", "hant",
// "tw"}. A script counts only before the region, and parts that fit nowhere are skipped, as
// "oxendict" in "en-GB-oxendict".
Tag ParseTag(std::string_view code)
{
    // POSIX adds a codeset and a modifier; neither names a language.
    code = code.substr(0, code.find_first_of(".@"));
    Tag tag;
    std::size_t index = 0;
    while (!code.empty()) {
        const std::size_t end = code.find_first_of("-_");
        std::string part(code.substr(0, end));
        std::transform(part.begin(), part.end(), part.begin(), Lower);
        if (index == 0)
            tag.language = part;
        else if (part.size() == 4 && tag.script.empty() && tag.region.empty())
            tag.script = part;
        else if ((part.size() == 2 || part.size() == 3) && tag.region.empty())
            tag.region = part;
        ++index;
        code = end == std::string_view::npos ? std::string_view() : code.substr(end + 1);
    }
    return tag;
}

bool IsTraditionalChinese(const Tag& tag)
{
    if (tag.language != "zh")
        return false;
    if (!tag.script.empty())
        return tag.script == kTraditionalChineseScript;
    return std::find(kTraditionalChineseRegions.begin(), kTraditionalChineseRegions.end(), tag.region) !=
           kTraditionalChineseRegions.end();
}

// Ours of that language, the one of that region first; empty when none.
std::string_view BestOfLanguage(const Tag& wanted)
{
    // The first of that language stands in when no region fits: "pt-PT" ends with "pt_BR".
    std::string_view any;
    for (const std::string_view ours : Languages()) {
        const Tag tag = ParseTag(ours);
        if (tag.language != wanted.language)
            continue;
        if (tag.region == wanted.region)
            return ours;
        if (any.empty())
            any = ours;
    }
    return any;
}

// Compares codes exactly, so it needs our own spelling: "pt_BR" can be found, "pt-BR" not.
const Catalogue* FindCatalogue(std::string_view language)
{
    const auto found = std::find_if(kCatalogues.begin(), kCatalogues.end(),
                                    [language](const Catalogue& c) { return c.language == language; });
    return found == kCatalogues.end() ? nullptr : &*found;
}

// A view without ownership: it may only hold our own codes, which outlive the call that sets it.
std::string_view current = kSourceLanguage;

}  // namespace

std::vector<std::string_view> Languages()
{
    std::vector<std::string_view> languages{kSourceLanguage};
    for (const Catalogue& c : kCatalogues)
        languages.push_back(c.language);
    return languages;
}

std::string_view ChooseLanguage(std::span<const std::string> userLanguages)
{
    std::string_view deferred;
    for (const std::string& code : userLanguages) {
        const Tag tag = ParseTag(code);
        const std::string_view ours = BestOfLanguage(tag);
        if (ours.empty())
            continue;
        // Simplified characters are readable to a reader of Traditional, but
        // any other language the user named reads better.
        if (IsTraditionalChinese(tag)) {
            // Only the first such match is kept; it is used when the loop ends without another, as
            // for {"zh-TW", "ko"}.
            if (deferred.empty())
                deferred = ours;
            continue;
        }
        return ours;
    }
    return deferred.empty() ? kSourceLanguage : deferred;
}

std::string_view WindowLanguage(const std::optional<std::string>& choice, std::span<const std::string> userLanguages)
{
    // An empty string is still a choice: it matches no language and gives German, not the user's
    // list.
    if (choice)
        return ChooseLanguage(std::span(&*choice, 1));
    return ChooseLanguage(userLanguages);
}

std::vector<std::string> GettextLanguages(const char* language, const char* lcAll, const char* lcMessages,
                                          const char* lang)
{
    const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
    const char* locale = set(lcAll) ? lcAll : set(lcMessages) ? lcMessages : set(lang) ? lang : nullptr;
    if (locale == nullptr)
        return {};
    const std::string_view localeName(locale);
    // Without the codeset, "C.UTF-8" counts as "C" too.
    const std::string_view base = localeName.substr(0, localeName.find_first_of(".@"));
    if (base == "C" || base == "POSIX")
        return {};
    std::vector<std::string> languages;
    for (std::string_view list = set(language) ? language : ""; !list.empty();) {
        const std::size_t colon = list.find(':');
        if (const std::string_view entry = list.substr(0, colon); !entry.empty())
            languages.emplace_back(entry);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    // Goes last, codeset included, for ParseTag cuts that off: LANGUAGE "fr::en" with LANG
    // "de_DE.UTF-8" gives {"fr", "en", "de_DE.UTF-8"}.
    languages.emplace_back(localeName);
    return languages;
}

std::optional<std::string> LanguageArgument(std::span<const std::string> arguments)
{
    constexpr std::string_view kOption = "--language";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == kOption) {
            if (i + 1 < arguments.size() && !arguments[i + 1].empty())
                return arguments[i + 1];
            return std::nullopt;
        }
        // The size test comes before the index and asks for at least one character after "=":
        // "--language=fr" has 13 against 11.
        if (argument.starts_with(kOption) && argument.size() > kOption.size() + 1 && argument[kOption.size()] == '=')
            return std::string(argument.substr(kOption.size() + 1));
    }
    return std::nullopt;
}

// `current` gets one of our codes, not a view of the temporary string, which is gone after this
// line.
void SetLanguage(std::string_view code) { current = WindowLanguage(std::string(code), {}); }

std::string_view CurrentLanguage() { return current; }

std::string CurrentLanguageTag()
{
    std::string tag(current);
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

std::u16string_view Translate(std::u16string_view source) { return Translate(source, current); }

// Returns a view of the table or of `source` itself, so the caller must keep `source` alive while
// using the result.
std::u16string_view Translate(std::u16string_view source, std::string_view language)
{
    const Catalogue* catalogue = FindCatalogue(language);
    if (catalogue == nullptr)
        return source;
    for (const catalogue::Translation& t : catalogue->translations) {
        if (t.source == source)
            return t.translated;
    }
    return source;
}

std::u16string Substitute(std::u16string_view pattern, std::u16string_view placeholder, std::u16string_view value)
{
    std::u16string text(pattern);
    // A pattern without the placeholder comes back unchanged and the value is dropped.
    if (const std::size_t at = text.find(placeholder); at != std::u16string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

}  // namespace quelmar
