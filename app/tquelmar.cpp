#include "app/tquelmar.h"

#include <array>
#include <optional>
#include <tuple>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/sweep_input.h"
#include "calc/calc_state.h"
#include "widgets/accessibility.h"
#include "widgets/application.h"
#include "widgets/control_font.h"
#include "widgets/input_field.h"
#include "widgets/label_caption.h"
#include "widgets/number_field.h"
#include "widgets/qt_text.h"
#include "widgets/radio_group.h"
#include "widgets/readable_colour.h"

namespace quelmar {

namespace {

void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QRect RectOf(const Rect& r) { return QRect(r.left, r.top, r.width, r.height); }

// Labels size themselves to their text from the place the layout gives; the
// warning is announced when shown.
QLabel* MakeLabel(const ControlDescription& d, const Rect& bounds, QWidget* parent)
{
    QLabel* label = d.alert ? new WarningLabel(parent) : new QLabel(parent);
    label->move(bounds.left, bounds.top);
    return label;
}

// Read-only, borderless and in the window's colour (applyColours): the number
// reads as text on the window, yet can be selected and copied.
QLineEdit* MakeResult(QWidget* parent)
{
    auto* field = new NumberField(parent);
    field->setReadOnly(true);
    field->setFrame(false);
    // Level with the labels beside it, which start at the top.
    field->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return field;
}

QPushButton* MakeButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    // Enter and Space on the focused button calculate; there is no default button.
    button->setAutoDefault(true);
    return button;
}

template <typename Control>
Control* As(QWidget* widget)
{
    return static_cast<Control*>(widget);
}

}  // namespace

TQuelmar::TQuelmar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QLatin1String(kMainWindow.name));
    setWindowTitle(ToQString(kMainWindow.caption));
    setFont(FontOf(kWindowFont));
    const WindowLayout layout = LayOutWindow(ControlFontMeasure());
    resize(layout.clientWidth, layout.clientHeight);
    createControls(layout);
    applyColours();
    arrangeTabOrder();
    // The window shows its initial texts; a refused input before the first
    // Calculate brings these back.
    RememberInitialTexts();
    // The description is complete before any handler is attached.
    bindEvents();
    InstallSweepInput(this);
    MaskEdit1->setFocus(Qt::OtherFocusReason);
    MaskEdit1->selectAll();
}

void TQuelmar::createControls(const WindowLayout& layout)
{
    // Panels come before their buttons in the description.
    for (const ControlDescription& description : kControls)
        controls_[int(description.id)] = createControl(description, layout[description.id]);
    nameControls();

    for (const ControlDescription& d : kControls) {
        if (d.labels)
            As<QLabel>(control(d.id))->setBuddy(control(*d.labels));
        if (d.unitOf)
            SetUnitCaption(As<QLabel>(control(d.id)), control(*d.unitOf), ToQString(layout[d.id].caption));
    }
    for (QWidget* panel : {Panel1, Panel2, Panel3}) {
        std::array<QRadioButton*, kUnitsPerGroup> buttons{};
        int n = 0;
        for (const ControlDescription& d : kControls) {
            if (d.panel && control(*d.panel) == panel)
                buttons[n++] = As<QRadioButton>(control(d.id));
        }
        new RadioGroup(buttons, this);
    }
}

QWidget* TQuelmar::createControl(const ControlDescription& d, const ControlPlacement& placement)
{
    QWidget* const parent = d.panel ? control(*d.panel) : this;
    const QString caption = ToQString(placement.caption);
    QWidget* widget = nullptr;
    switch (d.kind) {
    case ControlKind::Label: widget = MakeLabel(d, placement.bounds, parent); break;
    case ControlKind::InputField: widget = new InputField(parent); break;
    case ControlKind::ResultField: widget = MakeResult(parent); break;
    case ControlKind::Panel: widget = new QWidget(parent); break;
    case ControlKind::RadioButton: widget = new QRadioButton(parent); break;
    case ControlKind::PushButton: widget = MakeButton(parent); break;
    }
    widget->setObjectName(QLatin1String(d.name));
    if (d.font != &kWindowFont)
        widget->setFont(ControlFont(*d.font, caption));
    if (d.kind != ControlKind::Label)
        widget->setGeometry(RectOf(placement.bounds));
    // Controls without a name of their own are spoken by their caption, which may change.
    if (const std::u16string name = AccessibleName(d.id); !name.empty())
        widget->setAccessibleName(ToQString(name));

    if (auto* label = qobject_cast<QLabel*>(widget)) {
        SetCaption(label, caption);
    } else if (auto* field = qobject_cast<QLineEdit*>(widget))
        field->setText(caption);
    else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        radio->setText(caption);
        radio->setChecked(d.checked);
    } else if (auto* button = qobject_cast<QPushButton*>(widget))
        button->setText(caption);
    if (!d.visible)
        widget->hide();
    return widget;
}

