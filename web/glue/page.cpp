// The page's bridge to the core: the page's script calls these exports on
// its events, and the core reaches the page's elements through the page
// functions below. Every call into the core runs guarded; a failure goes to
// the page's failure box and the call returns normally, so no exception
// reaches the browser.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc_state.h"
#include "calc/calculate.h"
#include "form/announcement.h"
#include "form/colour_roles.h"
#include "input/key_filter.h"
#include "input/range_guard.h"
#include "platform/application_title.h"
#include "platform/decimal_mark.h"
#include "platform/event_pump.h"
#include "platform/failures.h"
#include "platform/guarded.h"
#include "text/failure_text.h"
#include "text/language.h"
#include "web/glue/description_json.h"
#include "web/glue/returned_text.h"

// THE PAGE, as its script offers it (Module.page). Texts cross as UTF-16 code
// units with their length, so that no character of a typed or pasted text is
// lost or replaced on the way.

// clang-format off
EM_JS(char16_t*, page_field_text, (int position, int* length), {
    return quelmarAllocText(Module.page.fieldText(position), length);
});
EM_JS(void, page_set_field_text, (int position, const char16_t* text, int length), {
    Module.page.setFieldText(position, quelmarText(text, length));
});
EM_JS(int, page_unit_checked, (int button), {
    return Module.page.unitChecked(button) ? 1 : 0;
});
EM_JS(void, page_set_unit_caption, (int result, const char16_t* text, int length), {
    Module.page.setUnitCaption(result, quelmarText(text, length));
});
EM_JS(void, page_show_warning, (int shown), {
    Module.page.showWarning(shown !== 0);
});
EM_JS(void, page_wait_warning, (int position, int milliseconds), {
    Module.page.waitWarning(position, milliseconds);
});
EM_JS(void, page_report, (const char16_t* caption, int captionLength, const char16_t* text, int length), {
    Module.page.report(quelmarText(caption, captionLength), quelmarText(text, length));
});
EM_JS(void, page_announce, (const char16_t* text, int length), {
    Module.page.announce(quelmarText(text, length));
});
EM_JS(double, page_text_width, (const char16_t* text, int length, const char16_t* font, int fontLength), {
    return Module.page.textWidth(quelmarText(text, length), quelmarText(font, fontLength));
});
EM_JS(char16_t*, page_lower_case, (const char16_t* text, int length, int* outLength), {
    return quelmarAllocText(quelmarText(text, length).toLowerCase(), outLength);
});
// clang-format on

namespace quelmar {

namespace {

// The page hands back null when the core's memory could not grow.
std::u16string TakeText(char16_t* text, int length)
{
    if (text == nullptr)
        throw std::bad_alloc();
    std::u16string taken(text, std::size_t(length));
    std::free(text);
    return taken;
}

std::u16string FieldText(SavedTextPosition position)
{
    int length = 0;
    char16_t* text = page_field_text(position, &length);
    return TakeText(text, length);
}

// The title that captions the failure box; set once at start.
std::u16string& Title()
{
    static std::u16string title;
    return title;
}

void Report(const Exception& failure)
{
    const std::u16string text = ReportText(failure, CurrentLanguage());
    page_report(Title().data(), int(Title().size()), text.data(), int(text.size()));
}

template <typename Handler>
void Guarded(Handler&& handler)
{
    RunGuarded(std::forward<Handler>(handler), Report);
}

// The page measures with the fonts it draws with, once they have loaded.
class PageMeasure : public TextMeasure {
public:
    double Width(std::u16string_view text, const FontDescription& font) const override
    {
        const std::u16string_view name = FontName(&font);
        return page_text_width(text.data(), int(text.size()), name.data(), int(name.size()));
    }
};

bool IsInputField(SavedTextPosition position) { return position <= kSavedCapacitance; }

void GuardField(SavedTextPosition field);

// The Calculate command's view of the page. It keeps what it shows, for the
// announcement after a completed run.
class PageForm : public CalculateForm {
public:
    bool isUnitChecked(int button) const override { return page_unit_checked(button) != 0; }
    std::u16string text(SavedTextPosition position) const override { return FieldText(position); }
    void setText(SavedTextPosition position, std::u16string_view text) override
    {
        page_set_field_text(position, text.data(), int(text.size()));
        shown_[position] = text;
        showedResults_ = showedResults_ || position == kSavedInductance;
    }
    void setCapUnitCaption(std::u16string_view caption) override
    {
        page_set_unit_caption(kSavedSelfCap, caption.data(), int(caption.size()));
        capUnit_ = caption;
    }
    void setIndUnitCaption(std::u16string_view caption) override
    {
        page_set_unit_caption(kSavedInductance, caption.data(), int(caption.size()));
        indUnit_ = caption;
    }

