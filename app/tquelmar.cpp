#include "app/tquelmar.h"

#include <array>
#include <tuple>
#include <utility>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "calc/calc_state.h"
#include "widgets/accessibility.h"
#include "widgets/application.h"
#include "widgets/input_field.h"
#include "widgets/label_caption.h"
#include "widgets/number_field.h"
#include "widgets/radio_group.h"
#include "widgets/readable_colour.h"

namespace quelmar {

namespace {

constexpr QSize kClientSize{468, 397};
constexpr int kWindowFontPixels = 11;
constexpr int kWarningFontPixels = 16;
constexpr QColor kResultColour{0, 0, 128};
constexpr QColor kWarningColour{255, 0, 0};

QFont WindowFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(kWindowFontPixels);
    return font;
}

QFont WarningFont()
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(kWarningFontPixels);
    font.setBold(true);
    // Its text is fixed and Latin: no other face need stand in for a missing
    // glyph, and looking them up at start-up cost some 4 M instructions.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

template <typename Control>
Control* Place(Control* control, const char* name, const QRect& geometry)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

// Labels size themselves to their text.
template <typename Label = QLabel>
Label* MakeLabel(QWidget* parent, const char* name, QPoint at, const QString& text)
{
    auto* label = new Label(parent);
    label->setObjectName(QLatin1String(name));
    label->move(at);
    SetCaption(label, text);
    return label;
}

template <typename Field>
Field* MakeField(QWidget* parent, const char* name, const QRect& geometry, const QString& text,
                 const QString& accessibleName)
{
    auto* field = Place(new Field(parent), name, geometry);
    field->setText(text);
    field->setAccessibleName(accessibleName);
    return field;
}

// Read-only, borderless and in the window's colour (applyColours): the number
// reads as text on the window, yet can be selected and copied.
QLineEdit* MakeResult(QWidget* parent, const char* name, const QRect& geometry, const QString& text,
                      const QString& accessibleName)
{
    auto* field = MakeField<NumberField>(parent, name, geometry, text, accessibleName);
    field->setReadOnly(true);
    field->setFrame(false);
    // Level with the labels beside it, which start at the top.
    field->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return field;
}

QWidget* MakePanel(QWidget* parent, const char* name, const QRect& geometry, const QString& accessibleName)
{
    auto* panel = Place(new QWidget(parent), name, geometry);
    panel->setAccessibleName(accessibleName);
    return panel;
}

QRadioButton* MakeRadio(QWidget* panel, const char* name, const QRect& geometry, const QString& text, bool checked)
{
    auto* button = Place(new QRadioButton(text, panel), name, geometry);
    button->setChecked(checked);
    // Tab lands on the button, never on its panel: the button says which quantity it sets.
    button->setAccessibleName(QStringLiteral("%1, %2").arg(text, panel->accessibleName()));
    return button;
}

}  // namespace

TQuelmar::TQuelmar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Quelmar"));
    setWindowTitle(QStringLiteral("Quelmar"));
    setFont(WindowFont());
    resize(kClientSize);
    createControls();
    applyColours();
    arrangeTabOrder();
    // The description is complete before any handler is attached.
    bindEvents();
    MaskEdit1->setFocus(Qt::OtherFocusReason);
    MaskEdit1->selectAll();
}

void TQuelmar::createControls()
{
    const auto initial = InitialTexts();
    Label1 = MakeLabel(this, "Label1", {32, 51}, QStringLiteral("Resonanzfrequenz ..............."));
    Label2 = MakeLabel(this, "Label2", {32, 107}, QStringLiteral("Resonanzfrequenz (mit ext. C) ."));
    Label3 = MakeLabel(this, "Label3", {32, 163}, QStringLiteral("Externe Kapazität ................"));
    Label4 = MakeLabel(this, "Label4", {32, 219}, QStringLiteral("Eigenkapazität ..................."));
    Label5 = MakeLabel(this, "Label5", {32, 275}, QStringLiteral("Induktivität ......................."));
    Label6 =
        MakeLabel<WarningLabel>(this, "Label6", {120, 16}, QStringLiteral("!!!  Wert muss kleiner 1000 sein  !!!"));
    Label6->setAccessibleName(QStringLiteral("Wert muss kleiner 1000 sein"));
    Label6->setFont(WarningFont());
    SetCaption(Label6, Label6->text());
    Label6->hide();
    CLabel = MakeLabel(this, "CLabel", {305, 219}, QStringLiteral("pF"));
    LLabel = MakeLabel(this, "LLabel", {305, 275}, QStringLiteral("mH"));

    MaskEdit1 = MakeField<InputField>(this, "MaskEdit1", {186, 48, 103, 21}, initial[kSavedFreq1],
                                      QStringLiteral("Resonanzfrequenz"));
    MaskEdit2 = MakeField<InputField>(this, "MaskEdit2", {186, 104, 103, 21}, initial[kSavedFreq2],
                                      QStringLiteral("Resonanzfrequenz mit externer Kapazität"));
    MaskEdit3 = MakeField<InputField>(this, "MaskEdit3", {186, 160, 103, 21}, initial[kSavedCapacitance],
                                      QStringLiteral("Externe Kapazität"));
    Edit1 = MakeResult(this, "Edit1", {187, 221, 102, 21}, initial[kSavedSelfCap], QStringLiteral("Eigenkapazität"));
    Edit2 = MakeResult(this, "Edit2", {188, 275, 103, 21}, initial[kSavedInductance], QStringLiteral("Induktivität"));
    // A screen reader speaks a field's label for the field: the label's
    // leader dots are for the eye, so it is spoken with the field's name.
    for (auto [label, field] : {std::pair<QLabel*, QLineEdit*>{Label1, MaskEdit1},
                                {Label2, MaskEdit2},
                                {Label3, MaskEdit3},
                                {Label4, Edit1},
                                {Label5, Edit2}}) {
        label->setBuddy(field);
        label->setAccessibleName(field->accessibleName());
    }
    SetUnitCaption(CLabel, Edit1, CLabel->text());
    SetUnitCaption(LLabel, Edit2, LLabel->text());

    Panel1 = MakePanel(this, "Panel1", {295, 41, 137, 33}, QStringLiteral("Einheit der Resonanzfrequenz"));
    RB1 = MakeRadio(Panel1, "RB1", {8, 8, 33, 17}, QStringLiteral("Hz"), false);
    RB2 = MakeRadio(Panel1, "RB2", {56, 8, 34, 17}, QStringLiteral("kHz"), true);
    RB3 = MakeRadio(Panel1, "RB3", {96, 8, 41, 17}, QStringLiteral("MHz"), false);
    Panel2 = MakePanel(this, "Panel2", {295, 97, 137, 33},
                       QStringLiteral("Einheit der Resonanzfrequenz mit externer Kapazität"));
    RB4 = MakeRadio(Panel2, "RB4", {8, 8, 33, 17}, QStringLiteral("Hz"), false);
    RB5 = MakeRadio(Panel2, "RB5", {56, 8, 34, 17}, QStringLiteral("kHz"), true);
    RB6 = MakeRadio(Panel2, "RB6", {96, 8, 41, 17}, QStringLiteral("MHz"), false);
    Panel3 = MakePanel(this, "Panel3", {295, 154, 137, 32}, QStringLiteral("Einheit der externen Kapazität"));
    RB7 = MakeRadio(Panel3, "RB7", {10, 8, 31, 17}, QStringLiteral("pF"), true);
    RB8 = MakeRadio(Panel3, "RB8", {55, 8, 34, 17}, QStringLiteral("nF"), false);
    RB9 = MakeRadio(Panel3, "RB9", {95, 8, 34, 17}, QStringLiteral("uF"), false);
    new RadioGroup({RB1, RB2, RB3}, this);
    new RadioGroup({RB4, RB5, RB6}, this);
    new RadioGroup({RB7, RB8, RB9}, this);

    Button1 = Place(new QPushButton(QStringLiteral("Calculate"), this), "Button1", {186, 328, 103, 25});
    // Enter and Space on the focused button calculate; there is no default button.
    Button1->setAutoDefault(true);
}

