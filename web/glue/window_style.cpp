#include "web/glue/window_style.h"

#include <string_view>

#include "form/window_description.h"

namespace quelmar {

namespace {

// A length of the design, scaled by the page.
std::string Scaled(int pixels) { return "calc(" + std::to_string(pixels) + "px*var(--scale,1))"; }

// A face name as a CSS string: the description's names are ASCII.
std::string Quoted(std::u16string_view face)
{
    std::string quoted = "\"";
    for (const char16_t c : face) {
        if (c == u'"' || c == u'\\')
            quoted += '\\';
        quoted += c < 0x80 ? char(c) : '?';
    }
    return quoted + "\"";
}

bool IsSerif(std::u16string_view face)
{
    constexpr std::u16string_view kTimes = u"times";
    for (std::size_t at = 0; at + kTimes.size() <= face.size(); ++at) {
        std::size_t i = 0;
        while (i < kTimes.size() && (face[at + i] | 0x20) == kTimes[i])
            ++i;
        if (i == kTimes.size())
            return true;
    }
    return false;
}

std::string CssFont(const FontDescription& font, const std::string& size)
{
    const std::string generic = IsSerif(font.face) ? "serif" : "sans-serif";
    return std::string(font.bold ? "bold " : "") + size + " " + Quoted(font.face) + ", var(--script-" + generic +
           "), " + generic;
}

std::string Rule(const std::string& selector, const std::string& declarations)
{
    return selector + "{" + declarations + "}\n";
}

std::string ControlRules(const ControlDescription& d, const Rect& b)
{
    std::string box =
        "left:" + Scaled(b.left) + ";top:" + Scaled(b.top) + ";font:" + CssFont(*d.font, Scaled(d.font->pixelHeight));
    const std::string id = "#" + std::string(d.name);
    switch (d.kind) {
    case ControlKind::Label:
        // Labels size themselves to their caption.
        return Rule(id, box + ";line-height:" + Scaled(b.height));
    case ControlKind::ResultField:
        // Level with the label beside it, whose text starts at the top.
        box += ";line-height:" + Scaled(kDesignTextHeight) + ";padding-bottom:" + Scaled(b.height - kDesignTextHeight);
        break;
    case ControlKind::RadioButton: {
        // The button stands in its caption's box, which is what is placed.
        const std::string size = ";width:" + Scaled(b.width) + ";height:" + Scaled(b.height);
        return Rule(id + "Box", box + size + ";gap:" + Scaled(4)) +
               Rule(id, "width:" + Scaled(kDesignTextHeight) + ";height:" + Scaled(kDesignTextHeight));
    }
    case ControlKind::InputField:
    case ControlKind::Panel:
    case ControlKind::PushButton: break;
    }
    return Rule(id, box + ";width:" + Scaled(b.width) + ";height:" + Scaled(b.height));
}

// Every caption fits: no width is ever more than zero.
class DesignedFaces : public TextMeasure {
public:
    double Width(std::u16string_view, const FontDescription&) const override { return 0; }
    bool DrawsDesignedFaces() const override { return true; }
};

}  // namespace

std::string CssFont(const FontDescription& font) { return CssFont(font, std::to_string(font.pixelHeight) + "px"); }

std::string WindowStyle(const WindowLayout& layout)
{
    std::string style = Rule("#" + std::string(kMainWindow.name),
                             "width:" + Scaled(layout.clientWidth) + ";height:" + Scaled(layout.clientHeight) +
                                 ";font:" + CssFont(kWindowFont, Scaled(kWindowFont.pixelHeight)));
    for (const ControlDescription& d : kControls)
        style += ControlRules(d, layout[d.id].bounds);
    return style;
}

WindowLayout DesignedLayout() { return LayOutWindow(DesignedFaces()); }

}  // namespace quelmar
