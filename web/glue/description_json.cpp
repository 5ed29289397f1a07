/*
 * Builds the JSON text that describes the window to the page: its size, controls, Tab order,
 * fonts, colours, style and some translated texts. JsonWriter appends to one UTF-16 buffer and
 * works out the commas, while the Write functions each add a piece to the writer they are given.
 * The writer does not check nesting, so the order of open, key, value and close calls has to form
 * valid JSON. The language tag and translations follow the current language, which must be set
 * beforehand.
 */
#include "web/glue/description_json.h"

#include <string_view>

#include "form/window_description.h"
#include "platform/guarded.h"
#include "text/language.h"
#include "text/texts.h"
#include "web/glue/window_style.h"

namespace quelmar {

namespace {

// Writes JSON straight into UTF-16, the form in which the page reads it.
class JsonWriter {
public:
    // Moves the text out, so it comes last, after the final close().
    std::u16string take() { return std::move(out_); }

    // Leaves the flag clear, though string() set it, so that the value follows the colon without a
    // comma. After {"a":1 the key "b" adds ,"b": to the text.
    JsonWriter& key(std::u16string_view name)
    {
        separate();
        string(name);
        out_ += u':';
        pendingComma_ = false;
        return *this;
    }
    JsonWriter& string(std::u16string_view text)
    {
        separate();
        out_ += u'"';
        for (const char16_t c : text) {
            if (c == u'"' || c == u'\\') {
                out_ += u'\\';
                out_ += c;
            } else if (c < 0x20) {
                static constexpr char16_t kHex[] = u"0123456789abcdef";
                out_ += u"\\u00";
                out_ += kHex[c >> 4];
                out_ += kHex[c & 0xF];
            } else {
                // Non-ASCII units, surrogate halves included, go out unchanged, as the output is
                // UTF-16 too.
                out_ += c;
            }
        }
        out_ += u'"';
        pendingComma_ = true;
        return *this;
    }
    // Widens byte by byte, which gives the right text for ASCII alone.
    JsonWriter& string(std::string_view ascii) { return string(std::u16string(ascii.begin(), ascii.end())); }
    JsonWriter& number(long long value)
    {
        separate();
        const std::string digits = std::to_string(value);
        out_ += std::u16string(digits.begin(), digits.end());
        pendingComma_ = true;
        return *this;
    }
    JsonWriter& boolean(bool value)
    {
        separate();
        out_ += value ? u"true" : u"false";
        pendingComma_ = true;
        return *this;
    }
    JsonWriter& null()
    {
        separate();
        out_ += u"null";
        pendingComma_ = true;
        return *this;
    }
    // The comma before a nested object or array is written here; its first member then gets none.
    JsonWriter& open(char16_t bracket)
    {
        separate();
        out_ += bracket;
        pendingComma_ = false;
        return *this;
    }
    // No separate() here: a comma before a closing bracket would not be JSON. What follows the
    // bracket gets one.
    JsonWriter& close(char16_t bracket)
    {
        out_ += bracket;
        pendingComma_ = true;
        return *this;
    }

private:
    void separate()
    {
        if (pendingComma_)
            out_ += u',';
        // Cleared so that key(), which calls this and then string(), writes a single comma.
        pendingComma_ = false;
    }

    std::u16string out_;
    // True once a complete value stands in the current object or array.
    bool pendingComma_ = false;
};

std::u16string_view KindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label: return u"label";
    case ControlKind::InputField: return u"input";
    case ControlKind::ResultField: return u"result";
    case ControlKind::Panel: return u"panel";
    case ControlKind::RadioButton: return u"radio";
    case ControlKind::PushButton: return u"button";
    }
    return u"";
}

// The order of Tab is sent once, as the core derives it (focusOrder), not as
// each control's tab order.
void WriteControlName(JsonWriter& json, std::optional<Control> control)
{
    if (control)
        json.string(Describe(*control).name);
    else
        json.null();
}

