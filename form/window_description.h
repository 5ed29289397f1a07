#pragma once

// The main window as plain data: every control with its kind, name, place,
// size, caption, font, colour, accessible name and tab order, the checked
// unit buttons and the default texts, in German as the window was designed.
// Every window (Qt's, Win32's, the page) builds itself from it, through
// form/window_layout.h for the current language, and writes none of it again.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc_state.h"

namespace quelmar {

// Pixels at the design resolution (96 per inch), from the top left corner of
// the parent's client area: the window's, or a radio button's panel's.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// FONTS AND COLOURS

// Window text takes the system's colour; results and the warning their own.
enum class TextColour { System, Result, Warning };
inline constexpr Rgb kResultColour{0, 0, 128};  // navy
inline constexpr Rgb kWarningColour{255, 0, 0};

struct FontDescription {
    std::u16string_view face;
    int pixelHeight;  // character height without internal leading
    bool bold;
    TextColour colour;
};
inline constexpr FontDescription kWindowFont{u"Tahoma", 11, false, TextColour::System};  // 8 pt
inline constexpr FontDescription kResultFont{u"Tahoma", 11, false, TextColour::Result};
inline constexpr FontDescription kWarningFont{u"Times New Roman", 16, true, TextColour::Warning};  // 12 pt

// The layout was designed for this line height of the window font; a window
// whose font measures otherwise scales positions, sizes and fonts by the ratio.
inline constexpr int kDesignDotsPerInch = 96;
inline constexpr int kDesignTextHeight = 13;

// THE WINDOW

struct WindowDescription {
    std::string_view name;
    std::u16string_view caption;
    int clientWidth;
    int clientHeight;
};
inline constexpr WindowDescription kMainWindow{"Quelmar", u"Quelmar", 468, 397};

// THE CONTROLS, in the order of the description

// clang-format off
enum class Control : int {
    Label1, Label2, Label3, Label4, Label5, Label6, CLabel, LLabel,
    MaskEdit1, MaskEdit2, MaskEdit3, Edit1, Edit2,
    Panel1, RB1, RB2, RB3,
    Panel2, RB4, RB5, RB6,
    Panel3, RB7, RB8, RB9,
    Button1,
};
// clang-format on
inline constexpr int kControlCount = int(Control::Button1) + 1;

enum class ControlKind {
    Label,        // sizes itself to its caption
    InputField,   // one-line edit, standard border, no length limit
    ResultField,  // read-only, borderless, in the window's colour; takes the focus
    Panel,        // borderless, captionless, in the window's colour; holds radio buttons
    RadioButton,  // one of three in its panel; the checked one is the panel's tab stop
    PushButton,   // not the default button
};

struct ControlDescription {
    Control id{};
    std::string_view name{};
    ControlKind kind{};
    std::optional<Control> panel{};  // the radio buttons' panel; none: on the window
    Rect bounds{};                   // a label's size is that of its caption at design resolution
    // Labels and the button, in German as designed. Fields show their text
    // from InitialTexts(), radio buttons the caption of their unit (kUnitButtons).
    std::u16string_view caption{};
    // A label's words without its leader dots or the warning's "!!!": the
    // source text that other languages translate (text/texts.h).
    std::u16string_view words{};
    const FontDescription* font = nullptr;
    // Fields and panels are named for screen readers; so is the warning,
    // without its exclamation marks. Labels and radio buttons take theirs
    // from what they stand for (AccessibleName).
    std::u16string_view accessibleName{};
    std::optional<int> tabOrder{};                    // among the controls of the same parent
    std::optional<SavedTextPosition> textPosition{};  // the five number fields
    std::optional<int> unitButton{};                  // RB1 … RB9: index into kUnitButtons
    std::optional<Control> labels{};                  // the field a label names
    std::optional<Control> unitOf{};                  // the result a unit label qualifies
    bool checked = false;
    bool visible = true;
    // An alert: hidden at start, and announced to a screen reader the moment
    // it is shown (the warning for an input of 1000 or more).
    bool alert = false;
};

// The whole description, indexed by Control.
extern const std::array<ControlDescription, kControlCount> kControls;

inline const ControlDescription& Describe(Control control) { return kControls[int(control)]; }

// The control that shows a SavedTexts position: MaskEdit1 … MaskEdit3, Edit1, Edit2.
Control FieldAt(SavedTextPosition position);

// The radio button of unit button `button` (0 for RB1 … 8 for RB9).
Control UnitButtonControl(int button);

// The name a screen reader says for a control, in the current language: its
// own accessible name; for a label, that of the field it names (the leader
// dots are for the eye); for a radio button, its caption and its panel's name
// ("kHz, Einheit der Resonanzfrequenz"). Empty for a control that is spoken
// by its caption, which may change (CLabel, LLabel, Button1).
std::u16string AccessibleName(Control control);

// The caption a control shows at start, in the current language (a field's
// text is its initial text). In German a label's is its designed caption; in
// another language its words with the fewest leader dots, which the layout
// fills to the labels' column (form/window_layout.h).
std::u16string InitialCaption(Control control);

// The fewest leader dots a label of another language keeps, so that it still
// reads as a label for the field to its right.
inline constexpr int kMinimumLeaderDots = 3;

// A label's words in the current language, without dots or "!!!".
std::u16string_view LabelWords(Control control);

// A field label of another language at its shortest: its words, a blank and
// the fewest leader dots.
//   ShortestLabel(Control::Label1) in English -> u"Resonant frequency ..."
std::u16string ShortestLabel(Control control);

// Every control that can take the focus, in the order Tab visits them: the
// window's controls by tab order, each panel's buttons in its place by theirs.
// Of a panel's buttons only the checked one is a tab stop at any time.
std::vector<Control> FocusOrder();

}  // namespace quelmar
