/*
 * Holds every control of the window in one compile-time table and derives captions, spoken names
 * and the focus order from it. Small builders fill the entries, each setting the fields that its
 * kind of control needs; the functions below then pick a case by which of those fields are set.
 * Entries store untranslated words, which are translated at each call, so a result follows the
 * language current at that moment. Nothing here changes the table.
 */
#include "form/window_description.h"

#include <algorithm>

#include "text/language.h"
#include "text/texts.h"

namespace quelmar {

namespace {

using enum Control;
using Kind = ControlKind;

// The entry keeps the address of `font`, so pass a constant with static storage, not a temporary.
constexpr ControlDescription Label(Control id, std::string_view name, Rect bounds, std::u16string_view caption,
                                   const FontDescription& font)
{
    return {.id = id, .name = name, .kind = Kind::Label, .bounds = bounds, .caption = caption, .font = &font};
}

// Starts hidden. The words serve as the accessible name too, so the exclamation marks of the
// caption are not part of it.
constexpr ControlDescription AlertLabel(Control id, std::string_view name, Rect bounds, std::u16string_view caption,
                                        const FontDescription& font, std::u16string_view words)
{
    ControlDescription label = Label(id, name, bounds, caption, font);
    label.words = words;
    label.accessibleName = words;
    label.visible = false;
    label.alert = true;
    return label;
}

// The link to `field` has two effects: InitialCaption adds leader dots to the translated words,
// and AccessibleName gives the field's name instead of the label's own words.
constexpr ControlDescription FieldLabel(Control id, std::string_view name, Rect bounds, std::u16string_view caption,
                                        std::u16string_view words, const FontDescription& font, Control field)
{
    ControlDescription label = Label(id, name, bounds, caption, font);
    label.words = words;
    label.labels = field;
    return label;
}

// Sets no words, so InitialCaption gives "pF" or "mH" unchanged in every language.
constexpr ControlDescription UnitLabel(Control id, std::string_view name, Rect bounds, std::u16string_view caption,
                                       Control result)
{
    ControlDescription label = Label(id, name, bounds, caption, kResultFont);
    label.unitOf = result;
    return label;
}

// Has no caption: InitialCaption takes the starting text from InitialTexts() at `position`. Each
// field needs a position of its own, because FieldAt stops at the first match.
constexpr ControlDescription Field(Control id, std::string_view name, Kind kind, Rect bounds,
                                   const FontDescription& font, std::u16string_view accessibleName, int tabOrder,
                                   SavedTextPosition position)
{
    return {.id = id,
            .name = name,
            .kind = kind,
            .bounds = bounds,
            .font = &font,
            .accessibleName = accessibleName,
            .tabOrder = tabOrder,
            .textPosition = position};
}

// The accessible name is also used for the radio buttons inside, which append it to their
// captions.
constexpr ControlDescription Panel(Control id, std::string_view name, Rect bounds, std::u16string_view accessibleName,
                                   int tabOrder)
{
    return {.id = id,
            .name = name,
            .kind = Kind::Panel,
            .bounds = bounds,
            .font = &kWindowFont,
            .accessibleName = accessibleName,
            .tabOrder = tabOrder};
}

// `unitButton` counts through all groups, while the tab order restarts in each panel: with three
// units per group, button 4 gets 4 % 3 = 1. Bounds are relative to the panel, which is why RB1 and
// RB4 share the same ones.
constexpr ControlDescription Radio(Control id, std::string_view name, Control panel, Rect bounds, int unitButton,
                                   bool checked)
{
    return {.id = id,
            .name = name,
            .kind = Kind::RadioButton,
            .panel = panel,
            .bounds = bounds,
            .font = &kWindowFont,
            .tabOrder = unitButton % kUnitsPerGroup,
            .unitButton = unitButton,
            .checked = checked};
}

}  // namespace

// clang-format off
constexpr std::array<ControlDescription, kControlCount> kControls = [] {
    // Tab orders must differ among controls with the same parent: the fields take 0 to 4, the
    // panels 5 to 7 and Button1 8, while radio buttons count within their panel. Each panel has
    // exactly one button checked at the start.
    std::array<ControlDescription, kControlCount> c = {{
        FieldLabel(Label1, "Label1", {32, 51, 153, 13}, u"Resonanzfrequenz ...............",
                   text::kResonanceFrequency, kWindowFont, MaskEdit1),
        FieldLabel(Label2, "Label2", {32, 107, 155, 13}, u"Resonanzfrequenz (mit ext. C) .",
                   text::kResonanceWithCx, kWindowFont, MaskEdit2),
        FieldLabel(Label3, "Label3", {32, 163, 153, 13}, u"Externe Kapazität ................",
                   text::kExternalCapacitance, kWindowFont, MaskEdit3),
        FieldLabel(Label4, "Label4", {32, 219, 149, 13}, u"Eigenkapazität ...................",
                   text::kSelfCapacitance, kResultFont, Edit1),
        FieldLabel(Label5, "Label5", {32, 275, 150, 13}, u"Induktivität .......................",
                   text::kInductance, kResultFont, Edit2),
        AlertLabel(Label6, "Label6", {120, 16, 236, 19}, u"!!!  Wert muss kleiner 1000 sein  !!!", kWarningFont,
                   text::kValueTooLarge),
        UnitLabel(CLabel, "CLabel", {305, 219, 12, 13}, u"pF", Edit1),
        UnitLabel(LLabel, "LLabel", {305, 275, 15, 13}, u"mH", Edit2),

        Field(MaskEdit1, "MaskEdit1", Kind::InputField, {186, 48, 103, 21}, kWindowFont,
              text::kResonanceFrequency, 0, kSavedFreq1),
        Field(MaskEdit2, "MaskEdit2", Kind::InputField, {186, 104, 103, 21}, kWindowFont,
              text::kResonanceWithCxSpoken, 1, kSavedFreq2),
        Field(MaskEdit3, "MaskEdit3", Kind::InputField, {186, 160, 103, 21}, kWindowFont,
              text::kExternalCapacitance, 2, kSavedCapacitance),
        Field(Edit1, "Edit1", Kind::ResultField, {187, 221, 102, 21}, kResultFont,
              text::kSelfCapacitance, 3, kSavedSelfCap),
        Field(Edit2, "Edit2", Kind::ResultField, {188, 275, 103, 21}, kResultFont,
              text::kInductance, 4, kSavedInductance),

        Panel(Panel1, "Panel1", {295, 41, 137, 33}, text::kResonanceUnit, 5),
        Radio(RB1, "RB1", Panel1, {8, 8, 33, 17}, 0, false),
        Radio(RB2, "RB2", Panel1, {56, 8, 34, 17}, 1, true),
        Radio(RB3, "RB3", Panel1, {96, 8, 41, 17}, 2, false),
        Panel(Panel2, "Panel2", {295, 97, 137, 33}, text::kResonanceWithCxUnit, 6),
        Radio(RB4, "RB4", Panel2, {8, 8, 33, 17}, 3, false),
        Radio(RB5, "RB5", Panel2, {56, 8, 34, 17}, 4, true),
        Radio(RB6, "RB6", Panel2, {96, 8, 41, 17}, 5, false),
        Panel(Panel3, "Panel3", {295, 154, 137, 32}, text::kExternalCapacitanceUnit, 7),
        Radio(RB7, "RB7", Panel3, {10, 8, 31, 17}, 6, true),
        Radio(RB8, "RB8", Panel3, {55, 8, 34, 17}, 7, false),
        Radio(RB9, "RB9", Panel3, {95, 8, 34, 17}, 8, false),

        {.id = Button1, .name = "Button1", .kind = Kind::PushButton, .bounds = {186, 328, 103, 25},
         .caption = text::kCalculate, .words = text::kCalculate, .font = &kWindowFont, .tabOrder = 8},
    }};
    return c;
}();
// clang-format on

Control FieldAt(SavedTextPosition position)
{
    // Requires a position that an entry carries. Entries without one hold an empty optional, which
    // equals no position.
    const auto field = std::find_if(kControls.begin(), kControls.end(),
                                    [position](const ControlDescription& d) { return d.textPosition == position; });
    return field->id;
}

// Takes the number counted through all groups, 0 to 8: button 4 gives RB5.
Control UnitButtonControl(int button)
{
    const auto radio = std::find_if(kControls.begin(), kControls.end(),
                                    [button](const ControlDescription& d) { return d.unitButton == button; });
    return radio->id;
}

std::u16string_view LabelWords(Control control) { return Translate(Describe(control).words); }

std::u16string InitialCaption(Control control)
{
    const ControlDescription& d = Describe(control);
    // The order of these tests matters: fields and unit buttons take their text from other tables
    // and must be handled before the words are looked at.
    if (d.textPosition)
        return InitialTexts()[*d.textPosition];
    if (d.unitButton)
        return std::u16string(kUnitButtons[*d.unitButton].caption);
    // The source language uses the table's caption as written, with its own count of leader dots.
    // Entries without words also end here.
    if (d.words.empty() || CurrentLanguage() == kSourceLanguage)
        return std::u16string(d.caption);
    // The table's caption contains the marks, but the translated words do not, so they are added
    // here.
    if (d.alert)
        return u"!!!  " + std::u16string(LabelWords(control)) + u"  !!!";
    if (d.labels)
        return ShortestLabel(control);
    // Reached by a control with words that is neither an alert nor a field's label, such as
    // Button1.
    return std::u16string(LabelWords(control));
}

// Joins the words, a blank and kMinimumLeaderDots dots. It builds this form in the source language
// too, where InitialCaption would give the table's caption.
std::u16string ShortestLabel(Control control)
{
    std::u16string caption(LabelWords(control));
    caption += u' ';
    caption.append(kMinimumLeaderDots, u'.');
    return caption;
}

std::u16string AccessibleName(Control control)
{
    const ControlDescription& d = Describe(control);
    // Label2, for example, is announced with MaskEdit2's spoken wording, which is a different text
    // from the one it shows.
    if (d.labels)
        return std::u16string(Translate(Describe(*d.labels).accessibleName));
    // A unit alone would not tell which quantity it belongs to, so the panel's name follows it.
    // Needs `panel` set wherever `unitButton` is, as Radio does.
    if (d.unitButton)
        return InitialCaption(control) + u", " + std::u16string(Translate(Describe(*d.panel).accessibleName));
    return std::u16string(Translate(d.accessibleName));
}

// Works on two levels: the controls outside panels are sorted first, then each panel is replaced
// by its sorted buttons. The result is the five fields, RB1 to RB9, then Button1.
std::vector<Control> FocusOrder()
{
    const auto byTabOrder = [](std::optional<Control> parent) {
        std::vector<const ControlDescription*> stops;
        for (const ControlDescription& d : kControls) {
            // An empty `panel` equals an empty `parent`, so passing nullopt selects the controls
            // outside panels. Those without a tab order, such as labels, are left out.
            if (d.tabOrder && d.panel == parent)
                stops.push_back(&d);
        }
        // std::sort does not keep the table order of equal elements, so two siblings with the same
        // tab order would have no defined sequence.
        std::sort(stops.begin(), stops.end(), [](auto* a, auto* b) { return *a->tabOrder < *b->tabOrder; });
        return stops;
    };
    std::vector<Control> order;
    for (const ControlDescription* d : byTabOrder(std::nullopt)) {
        // A panel only marks the place of its buttons and is not a stop itself.
        if (d->kind != ControlKind::Panel) {
            order.push_back(d->id);
            continue;
        }
        for (const ControlDescription* button : byTabOrder(d->id))
            order.push_back(button->id);
    }
    return order;
}

}  // namespace quelmar
