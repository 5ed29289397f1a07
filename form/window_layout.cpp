#include "form/window_layout.h"

#include <algorithm>
#include <cmath>

#include "text/language.h"

namespace quelmar {

namespace {

int Ceil(double width) { return int(std::ceil(width)); }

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

}  // namespace

WindowLayout LayOutWindow(const TextMeasure& measure)
{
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
