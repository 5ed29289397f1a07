/*
 * Builds the window's HTML as one string from the table of control descriptions. A Writer first
 * settles the order of the elements, gathering each panel's members in a list of their own, and
 * then turns the controls into markup one by one, a panel writing its members inside itself. The
 * ordering has to be complete before the first element is written, since a panel's element reads
 * the list that the ordering filled. Captions and accessible names are escaped on the way; control
 * names go in unescaped as ids and references.
 */
#include "web/glue/window_markup.h"

#include <array>
#include <cstdio>
#include <map>
#include <string_view>
#include <vector>

#include "form/window_description.h"

namespace quelmar {

namespace {

// Text for markup: the characters that markup reserves escaped, and everything
// outside ASCII as a character reference, whatever the reader's encoding.
std::string Escaped(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Joins a surrogate pair into one code point: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. The ++i consumes the low half, which the loop would otherwise write a
        // second time.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        switch (c) {
        case U'&': out += "&amp;"; break;
        case U'<': out += "&lt;"; break;
        case U'>': out += "&gt;"; break;
        case U'"': out += "&quot;"; break;
        default:
            if (c < 0x80) {
                out += char(c);
            } else {
                // The longest reference, &#x10FFFF; with its terminator, takes 11 characters.
                char reference[16];
                std::snprintf(reference, sizeof reference, "&#x%X;", unsigned(c));
                out += reference;
            }
        }
    }
    return out;
}

std::string Name(Control control) { return std::string(Describe(control).name); }

// The leading space lets callers append the result to a first class: "label" becomes "label
// warning-colour", and the system colour adds nothing.
std::string ColourClass(const FontDescription& font)
{
    switch (font.colour) {
    case TextColour::Result: return " result-colour";
    case TextColour::Warning: return " warning-colour";
    case TextColour::System: break;
    }
    return "";
}

class Writer {
public:
    explicit Writer(bool placed) : placed_(placed) {}

    std::string window()
    {
        // No white space between the elements: the window holds its elements and nothing else.
        std::string markup =
            "<main id=\"" + std::string(kMainWindow.name) + "\" class=\"window" + (placed_ ? " placed" : "") + "\">";
        // The range expression runs once, before the first element() call, so the panels' lists
        // are already full.
        for (const Control control : order())
            markup += element(control);
        return markup + "</main>";
    }

private:
    // The elements' order in the document, which a screen reader's browse
    // mode follows: the labels that name nothing, then the focus order with
    // each field's label before it and each result's unit after it, then the
    // rest.
    std::vector<Control> order()
    {
        for (const ControlDescription& d : kControls) {
            if (d.kind == ControlKind::Label && !d.labels && !d.unitOf)
                place(d.id);
        }
        for (const Control control : FocusOrder()) {
            for (const ControlDescription& d : kControls) {
                if (d.labels == control)
                    place(d.id);
            }
            place(control);
            for (const ControlDescription& d : kControls) {
                if (d.unitOf == control)
                    place(d.id);
            }
        }
        // Picks up whatever the passes above left out; place() ignores the controls that already
        // have their position.
        for (const ControlDescription& d : kControls)
            place(d.id);
        return onWindow_;
    }

    // Gives a control its position once; later calls for it do nothing. A panel takes the position
    // of its first member: the first radio button places the panel and then joins its list, the
    // second finds the panel placed and only joins.
    void place(Control control)
    {
        if (placedAlready_[int(control)])
            return;
        placedAlready_[int(control)] = true;
        const ControlDescription& d = Describe(control);
        if (d.panel) {
            place(*d.panel);
            inPanel_[*d.panel].push_back(control);
        } else {
            onWindow_.push_back(control);
        }
    }

    std::string attributes(const ControlDescription& d, const std::string& classes)
    {
        std::string markup = " id=\"" + std::string(d.name) + "\"";
        if (!classes.empty())
            markup += " class=\"" + classes + "\"";
        const std::u16string name = AccessibleName(d.id);
        if (!name.empty())
            markup += " aria-label=\"" + Escaped(name) + "\"";
        for (const ControlDescription& unit : kControls) {
            // A result is spoken with its unit.
            if (unit.unitOf == d.id)
                markup += " aria-describedby=\"" + std::string(unit.name) + "\"";
        }
        if (!d.visible)
            markup += " hidden";
        return markup;
    }

    std::string element(Control control)
    {
        const ControlDescription& d = Describe(control);
        const std::string caption = Escaped(InitialCaption(control));
        // The font is read for every kind, panels included, so each description must have one.
        const std::string colour = ColourClass(*d.font);
        switch (d.kind) {
        case ControlKind::Label: {
            // Only a label that names a field can use "for", which lets a click on the caption
            // focus the field. It is hidden from screen readers because the field carries its
            // accessible name itself.
            const std::string tag = d.labels ? "label" : "span";
            std::string markup = "<" + tag + attributes(d, "label" + colour);
            if (d.labels)
                markup += " for=\"" + Name(*d.labels) + "\" aria-hidden=\"true\"";
            if (d.alert)
                markup += " role=\"alert\"";
            return markup + ">" + caption + "</" + tag + ">";
        }
        case ControlKind::InputField:
        case ControlKind::ResultField: {
            const bool result = d.kind == ControlKind::ResultField;
            return "<input type=\"text\"" + attributes(d, (result ? "result" : "input") + colour) + " value=\"" +
                   caption + "\" autocomplete=\"off\" spellcheck=\"false\" autocapitalize=\"off\" autocorrect=\"off\"" +
                   (result ? " readonly" : " inputmode=\"decimal\"") + ">";
        }
        case ControlKind::Panel: {
            std::string markup = "<fieldset" + attributes(d, "panel") + "><legend class=\"visually-hidden\">" +
                                 Escaped(AccessibleName(control)) + "</legend>";
            for (const Control button : inPanel_[control])
                markup += element(button);
            return markup + "</fieldset>";
        }
        // The buttons share their panel's name, which makes the browser keep at most one of them
        // checked; a radio button without a panel must not occur, as the pointer is followed
        // unchecked.
        case ControlKind::RadioButton: {
            // The box is what the page's style places (web/glue/window_style.h).
            return "<label id=\"" + Name(control) + "Box\" class=\"radio" + colour + "\"><input type=\"radio\"" +
                   attributes(d, "") + " name=\"" + Name(*d.panel) + "\"" + (d.checked ? " checked" : "") +
                   "><span aria-hidden=\"true\">" + caption + "</span></label>";
        }
        case ControlKind::PushButton:
            return "<button type=\"button\"" + attributes(d, "button" + colour) + ">" + caption + "</button>";
        }
        return "";
    }

    bool placed_;
    // Indexed by the control's number; the braces start every flag at false, which place() relies
    // on.
    std::array<bool, kControlCount> placedAlready_{};
    std::vector<Control> onWindow_;
    std::map<Control, std::vector<Control>> inPanel_;
};

}  // namespace

std::string WindowMarkup(bool placed) { return Writer(placed).window(); }

}  // namespace quelmar
