// Writes the floor page of the page benchmark: the German window as the page
// shows it once placed (the same elements, classes, style sheet, font and
// places at the designed size, the decimal comma), as plain markup, with no script and no
// WebAssembly. It is served beside the site, so that it loads the site's
// style sheet and font.
//   floor_page OUTPUT.html
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "form/window_description.h"
#include "platform/decimal_mark.h"

namespace {

using namespace quelmar;

// Text for markup: the few characters that markup reserves escaped, and
// everything outside ASCII as a character reference, whatever the reader's
// encoding.
std::string Escaped(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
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
                char reference[16];
                std::snprintf(reference, sizeof reference, "&#x%X;", unsigned(c));
                out += reference;
            }
        }
    }
    return out;
}

std::string Escaped(std::string_view ascii) { return Escaped(std::u16string(ascii.begin(), ascii.end())); }

std::string Px(int value) { return std::to_string(value) + "px"; }

// The font as the page's script sets it at scale 1.
std::string CssFont(const FontDescription& font)
{
    const bool serif = std::u16string_view(font.face).find(u"Times") != std::u16string_view::npos;
    const std::string generic = serif ? "serif" : "sans-serif";
    return std::string(font.bold ? "bold " : "") + Px(font.pixelHeight) + " &quot;" + Escaped(font.face) +
           "&quot;, var(--script-" + generic + "), " + generic;
}

std::string ColourClass(const FontDescription& font)
{
    switch (font.colour) {
    case TextColour::Result: return " result-colour";
    case TextColour::Warning: return " warning-colour";
    case TextColour::System: break;
    }
    return "";
}

std::string Place(const ControlDescription& d, bool sized)
{
    std::string style = "left:" + Px(d.bounds.left) + ";top:" + Px(d.bounds.top) + ";font:" + CssFont(*d.font);
    if (sized)
        style += ";width:" + Px(d.bounds.width) + ";height:" + Px(d.bounds.height);
    return style;
}

std::string ControlMarkup(const ControlDescription& d)
{
    const std::string id = " id=\"" + std::string(d.name) + "\"";
    const std::string hidden = d.visible ? "" : " hidden";
    const std::string caption = Escaped(InitialCaption(d.id));
    const std::string name = Escaped(AccessibleName(d.id));
    switch (d.kind) {
    case ControlKind::Label: {
        const std::string tag = d.labels ? "label" : "span";
        std::string attributes = id + " class=\"label" + ColourClass(*d.font) + "\"" + hidden;
        if (d.labels)
            attributes += " for=\"" + std::string(Describe(*d.labels).name) + "\" aria-hidden=\"true\"";
        if (d.alert)
            attributes += " role=\"alert\"";
        return "<" + tag + attributes + " style=\"" + Place(d, false) + ";line-height:" + Px(d.bounds.height) + "\">" +
               caption + "</" + tag + ">\n";
    }
    case ControlKind::InputField:
    case ControlKind::ResultField: {
        const bool result = d.kind == ControlKind::ResultField;
        std::string style = Place(d, true);
        if (result) {
            style +=
                ";line-height:" + Px(kDesignTextHeight) + ";padding-bottom:" + Px(d.bounds.height - kDesignTextHeight);
        }
        return "<input type=\"text\"" + id + " class=\"" + (result ? "result" : "input") + ColourClass(*d.font) +
               "\" value=\"" + caption + "\" aria-label=\"" + name + "\" autocomplete=\"off\" spellcheck=\"false\"" +
               (result ? " readonly" : " inputmode=\"decimal\"") + hidden + " style=\"" + style + "\">\n";
    }
    case ControlKind::RadioButton: {
        const std::string indicator = "width:" + Px(kDesignTextHeight) + ";height:" + Px(kDesignTextHeight);
        return "<label class=\"radio" + ColourClass(*d.font) + "\" style=\"" + Place(d, true) +
               ";gap:4px\"><input type=\"radio\"" + id + " name=\"" + std::string(Describe(*d.panel).name) + "\"" +
               (d.checked ? " checked" : "") + " aria-label=\"" + name + "\" style=\"" + indicator +
               "\"><span aria-hidden=\"true\">" + caption + "</span></label>\n";
    }
    case ControlKind::PushButton:
        return "<button type=\"button\"" + id + " class=\"button" + ColourClass(*d.font) + "\"" + hidden + " style=\"" +
               Place(d, true) + "\">" + caption + "</button>\n";
    case ControlKind::Panel: break;  // with its buttons, below
    }
    return "";
}

std::string Panel(const ControlDescription& panel)
{
    std::string markup = "<fieldset id=\"" + std::string(panel.name) + "\" class=\"panel\" aria-label=\"" +
                         Escaped(AccessibleName(panel.id)) + "\" style=\"" + Place(panel, true) +
                         "\"><legend class=\"visually-hidden\">" + Escaped(AccessibleName(panel.id)) + "</legend>\n";
    for (const ControlDescription& d : kControls) {
        if (d.panel == panel.id)
            markup += ControlMarkup(d);
    }
    return markup + "</fieldset>\n";
}

std::string CssRgb(Rgb colour)
{
    return "rgb(" + std::to_string(colour.red) + " " + std::to_string(colour.green) + " " +
           std::to_string(colour.blue) + ")";
}

// The colours of the results and the warning as described, in either scheme
// (the page's script sets them so, made readable on the scheme's window).
std::string Colours()
{
    std::string style;
    for (const char* scheme : {"light", "dark"}) {
        style += std::string("--result-") + scheme + ":" + CssRgb(kResultColour) + ";";
        style += std::string("--warning-") + scheme + ":" + CssRgb(kWarningColour) + ";";
    }
    return style;
}

std::string Page()
{
    std::string page = "<!DOCTYPE html>\n<html lang=\"de\" style=\"" + Colours() +
                       "\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       "<meta name=\"color-scheme\" content=\"light dark\">\n<title>" +
                       Escaped(kMainWindow.caption) +
                       "</title>\n<link rel=\"stylesheet\" href=\"quelmar.css\">\n"
                       "<link rel=\"preload\" href=\"fonts/tahoma.ttf\" as=\"font\" type=\"font/ttf\" crossorigin>\n"
                       "</head>\n<body>\n<main id=\"" +
                       Escaped(kMainWindow.name) +
                       "\" class=\"window placed\" style=\"width:" + Px(kMainWindow.clientWidth) +
                       ";height:" + Px(kMainWindow.clientHeight) + ";font:" + CssFont(kWindowFont) + "\">\n";
    for (const ControlDescription& d : kControls) {
        if (d.kind == ControlKind::Panel)
            page += Panel(d);
        else if (!d.panel)
            page += ControlMarkup(d);
    }
    return page + "</main>\n</body>\n</html>\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: floor_page OUTPUT.html\n");
        return 2;
    }
    // As a German browser gives it.
    quelmar::LoadDecimalMark(u",");
    std::ofstream out(argv[1], std::ios::binary);
    out << Page();
    return out ? 0 : 1;
}
