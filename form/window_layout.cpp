#include "form/window_layout.h"

#include <algorithm>
#include <cmath>

#include "text/language.h"

namespace quelmar {

namespace {

int Ceil(double width) { return int(std::ceil(width)); }

bool InSourceLanguage() { return CurrentLanguage() == kSourceLanguage; }

// A label's words and dots in another language: as many dots as fit in
// `room`, never fewer than the minimum.
std::u16string FillWithDots(std::u16string_view words, const FontDescription& font, double room,
                            const TextMeasure& measure)
{
    std::u16string caption(words);
    caption += u' ';
    caption.append(kMinimumLeaderDots, u'.');
    while (measure.Width(caption + u'.', font) <= room)
        caption += u'.';
    return caption;
}

// What a field label needs: in German its caption as designed, in another
// language its words with the fewest dots.
double NeededWidth(const ControlDescription& label, const TextMeasure& measure)
{
    if (InSourceLanguage())
        return measure.Width(label.caption, *label.font);
    std::u16string shortest(LabelWords(label.id));
    shortest += u' ';
    shortest.append(kMinimumLeaderDots, u'.');
    return measure.Width(shortest, *label.font);
}

bool IsFieldLabel(const ControlDescription& d) { return d.kind == ControlKind::Label && d.labels.has_value(); }

// The room a field label has before the column widens: in German its designed
// width (which for one label reaches a pixel into its field); in another
// language up to a small gap before its field, so that the dots never touch
// the field's frame.
double Room(const ControlDescription& label)
{
    if (InSourceLanguage())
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

    // The labels' column: as wide as the widest need beyond a label's own width.
    double growth = 0;
    for (const ControlDescription& d : kControls) {
        if (IsFieldLabel(d))
            growth = std::max(growth, NeededWidth(d, measure) - Room(d));
    }
    layout.labelColumnGrowth = Ceil(growth);
    for (const ControlDescription& d : kControls) {
        if (!IsFieldLabel(d) || (InSourceLanguage() && layout.labelColumnGrowth == 0))
            continue;
        ControlPlacement& label = layout.controls[int(d.id)];
        if (!InSourceLanguage())
            label.caption = FillWithDots(LabelWords(d.id), *d.font, Room(d) + layout.labelColumnGrowth, measure);
        const int captionWidth = Ceil(measure.Width(label.caption, *d.font));
        label.bounds.width = InSourceLanguage() ? std::max(d.bounds.width, captionWidth) : captionWidth;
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

    // The warning keeps its centre, within the window's margins; the window
    // widens for one that is wider than that.
    for (const ControlDescription& d : kControls) {
        if (!d.alert)
            continue;
        ControlPlacement& warning = layout.controls[int(d.id)];
        const int width = Ceil(measure.Width(warning.caption, *d.font));
        warning.bounds.width = std::max(width, d.bounds.width);
        // German keeps its designed place: a label sized to its caption grows
        // rightwards from it, as long as the window holds it.
        if (InSourceLanguage() && d.bounds.left + warning.bounds.width <= layout.clientWidth - kWindowMargin)
            continue;
        layout.clientWidth = std::max(layout.clientWidth, warning.bounds.width + 2 * kWindowMargin);
        const int centre = d.bounds.left + d.bounds.width / 2 + layout.labelColumnGrowth / 2;
        warning.bounds.left = std::clamp(centre - warning.bounds.width / 2, kWindowMargin,
                                         layout.clientWidth - kWindowMargin - warning.bounds.width);
    }
    return layout;
}

}  // namespace quelmar