    // Whether the command showed the inductance, the last result it shows; a
    // Calculate started while another runs shows nothing.
    bool showedResults() const { return showedResults_; }
    std::u16string announcement() const
    {
        return ResultAnnouncement(shown_[kSavedSelfCap], capUnit_, shown_[kSavedInductance], indUnit_);
    }

private:
    std::u16string shown_[kWindowTextCount];
    std::u16string capUnit_;
    std::u16string indUnit_;
    bool showedResults_ = false;
};

// The range guard's view of the page. The page never blocks: it waits
// WarningPause() with a timer between the guard's two halves, dropping all
// input meanwhile, so pause() is never asked for and no key is left queued.
class PageGuardView : public RangeGuardView {
public:
    std::u16string text(SavedTextPosition field) const override { return FieldText(field); }
    void setText(SavedTextPosition field, std::u16string_view text) override
    {
        if (FieldText(field) == text)
            return;
        page_set_field_text(field, text.data(), int(text.size()));
        // The DOM raises no 'input' for a text set by script; the desktop's
        // fields run their change handler here, and so does the page.
        if (IsInputField(field))
            GuardField(field);
    }
    void showWarning() override { page_show_warning(1); }
    void hideWarning() override { page_show_warning(0); }
    void pause(std::chrono::milliseconds) override {}
    void dropQueuedKeyInput() override {}
};

void GuardField(SavedTextPosition field)
{
    Guarded([field] {
        PageGuardView view;
        if (StartRangeGuard(view, field))
            page_wait_warning(field, int(WarningPause().count()));
    });
}

bool IsFieldPosition(int position) { return position >= 0 && position < kWindowTextCount; }

}  // namespace

}  // namespace quelmar

using namespace quelmar;

