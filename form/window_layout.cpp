#include "form/window_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "calc/number_text.h"
#include "calc/range_scaling.h"
#include "platform/decimal_mark.h"
#include "text/language.h"

namespace quelmar {

namespace {

int Ceil(double width) { return int(std::ceil(width)); }

// The window's measure, asked once for each text in each face: the rule
// measures the same digits, units and captions for several controls, and a
// page's measure costs a layout of its probe each time.
class RememberingMeasure : public TextMeasure {
public:
    explicit RememberingMeasure(const TextMeasure& measure) : measure_(measure) {}

    double Width(std::u16string_view text, const FontDescription& font) const override
    {
        // The colour draws no wider: the window's and the results' font are one face.
        auto key = std::make_tuple(std::u16string(text), font.face, font.pixelHeight, font.bold);
        const auto known = widths_.find(key);
        if (known != widths_.end())
            return known->second;
        const double width = measure_.Width(text, font);
        widths_.emplace(std::move(key), width);
        return width;
    }
    bool DrawsDesignedFaces() const override { return measure_.DrawsDesignedFaces(); }

private:
    const TextMeasure& measure_;
    mutable std::map<std::tuple<std::u16string, std::u16string_view, int, bool>, double> widths_;
};

// A label of another language filled with leader dots up to `room`, never
// fewer than the fewest. The count comes from one dot's width; one measure of
// the whole then checks it, for a face that kerns its dots.
std::u16string FillWithDots(Control label, const FontDescription& font, double room, const TextMeasure& measure)
{
    std::u16string caption = ShortestLabel(label);
    const std::size_t shortest = caption.size();
    const double dot = measure.Width(u".", font);
    if (const double spare = room - measure.Width(caption, font); dot > 0 && spare >= dot)
        caption.append(std::size_t(spare / dot), u'.');
    while (caption.size() > shortest && measure.Width(caption, font) > room)
        caption.pop_back();
    return caption;
}

// What a field label needs: in German its caption as designed, in another
// language its words with the fewest dots.
double NeededWidth(const ControlDescription& label, bool german, const TextMeasure& measure)
{
    return measure.Width(german ? std::u16string(label.caption) : ShortestLabel(label.id), *label.font);
}

bool IsFieldLabel(const ControlDescription& d) { return d.kind == ControlKind::Label && d.labels.has_value(); }

// The room a field label has before the column widens: in German its designed
// width (which for one label reaches a pixel into its field); in another
// language up to a small gap before its field, so that the dots never touch
// the field's frame.
double Room(const ControlDescription& label, bool german)
{
    if (german)
        return label.bounds.width;
    return Describe(*label.labels).bounds.left - kLabelFieldGap - label.bounds.left;
}

// The left edge of the fields: whatever on the window starts there or right
// of it moves when the labels' column widens.
int FieldColumnLeft()
{
    int left = kMainWindow.clientWidth;
    for (const ControlDescription& d : kControls) {
        if (d.kind == ControlKind::InputField || d.kind == ControlKind::ResultField)
            left = std::min(left, d.bounds.left);
    }
    return left;
}

// Each radio button as wide as its circle and caption need; the buttons right
// of a widened one move by as much, and its panel widens with them.
void MakeRoomForUnitButtons(WindowLayout& layout, const TextMeasure& measure)
{
    for (const ControlDescription& panel : kControls) {
        if (panel.kind != ControlKind::Panel)
            continue;
        int moved = 0;
        for (const ControlDescription& d : kControls) {
            if (d.panel != panel.id)
                continue;
            Rect& button = layout.controls[int(d.id)].bounds;
            button.left += moved;
            const int needed = kRadioCircleSize + kRadioCaptionGap + Ceil(measure.Width(layout[d.id].caption, *d.font));
            moved += std::max(0, needed - button.width);
            button.width = std::max(button.width, needed);
        }
        Rect& bounds = layout.controls[int(panel.id)].bounds;
        bounds.width += moved;
        if (moved > 0)
            layout.clientWidth = std::max(layout.clientWidth, bounds.left + bounds.width + kWindowMargin);
    }
}

double WidestWidth(const auto& texts, const FontDescription& font, const TextMeasure& measure)
{
    double widest = 0;
    for (const std::u16string_view text : texts)
        widest = std::max(widest, measure.Width(text, font));
    return widest;
}

// The digit a face draws widest: most faces draw all ten alike, some not.
char16_t WidestDigit(const FontDescription& font, const TextMeasure& measure)
{
    char16_t widest = u'0';
    double widestWidth = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        if (const double width = measure.Width(std::u16string_view(&digit, 1), font); width > widestWidth) {
            widest = digit;
            widestWidth = width;
        }
    }
    return widest;
}

// Each result field as wide as the widest result needs; its unit label moves
// by as much and keeps room for the widest unit.
void MakeRoomForResults(WindowLayout& layout, const TextMeasure& measure)
{
    for (const ControlDescription& field : kControls) {
        if (field.kind != ControlKind::ResultField)
            continue;
        Rect& bounds = layout.controls[int(field.id)].bounds;
        const int needed =
            Ceil(measure.Width(WidestResult(WidestDigit(*field.font, measure)), *field.font)) + 2 * kFieldTextMargin;
        const int growth = std::max(0, needed - bounds.width);
        bounds.width += growth;
        for (const ControlDescription& unit : kControls) {
            if (unit.unitOf != field.id)
                continue;
            ControlPlacement& label = layout.controls[int(unit.id)];
            label.bounds.left += growth;
            label.bounds.width = std::max(label.bounds.width, Ceil(measure.Width(label.caption, *unit.font)));
            const double widestUnit = std::max(WidestWidth(kCapacitanceUnits, *unit.font, measure),
                                               WidestWidth(kInductanceUnits, *unit.font, measure));
            layout.clientWidth = std::max(layout.clientWidth, label.bounds.left + Ceil(widestUnit) + kWindowMargin);
        }
    }
}

}  // namespace