// The key is already written, so an absent value still has to give null.
void WriteOptional(JsonWriter& json, std::optional<int> value)
{
    if (value)
        json.number(*value);
    else
        json.null();
}

void WriteControl(JsonWriter& json, const ControlDescription& d, const ControlPlacement& placed)
{
    json.open(u'{');
    json.key(u"name").string(d.name);
    json.key(u"kind").string(KindName(d.kind));
    json.key(u"caption").string(placed.caption);
    json.key(u"font").string(FontName(d.font));
    json.key(u"accessibleName").string(AccessibleName(d.id));
    json.key(u"textPosition");
    // Brings the value to int for WriteOptional; an absent position stays absent and becomes null.
    WriteOptional(json, d.textPosition ? std::optional<int>(*d.textPosition) : std::nullopt);
    json.key(u"unitButton");
    WriteOptional(json, d.unitButton);
    json.key(u"unitOf");
    WriteControlName(json, d.unitOf);
    json.key(u"checked").boolean(d.checked);
    // The warning is announced as an alert when it is shown.
    json.key(u"alert").boolean(d.alert);
    json.close(u'}');
}

void WriteFont(JsonWriter& json, std::u16string_view name, const FontDescription& font)
{
    json.key(name).open(u'{');
    json.key(u"face").string(font.face);
    json.key(u"pixelHeight").number(font.pixelHeight);
    json.key(u"bold").boolean(font.bold);
    json.key(u"css").string(std::string_view(CssFont(font)));
    json.close(u'}');
}

void WriteColour(JsonWriter& json, std::u16string_view name, Rgb colour)
{
    json.key(name).open(u'[').number(colour.red).number(colour.green).number(colour.blue).close(u']');
}

// These keys have to match the names FontName() returns, since each control refers to its font by
// that name.
void WriteFonts(JsonWriter& json)
{
    json.key(u"fonts").open(u'{');
    WriteFont(json, u"window", kWindowFont);
    WriteFont(json, u"result", kResultFont);
    WriteFont(json, u"warning", kWarningFont);
    json.close(u'}');
}

void WriteLanguage(JsonWriter& json)
{
    const std::string tag = CurrentLanguageTag();
    json.key(u"language").string(std::string_view(tag));
}

}  // namespace

// Compares addresses, not contents: a copy of kResultFont would count as "window", as would null.
std::u16string_view FontName(const FontDescription* font)
{
    if (font == &kResultFont)
        return u"result";
    if (font == &kWarningFont)
        return u"warning";
    return u"window";
}

std::u16string DescriptionJson(const WindowLayout& layout)
{
    JsonWriter json;
    json.open(u'{');

    json.key(u"window").open(u'{');
    json.key(u"name").string(kMainWindow.name);
    json.key(u"caption").string(kMainWindow.caption);
    json.key(u"width").number(layout.clientWidth);
    json.key(u"height").number(layout.clientHeight);
    json.close(u'}');

    json.key(u"controls").open(u'[');
    for (const ControlDescription& d : kControls)
        WriteControl(json, d, layout[d.id]);
    json.close(u']');

    json.key(u"focusOrder").open(u'[');
    for (const Control control : FocusOrder())
        json.string(Describe(control).name);
    json.close(u']');

    WriteFonts(json);

    json.key(u"colours").open(u'{');
    WriteColour(json, u"result", kResultColour);
    WriteColour(json, u"warning", kWarningColour);
    json.close(u'}');

    json.key(u"style").string(std::string_view(WindowStyle(layout)));
    json.key(u"unexpectedFailure").string(Translate(text::kUnexpectedFailure));
    WriteLanguage(json);
    json.key(u"ok").string(Translate(text::kOk));

    json.close(u'}');
    return json.take();
}

// Uses the same helpers as DescriptionJson, so "language" and "fonts" have the same form in both.
std::u16string FontsJson()
{
    JsonWriter json;
    json.open(u'{');
    WriteLanguage(json);
    WriteFonts(json);
    json.close(u'}');
    return json.take();
}

}  // namespace quelmar
