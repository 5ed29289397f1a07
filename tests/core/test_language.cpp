// The program's languages: every catalogue complete and true to its
// placeholders, the choice of a language from the user's list, the texts the
// core gives in it, and the window laid out for it by the column rule.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "calc/range_scaling.h"
#include "form/announcement.h"
#include "form/window_layout.h"
#include "platform/failures.h"
#include "tests/core/core_testing.h"
#include "text/language.h"
#include "text/language_table.h"
#include "text/texts.h"

using namespace quelmar;
using namespace quelmar::testing;
using namespace std::string_literals;

namespace {

std::size_t Count(std::u16string_view text, std::u16string_view part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::u16string_view::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Dots and blanks narrow, every other character wide, as a proportional face
// draws them: enough to hold the layout's rule against exact numbers.
class Proportional : public TextMeasure {
public:
    Proportional(double wide, double narrow) : wide_(wide), narrow_(narrow) {}
    double Width(std::u16string_view text, const FontDescription&) const override
    {
        double width = 0;
        for (const char16_t c : text)
            width += c == u'.' || c == u' ' ? narrow_ : wide_;
        return width;
    }

private:
    double wide_;
    double narrow_;
};

bool Overlap(const Rect& a, const Rect& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// Every caption that a control can show has room in it, and no two controls
// of one parent share a pixel: only a label and its own field, as designed.
void CheckNothingCutOrOverlapping(const WindowLayout& layout, const TextMeasure& measure)
{
    for (const ControlDescription& a : kControls) {
        CAPTURE(a.name);
        const Rect& placed = layout[a.id].bounds;
        const int parentWidth = a.panel ? layout[*a.panel].bounds.width : layout.clientWidth;
        CHECK(placed.left >= 0);
        CHECK(placed.left + placed.width <= parentWidth);
        const double caption = measure.Width(layout[a.id].caption, *a.font);
        switch (a.kind) {
        case ControlKind::Label: CHECK(caption <= placed.width); break;
        case ControlKind::PushButton: CHECK(caption + 2 * kButtonCaptionMargin <= placed.width); break;
        case ControlKind::RadioButton: CHECK(kRadioCircleSize + kRadioCaptionGap + caption <= placed.width); break;
        case ControlKind::ResultField:
            for (char16_t digit = u'0'; digit <= u'9'; ++digit)
                CHECK(measure.Width(WidestResult(digit), *a.font) + 2 * kFieldTextMargin <= placed.width);
            break;
        default: break;
        }
        if (a.unitOf) {
            const auto fits = [&](std::u16string_view unit) {
                return placed.left + measure.Width(unit, *a.font) <= layout.clientWidth;
            };
            CHECK(std::all_of(kCapacitanceUnits.begin(), kCapacitanceUnits.end(), fits));
            CHECK(std::all_of(kInductanceUnits.begin(), kInductanceUnits.end(), fits));
        }
        if (a.labels) {
            const int labelEnd = placed.left + placed.width;
            const int gap = CurrentLanguage() == kSourceLanguage ? -1 : kLabelFieldGap;
            CHECK(labelEnd + gap <= layout[*a.labels].bounds.left);
        }
        for (const ControlDescription& b : kControls) {
            // The designed Label2 ends one pixel into its field; a label's own
            // field is held to the column rule above instead.
            if (a.id >= b.id || a.panel != b.panel || a.labels == b.id)
                continue;
            CAPTURE(b.name);
            CHECK_FALSE(Overlap(placed, layout[b.id].bounds));
        }
    }
}

}  // namespace

TEST_SUITE("core_language")
{
    TEST_CASE("every catalogue translates every source text and keeps its placeholders")
    {
        CHECK(catalogue::kSourceTexts.size() >= 20);
        for (const catalogue::Catalogue& c : catalogue::kCatalogues) {
            CAPTURE(c.language);
            for (const std::u16string_view source : catalogue::kSourceTexts) {
                CAPTURE(Utf8(std::u16string(source)));
                const std::u16string_view translated = Translate(source, c.language);
                CHECK(translated != std::u16string_view());
                // Unit names and "OK" may read the same; a sentence may not.
                if (source.size() > 20)
                    CHECK(translated != source);
                // The quotes around a value are the language's own («%s», 「%s」).
                for (const std::u16string_view placeholder : {u"%1$s", u"%2$s", u"%s"})
                    CHECK(Count(translated, placeholder) == Count(source, placeholder));
            }
        }
    }

    TEST_CASE("the first of the user's languages that the program has is chosen")
    {
        struct Row {
            std::vector<std::string> user;
            std::string_view chosen;
        };
        const Row rows[] = {
            {{"fr-FR", "en"}, "fr"},
            {{"en-GB"}, "en"},
            {{"de-AT", "en"}, "de"},
            {{"pt-PT"}, "pt_BR"},
            {{"pt_BR.UTF-8"}, "pt_BR"},
            {{"sv", "ko", "nl_BE.UTF-8@euro"}, "nl"},
            {{"zh-TW", "ja"}, "ja"},  // Traditional takes Simplified only as a last resort
            {{"zh-Hant-HK", "ko"}, "zh_CN"},
            {{"zh-Hans-SG", "ja"}, "zh_CN"},
            {{"zh", "en"}, "zh_CN"},
            {{"UK"}, "uk"},  // case does not matter
            {{"ko", "sv"}, "de"},
            {{}, "de"},
            {{"", "C", "POSIX"}, "de"},
            {{std::string(kPseudoLanguage)}, kPseudoLanguage},
        };
        for (const Row& row : rows) {
            CAPTURE(row.chosen);
            CHECK(ChooseLanguage(row.user) == row.chosen);
        }
    }

    TEST_CASE("the user's languages in gettext's order")
    {
        using List = std::vector<std::string>;
        CHECK(GettextLanguages("fr:en", "", "", "de_DE.UTF-8") == List{"fr", "en", "de_DE.UTF-8"});
        CHECK(GettextLanguages(nullptr, "ja_JP.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8") == List{"ja_JP.UTF-8"});
        CHECK(GettextLanguages("", "", "fr_FR.UTF-8", "de_DE.UTF-8") == List{"fr_FR.UTF-8"});
        CHECK(GettextLanguages("::es::", nullptr, nullptr, "it_IT") == List{"es", "it_IT"});
        // Under the C locale gettext translates nothing, LANGUAGE or not.
        CHECK(GettextLanguages("fr", "C", "", "") == List{});
        CHECK(GettextLanguages("fr", "", "", "C.UTF-8") == List{});
        CHECK(GettextLanguages("fr", nullptr, nullptr, nullptr) == List{});
    }

    TEST_CASE("an explicit language on the command line")
    {
        using Args = std::vector<std::string>;
        CHECK(LanguageArgument(Args{"quelmar", "--language", "fr"}) == "fr");
        CHECK(LanguageArgument(Args{"quelmar", "--language=ja"}) == "ja");
        CHECK(LanguageArgument(Args{"quelmar", "--language"}) == std::nullopt);
        CHECK(LanguageArgument(Args{"quelmar", "--language="}) == std::nullopt);
        CHECK(LanguageArgument(Args{"quelmar", "--languages=fr"}) == std::nullopt);
        CHECK(LanguageArgument(Args{"quelmar"}) == std::nullopt);
    }

    TEST_CASE("the explicit choice beats the user's languages")
    {
        using List = std::vector<std::string>;
        const List user{"fr-FR", "en"};
        CHECK(WindowLanguage(std::nullopt, user) == "fr");
        CHECK(WindowLanguage("ja", user) == "ja");
        CHECK(WindowLanguage("pt-PT", user) == "pt_BR");
        // An explicit code the program does not have asks for German, not for the list.
        CHECK(WindowLanguage("xx", user) == "de");
        CHECK(WindowLanguage(std::nullopt, List{}) == "de");
    }

    TEST_CASE("an unknown or source language gives German")
    {
        CleanSlate slate;
        SetLanguage("fr");
        CHECK(CurrentLanguage() == "fr");
        SetLanguage("xx");
        CHECK(CurrentLanguage() == "de");
        SetLanguage("pt-PT");
        CHECK(CurrentLanguage() == "pt_BR");
        CHECK(CurrentLanguageTag() == "pt-BR");
        SetLanguage("de");
        CHECK(Translate(text::kInductance) == u"Induktivität");
    }

    TEST_CASE("names and the announcement speak the current language")
    {
        CleanSlate slate;
        SetLanguage("en");
        CHECK(AccessibleName(Control::Label2) == AccessibleName(Control::MaskEdit2));
        CHECK(AccessibleName(Control::RB2) == u"kHz, " + std::u16string(Translate(text::kResonanceUnit)));
        CHECK(ResultAnnouncement(u"22.4626924712059", u"pF", u"1.16392094021808", u"mH") ==
              u"Self-capacitance 22.4626924712059 pF, inductance 1.16392094021808 mH"s);
        SetLanguage("de");
        CHECK(ResultAnnouncement(u"22,4626924712059", u"pF", u"1,16392094021808", u"mH") ==
              u"Eigenkapazität 22,4626924712059 pF, Induktivität 1,16392094021808 mH"s);
    }

    TEST_CASE("German whose texts fit is laid out exactly as designed")
    {
        CleanSlate slate;
        const WindowLayout layout = LayOutWindow(Proportional(5.0, 3.0));
        CHECK(layout.labelColumnGrowth == 0);
        CHECK(layout.clientWidth == kMainWindow.clientWidth);
        CHECK(layout.clientHeight == kMainWindow.clientHeight);
        for (const ControlDescription& d : kControls) {
            CAPTURE(d.name);
            CHECK(layout[d.id].bounds.left == d.bounds.left);
            // The warning is as wide as its text, from its designed left edge.
            CHECK(layout[d.id].bounds.width == (d.alert ? 29 * 5 + 8 * 3 : d.bounds.width));
            CHECK(layout[d.id].caption == InitialCaption(d.id));
        }
        CHECK(layout[Control::Label2].caption == u"Resonanzfrequenz (mit ext. C) ."s);
    }

    TEST_CASE("German in its designed faces keeps the designed places even where they measure wider")
    {
        CleanSlate slate;
        // Label2's caption 168 against 155, as Wine's Tahoma draws it a little wider;
        // at 7.5 "kHz" and the results too outgrow their controls.
        class DesignedFaces : public Proportional {
        public:
            explicit DesignedFaces(double wide = 6.0) : Proportional(wide, 3.0) {}
            bool DrawsDesignedFaces() const override { return true; }
        };
        for (const double wide : {6.0, 7.5}) {
            CAPTURE(wide);
            const WindowLayout layout = LayOutWindow(DesignedFaces(wide));
            CHECK(layout.labelColumnGrowth == 0);
            CHECK(layout.clientWidth == kMainWindow.clientWidth);
            for (const ControlDescription& d : kControls) {
                CAPTURE(d.name);
                CHECK(layout[d.id].bounds.left == d.bounds.left);
                CHECK(layout[d.id].bounds.top == d.bounds.top);
                CHECK(layout[d.id].bounds.width == (d.alert ? int(std::ceil(29 * wide + 8 * 3)) : d.bounds.width));
                CHECK(layout[d.id].caption == InitialCaption(d.id));
            }
        }
        // In another language the same faces give no designed places: the rule makes room.
        SetLanguage("en");
        CHECK(LayOutWindow(DesignedFaces()).labelColumnGrowth == 38);
    }

    TEST_CASE("the warning is as wide as its text and keeps its designed centre in every other language")
    {
        CleanSlate slate;
        const Proportional measure(6.0, 3.0);
        const Rect& designed = Describe(Control::Label6).bounds;
        for (const std::string_view language : {"ja", "zh_CN", "en", "fr", "cs"}) {
            CAPTURE(language);
            SetLanguage(language);
            const WindowLayout layout = LayOutWindow(measure);
            const Rect& warning = layout[Control::Label6].bounds;
            CHECK(warning.width == int(std::ceil(measure.Width(layout[Control::Label6].caption, kWarningFont))));
            const int centre = designed.left + designed.width / 2 + layout.labelColumnGrowth / 2;
            CHECK(std::abs(warning.left + warning.width / 2 - centre) <= 1);
        }
        // Chinese and Japanese warnings are narrower than designed, English's wider.
        SetLanguage("ja");
        CHECK(LayOutWindow(measure)[Control::Label6].bounds.width < designed.width);
        SetLanguage("en");
        const WindowLayout wide = LayOutWindow(Proportional(8.0, 3.0));
        CHECK(wide[Control::Label6].bounds.width > designed.width);
        const int centre = designed.left + designed.width / 2 + wide.labelColumnGrowth / 2;
        CHECK(std::abs(wide[Control::Label6].bounds.left + wide[Control::Label6].bounds.width / 2 - centre) <= 1);
    }

    TEST_CASE("the leader dots are counted from one dot, and no text is measured twice in a face")
    {
        CleanSlate slate;
        SetLanguage("en");
        // Counts the measures of texts with leader dots, and of any text asked for again in the
        // same face; narrow dots leave a wide column many dots to fill.
        class Counting : public Proportional {
        public:
            Counting() : Proportional(2.0, 1.0) {}
            double Width(std::u16string_view text, const FontDescription& font) const override
            {
                dotted += text.find(u"...") != std::u16string_view::npos;
                const std::u16string asked = std::u16string(text) + u"|" + std::u16string(font.face) + u"|" +
                                             char16_t(u'0' + font.pixelHeight) + (font.bold ? u"b" : u"");
                repeated += !seen.insert(asked).second;
                return Proportional::Width(text, font);
            }
            mutable int dotted = 0;
            mutable int repeated = 0;
            mutable std::set<std::u16string> seen;
        };
        const Counting counting;
        const WindowLayout layout = LayOutWindow(counting);
        CHECK(layout[Control::Label1].caption.ends_with(std::u16string(40, u'.')));
        CHECK(counting.dotted < 40);
        CHECK(counting.repeated == 0);
    }

    TEST_CASE("German drawn wider than designed widens the column and keeps its captions")
    {
        CleanSlate slate;
        // "Resonanzfrequenz (mit ext. C) .": 25 wide and 6 narrow, 168 against 155;
        // the other labels still fit (Label3, the next widest, 150 against 153).
        const WindowLayout layout = LayOutWindow(Proportional(6.0, 3.0));
        CHECK(layout.labelColumnGrowth == 13);
        CHECK(layout[Control::Label2].caption == u"Resonanzfrequenz (mit ext. C) ."s);
        CHECK(layout[Control::MaskEdit2].bounds.left == Describe(Control::MaskEdit2).bounds.left + 13);
        CHECK(layout[Control::Panel3].bounds.left == Describe(Control::Panel3).bounds.left + 13);
        CHECK(layout[Control::RB7].bounds.left == Describe(Control::RB7).bounds.left);  // within its panel
        CHECK(layout[Control::Label1].bounds.left == Describe(Control::Label1).bounds.left);
        CHECK(layout.clientWidth == kMainWindow.clientWidth + 13);
    }

    TEST_CASE("a German warning drawn wider than designed keeps its left edge")
    {
        CleanSlate slate;
        // "!!!  Wert muss kleiner 1000 sein  !!!": 29 wide and 8 narrow, 271 against 236.
        const WindowLayout layout = LayOutWindow(Proportional(8.5, 3.0));
        const Rect& designed = Describe(Control::Label6).bounds;
        CHECK(layout[Control::Label6].bounds.left == designed.left);
        CHECK(layout[Control::Label6].bounds.width == 271);
        CHECK(layout[Control::Label6].caption == Describe(Control::Label6).caption);
    }

    TEST_CASE("another language fills the labels' column with dots and widens it only when needed")
    {
        CleanSlate slate;
        SetLanguage("en");
        const Proportional measure(4.5, 3.0);
        const WindowLayout narrow = LayOutWindow(measure);
        // English's words fit: the column stays, and the dots fill each label's width.
        CHECK(narrow.labelColumnGrowth == 0);
        for (const Control label :
             {Control::Label1, Control::Label2, Control::Label3, Control::Label4, Control::Label5}) {
            const std::u16string& caption = narrow[label].caption;
            const FontDescription& font = *Describe(label).font;
            CAPTURE(Utf8(caption));
            CHECK(caption.starts_with(std::u16string(LabelWords(label)) + u" ..."));
            // Up to a gap before the field, which the dots never touch.
            const int room =
                Describe(*Describe(label).labels).bounds.left - kLabelFieldGap - Describe(label).bounds.left;
            CHECK(measure.Width(caption, font) <= room);
            CHECK(measure.Width(caption + u'.', font) > room);
        }
        // "Resonant frequency (with ext. C) ...": 27 wide, 9 narrow, 189 against 186 - 3 - 32 = 151.
        const WindowLayout wide = LayOutWindow(Proportional(6.0, 3.0));
        CHECK(wide.labelColumnGrowth == 38);
        CHECK(wide[Control::Label2].caption == u"Resonant frequency (with ext. C) ..."s);
        CHECK(wide[Control::Edit2].bounds.left == Describe(Control::Edit2).bounds.left + 38);
        CHECK(wide.clientWidth == kMainWindow.clientWidth + 38);
    }

    TEST_CASE("every language and the pseudo-language lay out without overlap or cut")
    {
        CleanSlate slate;
        // As the designed faces measure, and wider, as Wine's stand-in for a missing Tahoma.
        const Proportional designed(6.0, 3.0);
        const Proportional standIn(7.5, 3.5);
        for (const std::string_view language : Languages()) {
            CAPTURE(language);
            SetLanguage(language);
            CheckNothingCutOrOverlapping(LayOutWindow(designed), designed);
            CheckNothingCutOrOverlapping(LayOutWindow(standIn), standIn);
        }
    }

    TEST_CASE("unit buttons and results drawn wider than designed widen their controls and move their neighbours")
    {
        CleanSlate slate;
        const Proportional standIn(7.5, 3.5);
        for (const std::string_view language : {"en", "fr", "de"}) {
            CAPTURE(language);
            SetLanguage(language);
            const WindowLayout layout = LayOutWindow(standIn);
            const auto shift = [&layout](Control c) { return layout[c].bounds.left - Describe(c).bounds.left; };
            const auto growth = [&layout](Control c) { return layout[c].bounds.width - Describe(c).bounds.width; };
            // "kHz": 16 + 22.5 against 34; "MHz": 16 + 22.5 against 41; "Hz": 16 + 15 against 33.
            CHECK(growth(Control::RB2) == 5);
            CHECK(growth(Control::RB3) == 0);
            CHECK(growth(Control::RB1) == 0);
            CHECK(shift(Control::RB3) == 5);
            CHECK(growth(Control::Panel1) == 5);
            // "888,888888888888": 16 × 7.5 + 4 against 102 and 103.
            CHECK(growth(Control::Edit1) == 22);
            CHECK(growth(Control::Edit2) == 21);
            CHECK(shift(Control::CLabel) == shift(Control::Edit1) + 22);
            CHECK(shift(Control::LLabel) == shift(Control::Edit2) + 21);
            // The fields' column moved with the labels' and nothing else did.
            CHECK(shift(Control::Edit1) == layout.labelColumnGrowth);
            CHECK(shift(Control::Panel1) == layout.labelColumnGrowth);
        }
    }
}