std::u16string WidestResult(char16_t digit)
{
    // Where the mark stands changes nothing of the width.
    constexpr int kWholePlaces = 3;
    std::u16string text(kShownDigits, digit);
    text.insert(text.begin() + kWholePlaces, DecimalMark());
    return text;
}

WindowLayout LayOutWindow(const TextMeasure& windowMeasure)
{
    const RememberingMeasure measure(windowMeasure);
    WindowLayout layout;
    layout.clientWidth = kMainWindow.clientWidth;
    layout.clientHeight = kMainWindow.clientHeight;
    for (const ControlDescription& d : kControls)
        layout.controls[int(d.id)] = {d.bounds, InitialCaption(d.id)};
    const bool german = CurrentLanguage() == kSourceLanguage;
    // German in the faces it was designed in is the window as designed, to the
    // pixel, even where a system draws them a little wider: Wine 8's Tahoma
    // draws Label2's caption 166 pixels wide, 11 more than designed, and the
    // label reaches into its field as it always did.
    if (german && measure.DrawsDesignedFaces()) {
        for (const ControlDescription& d : kControls) {
            if (d.alert)
                layout.controls[int(d.id)].bounds.width = Ceil(measure.Width(d.caption, *d.font));
        }
        return layout;
    }

    // The labels' column: as wide as the widest need beyond a label's own width.
    double growth = 0;
    for (const ControlDescription& d : kControls) {
        if (IsFieldLabel(d))
            growth = std::max(growth, NeededWidth(d, german, measure) - Room(d, german));
    }
    layout.labelColumnGrowth = Ceil(growth);
    for (const ControlDescription& d : kControls) {
        if (!IsFieldLabel(d) || (german && layout.labelColumnGrowth == 0))
            continue;
        ControlPlacement& label = layout.controls[int(d.id)];
        if (!german)
            label.caption = FillWithDots(d.id, *d.font, Room(d, german) + layout.labelColumnGrowth, measure);
        const int captionWidth = Ceil(measure.Width(label.caption, *d.font));
        label.bounds.width = german ? std::max(d.bounds.width, captionWidth) : captionWidth;
    }
    const int fieldsLeft = FieldColumnLeft();
    for (const ControlDescription& d : kControls) {
        if (!d.panel && d.bounds.left >= fieldsLeft)
            layout.controls[int(d.id)].bounds.left += layout.labelColumnGrowth;
    }
    layout.clientWidth += layout.labelColumnGrowth;

    MakeRoomForUnitButtons(layout, measure);
    MakeRoomForResults(layout, measure);

    // The button grows to its caption.
    for (const ControlDescription& d : kControls) {
        if (d.kind != ControlKind::PushButton)
            continue;
        ControlPlacement& button = layout.controls[int(d.id)];
        const int needed = Ceil(measure.Width(button.caption, *d.font)) + 2 * kButtonCaptionMargin;
        button.bounds.width = std::max(button.bounds.width, needed);
        layout.clientWidth = std::max(layout.clientWidth, button.bounds.left + button.bounds.width + kWindowMargin);
    }

    // The warning is as wide as its text. It keeps its centre, within the
    // window's margins, and the window widens for one wider than that; German
    // keeps its designed left edge while the window holds it.
    for (const ControlDescription& d : kControls) {
        if (!d.alert)
            continue;
        ControlPlacement& warning = layout.controls[int(d.id)];
        warning.bounds.width = Ceil(measure.Width(warning.caption, *d.font));
        if (german && d.bounds.left + warning.bounds.width <= layout.clientWidth - kWindowMargin)
            continue;
        layout.clientWidth = std::max(layout.clientWidth, warning.bounds.width + 2 * kWindowMargin);
        const int centre = d.bounds.left + d.bounds.width / 2 + layout.labelColumnGrowth / 2;
        warning.bounds.left = std::clamp(centre - warning.bounds.width / 2, kWindowMargin,
                                         layout.clientWidth - kWindowMargin - warning.bounds.width);
    }
    return layout;
}

}  // namespace quelmar