extern "C" {

// Takes the decimal separator of the browser's language.
EMSCRIPTEN_KEEPALIVE void quelmar_load_decimal_mark(const char16_t* separator, int length)
{
    LoadDecimalMark(std::u16string_view(separator, std::size_t(length)));
}

// The decimal separator that the conventions of the browser's language give,
// or "" where they are not sure: the page's start needs no number format.
EMSCRIPTEN_KEEPALIVE const char16_t* quelmar_regional_decimal_mark(const char16_t* locale, int length, int* outLength)
{
    std::string code;
    for (const char16_t unit : std::u16string_view(locale, std::size_t(length)))
        code += unit < 0x80 ? char(unit) : '?';
    return Returned(RegionalDecimalMark(code), outLength);
}

// Chooses the language by the program's rule from the page's explicit choice
// (?lang=, the first line; empty when none) and then the user's codes, one a
// line (BCP 47 or POSIX).
EMSCRIPTEN_KEEPALIVE void quelmar_choose_language(const char16_t* codes, int length)
{
    Guarded([&] {
        std::vector<std::string> lines(1);
        for (const char16_t unit : std::u16string_view(codes, std::size_t(length))) {
            if (unit == u'\n')
                lines.emplace_back();
            else
                lines.back() += unit < 0x80 ? char(unit) : '?';
        }
        const std::optional<std::string> choice =
            lines.front().empty() ? std::nullopt : std::optional<std::string>(lines.front());
        SetLanguage(WindowLanguage(choice, std::span(lines).subspan(1)));
    });
}

// Starts the window: the title from the page's path, no event pump, and the
// initial texts remembered, as the page now shows them.
EMSCRIPTEN_KEEPALIVE void quelmar_start(const char16_t* path, int length)
{
    Guarded([&] {
        Title() = TitleFromFileName(std::u16string_view(path, std::size_t(length)), u'/', [](std::u16string_view text) {
            int lowerLength = 0;
            char16_t* lower = page_lower_case(text.data(), int(text.size()), &lowerLength);
            return TakeText(lower, lowerLength);
        });
        // Inside one call from the page there is nothing to dispatch: the
        // browser delivers the events queued meanwhile once the call returns.
        SetEventPump([] {});
        RememberInitialTexts();
    });
}

// A fixed colour (0xRRGGBB) as it stands readable on a scheme's window colour.
EMSCRIPTEN_KEEPALIVE int quelmar_readable_colour(int colour, int window)
{
    const auto unpacked = [](int rgb) {
        return Rgb{std::uint8_t(rgb >> 16 & 0xFF), std::uint8_t(rgb >> 8 & 0xFF), std::uint8_t(rgb & 0xFF)};
    };
    const Rgb readable = ContrastingOn(unpacked(colour), unpacked(window), kMinimumContrast * kGlyphMargin);
    return readable.red << 16 | readable.green << 8 | readable.blue;
}

EMSCRIPTEN_KEEPALIVE const char16_t* quelmar_description(int* length)
{
    std::u16string json;
    Guarded([&] { json = DescriptionJson(LayOutWindow(PageMeasure())); });
    return Returned(std::move(json), length);
}

EMSCRIPTEN_KEEPALIVE const char16_t* quelmar_fonts(int* length)
{
    std::u16string json;
    Guarded([&] { json = FontsJson(); });
    return Returned(std::move(json), length);
}

EMSCRIPTEN_KEEPALIVE void quelmar_calculate()
{
    Guarded([] {
        PageForm form;
        Calculate(form);
        // A failure ends this before: its box speaks instead.
        if (form.showedResults()) {
            const std::u16string announcement = form.announcement();
            page_announce(announcement.data(), int(announcement.size()));
        }
    });
}

EMSCRIPTEN_KEEPALIVE void quelmar_select_unit(int button)
{
    if (button >= 0 && button < int(kUnitButtons.size()))
        Guarded([button] { SelectUnit(button); });
}

// The characters that the key filter lets through, each as it becomes.
EMSCRIPTEN_KEEPALIVE const char16_t* quelmar_filter(const char16_t* text, int length, int* outLength)
{
    std::u16string kept;
    Guarded([&] {
        for (char16_t key : std::u16string_view(text, std::size_t(length))) {
            FilterNumberKey(key);
            if (key != 0)
                kept += key;
        }
    });
    return Returned(std::move(kept), outLength);
}

// The change handler of an input field: the range guard.
EMSCRIPTEN_KEEPALIVE void quelmar_field_changed(int position)
{
    if (IsFieldPosition(position) && IsInputField(SavedTextPosition(position)))
        GuardField(SavedTextPosition(position));
}

// The second half of a refusal, once its pause is over.
EMSCRIPTEN_KEEPALIVE void quelmar_finish_guard(int position)
{
    if (!IsFieldPosition(position) || !IsInputField(SavedTextPosition(position)))
        return;
    Guarded([position] {
        PageGuardView view;
        FinishRangeGuard(view, SavedTextPosition(position));
    });
}

// What escapes the page's own script is reported like any other failure.
EMSCRIPTEN_KEEPALIVE void quelmar_report_unexpected() { Report(Exception(FailureKind::kUnexpected)); }

// The failure box's caption, and its text for `message`: the page keeps them
// for a failure of the core itself, when it has to report without it.
EMSCRIPTEN_KEEPALIVE const char16_t* quelmar_title(int* length)
{
    std::u16string title;
    Guarded([&] { title = Title(); });
    return Returned(std::move(title), length);
}

EMSCRIPTEN_KEEPALIVE const char16_t* quelmar_report_text(const char16_t* message, int length, int* outLength)
{
    std::u16string text;
    Guarded([&] { text = ReportText(std::u16string_view(message, std::size_t(length)), CurrentLanguage()); });
    return Returned(std::move(text), outLength);
}
}