// Navy results and the red warning are the window's colours on a light
// desktop; on a dark one they would be all but unreadable (navy on #323232 is
// 1.3:1), so they take a readable colour of the same hue there.
void TQuelmar::applyColours()
{
    const QPalette& palette = this->palette();
    const QColor result = ColourOn(kResultColour, palette);
    for (QLabel* label : {Label4, Label5, CLabel, LLabel})
        SetColour(label, QPalette::WindowText, result);
    for (QLineEdit* field : {Edit1, Edit2}) {
        SetColour(field, QPalette::Base, palette.color(QPalette::Window));
        SetColour(field, QPalette::Text, result);
    }
    SetColour(Label6, QPalette::WindowText, ColourOn(kWarningColour, palette));
    coloursApplied_ = true;
}

// The desktop may switch between a light and a dark theme while the program runs.
void TQuelmar::changeEvent(QEvent* event)
{
    const bool paletteChanged =
        event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange;
    if (paletteChanged && coloursApplied_)
        applyColours();
    QWidget::changeEvent(event);
}

// Unchecked radio buttons are no tab stops (RadioGroup), so Tab passes them.
void TQuelmar::arrangeTabOrder()
{
    QWidget* const order[] = {MaskEdit1, MaskEdit2, MaskEdit3, Edit1, Edit2, RB1, RB2,    RB3,
                              RB4,       RB5,       RB6,       RB7,   RB8,   RB9, Button1};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void TQuelmar::bindEvents()
{
    using Change = void (TQuelmar::*)(QObject*);
    using KeyPress = void (TQuelmar::*)(QObject*, QChar&);
    const std::array<std::tuple<InputField*, Change, KeyPress>, 3> fields{{
        {MaskEdit1, &TQuelmar::MaskEdit1Change, &TQuelmar::MaskEdit1KeyPress},
        {MaskEdit2, &TQuelmar::MaskEdit2Change, &TQuelmar::MaskEdit2KeyPress},
        {MaskEdit3, &TQuelmar::MaskEdit3Change, &TQuelmar::MaskEdit3KeyPress},
    }};
    for (auto [field, change, keyPress] : fields) {
        connect(field, &QLineEdit::textChanged, this,
                [this, field, change] { Guarded([&] { (this->*change)(field); }); });
        field->setKeyPressHook(
            [this, field, keyPress](QChar& key) { Guarded([&] { (this->*keyPress)(field, key); }); });
    }

    using Click = void (TQuelmar::*)(QObject*);
    const std::array<Click, kUnitButtons.size()> unitClicks{
        &TQuelmar::RB1Click, &TQuelmar::RB2Click, &TQuelmar::RB3Click, &TQuelmar::RB4Click, &TQuelmar::RB5Click,
        &TQuelmar::RB6Click, &TQuelmar::RB7Click, &TQuelmar::RB8Click, &TQuelmar::RB9Click};
    // A unit's handler runs once each time its button becomes checked,
    // by mouse, arrow key or code; a click on the checked button runs nothing.
    for (std::size_t i = 0; i < unitClicks.size(); ++i) {
        QRadioButton* const button = unitButtons()[i];
        const Click click = unitClicks[i];
        connect(button, &QRadioButton::toggled, this, [this, button, click](bool checked) {
            if (checked)
                Guarded([&] { (this->*click)(button); });
        });
    }

    connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(Button1); }); });
}

}  // namespace quelmar