void TQuelmar::nameControls()
{
    MaskEdit1 = As<InputField>(control(Control::MaskEdit1));
    MaskEdit2 = As<InputField>(control(Control::MaskEdit2));
    MaskEdit3 = As<InputField>(control(Control::MaskEdit3));
    Edit1 = As<QLineEdit>(control(Control::Edit1));
    Edit2 = As<QLineEdit>(control(Control::Edit2));
    Label1 = As<QLabel>(control(Control::Label1));
    Label2 = As<QLabel>(control(Control::Label2));
    Label3 = As<QLabel>(control(Control::Label3));
    Label4 = As<QLabel>(control(Control::Label4));
    Label5 = As<QLabel>(control(Control::Label5));
    Panel1 = control(Control::Panel1);
    RB1 = As<QRadioButton>(control(Control::RB1));
    RB2 = As<QRadioButton>(control(Control::RB2));
    RB3 = As<QRadioButton>(control(Control::RB3));
    Panel2 = control(Control::Panel2);
    RB4 = As<QRadioButton>(control(Control::RB4));
    RB5 = As<QRadioButton>(control(Control::RB5));
    RB6 = As<QRadioButton>(control(Control::RB6));
    Panel3 = control(Control::Panel3);
    RB7 = As<QRadioButton>(control(Control::RB7));
    RB8 = As<QRadioButton>(control(Control::RB8));
    RB9 = As<QRadioButton>(control(Control::RB9));
    Button1 = As<QPushButton>(control(Control::Button1));
    Label6 = As<QLabel>(control(Control::Label6));
    CLabel = As<QLabel>(control(Control::CLabel));
    LLabel = As<QLabel>(control(Control::LLabel));
}

QLineEdit* TQuelmar::field(SavedTextPosition position) const { return As<QLineEdit>(control(FieldAt(position))); }

QRadioButton* TQuelmar::unitButton(int button) const { return As<QRadioButton>(control(UnitButtonControl(button))); }

// Navy results and the red warning are the window's colours on a light
// desktop; on a dark one they would be all but unreadable (navy on #323232 is
// 1.3:1), so they take a readable colour of the same hue there.
void TQuelmar::applyColours()
{
    const QPalette& palette = this->palette();
    for (const ControlDescription& d : kControls) {
        const std::optional<Rgb> fixed = FixedColour(d.font->colour);
        if (!fixed)
            continue;
        const QColor colour = ColourOn(*fixed, palette);
        QWidget* const widget = control(d.id);
        if (d.kind == ControlKind::ResultField) {
            SetColour(widget, QPalette::Base, palette.color(QPalette::Window));
            SetColour(widget, QPalette::Text, colour);
        } else {
            SetColour(widget, QPalette::WindowText, colour);
        }
    }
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
    const std::vector<Control> order = FocusOrder();
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        setTabOrder(control(order[i]), control(order[i + 1]));
}

void TQuelmar::bindEvents()
{
    using Change = void (TQuelmar::*)(QObject*);
    using KeyPress = void (TQuelmar::*)(QObject*, char16_t&);
    const std::array<std::tuple<InputField*, Change, KeyPress>, 3> fields{{
        {MaskEdit1, &TQuelmar::MaskEdit1Change, &TQuelmar::MaskEdit1KeyPress},
        {MaskEdit2, &TQuelmar::MaskEdit2Change, &TQuelmar::MaskEdit2KeyPress},
        {MaskEdit3, &TQuelmar::MaskEdit3Change, &TQuelmar::MaskEdit3KeyPress},
    }};
    for (auto [field, change, keyPress] : fields) {
        connect(field, &QLineEdit::textChanged, this,
                [this, field, change] { Guarded([&] { (this->*change)(field); }); });
        field->setKeyPressHook(
            [this, field, keyPress](char16_t& key) { Guarded([&] { (this->*keyPress)(field, key); }); });
    }

    using Click = void (TQuelmar::*)(QObject*);
    const std::array<Click, kUnitButtons.size()> unitClicks{
        &TQuelmar::RB1Click, &TQuelmar::RB2Click, &TQuelmar::RB3Click, &TQuelmar::RB4Click, &TQuelmar::RB5Click,
        &TQuelmar::RB6Click, &TQuelmar::RB7Click, &TQuelmar::RB8Click, &TQuelmar::RB9Click};
    // A unit's handler runs once each time its button becomes checked,
    // by mouse, arrow key or code; a click on the checked button runs nothing.
    for (std::size_t i = 0; i < unitClicks.size(); ++i) {
        QRadioButton* const button = unitButton(int(i));
        const Click click = unitClicks[i];
        connect(button, &QRadioButton::toggled, this, [this, button, click](bool checked) {
            if (checked)
                Guarded([&] { (this->*click)(button); });
        });
    }

    connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(Button1); }); });
}

}  // namespace quelmar
