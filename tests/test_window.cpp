// The main window as the user meets it: its description, focus and tab
// cycle, and the application shell around it (title, failure report, end).
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <limits>
#include <new>
#include <utility>

#include "app/tquelmar.h"
#include "platform/decimal_mark.h"
#include "platform/event_pump.h"
#include "platform/extended.h"
#include "platform/failures.h"
#include "tests/window_fixture.h"
#include "text/failure_text.h"
#include "text/language.h"
#include "widgets/accessibility.h"
#include "widgets/application.h"
#include "widgets/input_field.h"
#include "widgets/qt_text.h"
#include "widgets/readable_colour.h"

using namespace quelmar;
using quelmar::testing::SetActiveWindow;
using quelmar::testing::WindowFixture;

namespace {

// An object whose every event fails, as an unguarded handler would.
class ThrowingObject : public QObject {
public:
    explicit ThrowingObject(std::function<void()> fail) : fail_(std::move(fail)) {}
    // When fail_ throws, the return below is not reached. A true from sendEvent in
    // everyFailureIsReported() therefore comes from the application object, not from here.
    bool event(QEvent*) override
    {
        fail_();
        return false;
    }

private:
    std::function<void()> fail_;
};

// In the table of description() black also means "no colour of its own": such rows skip the colour
// check.
constexpr QColor kBlack{0, 0, 0};
constexpr QColor kNavy{0, 0, 128};
constexpr QColor kRed{255, 0, 0};

// Sends each key to the widget that holds the focus at that moment and notes where the focus went.
// The starting widget appears only if the cycle returns to it. Some widget must have the focus at
// the start, which the callers ensure by checking f.active first.
QStringList FocusCycle(Qt::Key key, Qt::KeyboardModifiers modifiers, int presses)
{
    QStringList names;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        names << QApplication::focusWidget()->objectName();
    }
    return names;
}

// The palette role a control draws its text with: line edits use Text, labels and buttons
// WindowText. Asking for the wrong role would give a colour that is not on the screen.
QColor ShownTextColour(const QWidget* control)
{
    const auto role = qobject_cast<const QLineEdit*>(control) ? QPalette::Text : QPalette::WindowText;
    return control->palette().color(role);
}

}  // namespace

// Each test builds a fresh window through WindowFixture, so changes to fields and buttons do not
// carry over. Failures normally go to a sink that takeReports() empties. Tests of the real box
// remove that sink, start a timer that will inspect and close the box, and only then raise the
// failure, because the call blocks until the box is gone. Palette, sink and decimal mark belong to
// the whole process, so a test that changes one puts it back.
class TestWindow : public QObject {
    Q_OBJECT

private slots:
    // Fixed controls: exact place and size. Labels size themselves, so their
    // width and height are the text's (checked in labelsStayClearOfNeighbours).
    void description_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fontFamily");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("colour");
        const QString win = QStringLiteral("Quelmar");
        const QString tahoma = QStringLiteral("Tahoma");
        // Fills in what the rows share: Tahoma, 11 pixels, not bold. The name serves both as the
        // row's tag and as the object name to look up. Label6 differs in font, size and weight and
        // is therefore written out in full.
        auto row = [&](const char* name, const QString& parent, QRect geometry, const QString& text,
                       QColor colour = kBlack) {
            QTest::newRow(name) << QString::fromLatin1(name) << parent << geometry << text << tahoma << 11
                                << false << colour;
        };
        // Labels: a width and height of -1 means "sized to the text".
        row("Label1", win, {32, 51, -1, -1}, "Resonanzfrequenz ...............");
        row("Label2", win, {32, 107, -1, -1}, "Resonanzfrequenz (mit ext. C) .");
        row("Label3", win, {32, 163, -1, -1}, "Externe Kapazität ................");
        row("Label4", win, {32, 219, -1, -1}, "Eigenkapazität ...................", kNavy);
        row("Label5", win, {32, 275, -1, -1}, "Induktivität .......................", kNavy);
        QTest::newRow("Label6") << "Label6" << win << QRect(120, 16, -1, -1)
                                << "!!!  Wert muss kleiner 1000 sein  !!!" << "Times New Roman" << 16 << true
                                << kRed;
        row("CLabel", win, {305, 219, -1, -1}, "pF", kNavy);
        row("LLabel", win, {305, 275, -1, -1}, "mH", kNavy);
        row("MaskEdit1", win, {186, 48, 103, 21}, "984,3");
        row("MaskEdit2", win, {186, 104, 103, 21}, "919,1");
        row("MaskEdit3", win, {186, 160, 103, 21}, "3,3");
        // The results shown at the start belong to the default inputs. (984.3 / 919.1) squared is
        // about 1.14691, and 3.3 / 0.14691 gives 22.46 pF; with 984.3 kHz that makes 1.164 mH.
        // Change a default input and both results must change with it.
        row("Edit1", win, {187, 221, 102, 21}, "22,4626924712059", kNavy);
        row("Edit2", win, {188, 275, 103, 21}, "1,16392094021808", kNavy);
        row("Panel1", win, {295, 41, 137, 33}, "");
        // Positions are relative to the parent. RB1 at (8, 8) in Panel1 at (295, 41) stands at
        // (303, 49) in the window.
        row("RB1", "Panel1", {8, 8, 33, 17}, "Hz");
        row("RB2", "Panel1", {56, 8, 34, 17}, "kHz");
        row("RB3", "Panel1", {96, 8, 41, 17}, "MHz");
        row("Panel2", win, {295, 97, 137, 33}, "");
        row("RB4", "Panel2", {8, 8, 33, 17}, "Hz");
        row("RB5", "Panel2", {56, 8, 34, 17}, "kHz");
        row("RB6", "Panel2", {96, 8, 41, 17}, "MHz");
        row("Panel3", win, {295, 154, 137, 32}, "");
        row("RB7", "Panel3", {10, 8, 31, 17}, "pF");
        row("RB8", "Panel3", {55, 8, 34, 17}, "nF");
        row("RB9", "Panel3", {95, 8, 34, 17}, "uF");
        row("Button1", win, {186, 328, 103, 25}, "Calculate");
        // clang-format on
    }

    void description()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(QString, fontFamily);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(QColor, colour);
        WindowFixture f;
        auto* control = f.window->findChild<QWidget*>(name);
        QVERIFY(control);
        // Checked before the position, which means nothing without the right parent.
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->pos(), geometry.topLeft());
        if (geometry.width() >= 0)
            QCOMPARE(control->size(), geometry.size());
        // Stays null for the panels, which have no text. A null QString compares equal to the
        // empty text of their rows.
        QString shown;
        if (auto* label = qobject_cast<QLabel*>(control))
            shown = label->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            shown = edit->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            shown = button->text();
        QCOMPARE(shown, text);
        // family() returns the name asked for, not the font found, so the row passes on a system
        // without Tahoma.
        QCOMPARE(control->font().family(), fontFamily);
        QCOMPARE(control->font().pixelSize(), pixelSize);
        QCOMPARE(control->font().bold(), bold);
        if (colour != kBlack)
            QCOMPARE(ShownTextColour(control), colour);
    }

    void windowAndFlags()
    {
        WindowFixture f;
        TQuelmar& w = *f.window;
        QCOMPARE(w.windowTitle(), QStringLiteral("Quelmar"));
        QCOMPARE(w.objectName(), QStringLiteral("Quelmar"));
        QCOMPARE(w.size(), QSize(468, 397));
        // isHidden() asks for the label's own flag. !isVisible() would also be true if merely the
        // window were not shown.
        QVERIFY(w.Label6->isHidden());
        for (QLineEdit* result : {w.Edit1, w.Edit2}) {
            QVERIFY(result->isReadOnly());
            QVERIFY(!result->hasFrame());
            // With no frame and the window's own colour behind the text, the results do not look
            // like fields to type in.
            QCOMPARE(result->palette().color(QPalette::Base), w.palette().color(QPalette::Window));
        }
        for (QLineEdit* input : {w.MaskEdit1, w.MaskEdit2, w.MaskEdit3}) {
            QVERIFY(!input->isReadOnly());
            QVERIFY(input->hasFrame());
            // A plain QLineEdit stops at 32767 characters. The limit is lifted so that a longer
            // pasted text is not cut off silently.
            QCOMPARE(input->maxLength(), std::numeric_limits<int>::max());
        }
        // The units at the start: kHz, kHz and pF. The loop goes through all nine buttons, so an
        // extra checked one fails as well.
        const QList<QRadioButton*> checked = {w.RB2, w.RB5, w.RB7};
        for (QRadioButton* button : {w.RB1, w.RB2, w.RB3, w.RB4, w.RB5, w.RB6, w.RB7, w.RB8, w.RB9})
            QCOMPARE(button->isChecked(), checked.contains(button));
        QVERIFY(!w.Button1->isDefault());
        for (QWidget* passive : {static_cast<QWidget*>(w.Label1), static_cast<QWidget*>(w.Panel1),
                                 static_cast<QWidget*>(w.Panel2), static_cast<QWidget*>(w.Panel3)})
            QCOMPARE(passive->focusPolicy(), Qt::NoFocus);
    }

    void focusAtStart()
    {
        WindowFixture f;
        QVERIFY(f.active);
        QCOMPARE(QApplication::focusWidget(), f.window->MaskEdit1);
        // The whole text is selected, so the first key typed replaces the default value.
        QCOMPARE(f.window->MaskEdit1->selectedText(), QStringLiteral("984,3"));
    }

    void tabCycle()
    {
        WindowFixture f;
        QVERIFY(f.active);
        // Nine stops for nine presses. Each group of radio buttons counts as one stop, at its
        // checked button, and the field the cycle starts from comes last.
        const QStringList forward = {"MaskEdit2", "MaskEdit3", "Edit1",   "Edit2",    "RB2",
                                     "RB5",       "RB7",       "Button1", "MaskEdit1"};
        QCOMPARE(FocusCycle(Qt::Key_Tab, Qt::NoModifier, 9), forward);
        QStringList backward = forward;
        // Reversed, the list begins with MaskEdit1, which is where the focus already is. Moving
        // that entry to the end gives the order in which Shift+Tab arrives: Button1, RB7, and so
        // on back to MaskEdit1.
        std::reverse(backward.begin(), backward.end());
        backward.removeFirst();
        backward << "MaskEdit1";
        QCOMPARE(FocusCycle(Qt::Key_Backtab, Qt::ShiftModifier, 9), backward);
    }

    // Tab enters each group at its checked button, whichever that is.
    void tabEntersGroupAtCheckedButton()
    {
        WindowFixture f;
        QVERIFY(f.active);
        f.window->RB3->setChecked(true);
        f.window->RB9->setChecked(true);
        // Edit2 is the last stop before the groups, so the next four presses enter each of them
        // and then reach Button1. RB5 was not touched and stands for a group left at its default.
        f.window->Edit2->setFocus(Qt::TabFocusReason);
        QCOMPARE(FocusCycle(Qt::Key_Tab, Qt::NoModifier, 4), QStringList({"RB3", "RB5", "RB9", "Button1"}));
        // Keyboard entry selects the whole field; a mouse click does not.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(f.window->MaskEdit1->selectedText(), QStringLiteral("984,3"));
    }

    void resizingKeepsControlsInPlace_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("larger") << QSize(1000, 800);
        // Less than the 468 x 397 the window starts with, so this row also shows that no minimum
        // size holds the window open.
        QTest::newRow("smaller") << QSize(200, 150);
    }

    void resizingKeepsControlsInPlace()
    {
        QFETCH(QSize, size);
        WindowFixture f;
        QHash<QWidget*, QRect> before;
        // The search goes down into the panels, so the radio buttons are compared too, each
        // relative to its own panel.
        for (QWidget* control : f.window->findChildren<QWidget*>())
            before.insert(control, control->geometry());
        f.window->resize(size);
        QCoreApplication::processEvents();
        QCOMPARE(f.window->size(), size);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(it.key()->geometry(), it.value());
    }

    // No caption is cut off and no label reaches into its neighbour.
    void labelsStayClearOfNeighbours()
    {
        WindowFixture f;
        TQuelmar& w = *f.window;
        const QList<std::pair<QWidget*, QWidget*>> neighbours = {
            {w.Label1, w.MaskEdit1}, {w.Label2, w.MaskEdit2}, {w.Label3, w.MaskEdit3},
            {w.Label4, w.Edit1},     {w.Label5, w.Edit2},
        };
        // right() is the last column inside the label, x + width - 1. Label1 starts at 32 and its
        // field at 186, so the label may be at most 154 pixels wide.
        for (auto [label, right] : neighbours)
            QVERIFY2(label->geometry().right() < right->geometry().left(), qPrintable(label->objectName()));
        for (QLabel* label : w.findChildren<QLabel*>()) {
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
            QVERIFY2(w.rect().contains(label->geometry()), qPrintable(label->objectName()));
        }
        // A radio caption must fit beside its indicator, within its own width.
        for (QRadioButton* button : w.findChildren<QRadioButton*>()) {
            const int needed = button->sizeHint().width() - 5;  // the focus frame may overhang
            QVERIFY2(button->width() >= needed, qPrintable(button->objectName()));
        }
    }

    void accessibleNamesTellFieldsApart()
    {
        WindowFixture f;
        QStringList names;
        for (QLineEdit* field : f.window->findChildren<QLineEdit*>()) {
            QVERIFY(!field->accessibleName().isEmpty());
            names << field->accessibleName();
        }
        names.removeDuplicates();
        // Three inputs and two results. Two fields sharing a name would leave fewer than five
        // after duplicates are removed.
        QCOMPARE(names.size(), 5);
    }

    // The real box, once: caption, icon, one OK button, modal; afterwards the
    // window takes input again.
    void failureBox()
    {
        WindowFixture f;
        QVERIFY(f.active);
        f.expectModal = true;
        // An empty sink lets ReportFailure open the real box. The call returns the fixture's sink,
        // which has to be put back afterwards.
        const FailureSink collecting = SetFailureSink({});
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        bool modal = false;
        // Scheduled before the failure is raised, since the box runs its own event loop and
        // Guarded() returns only when it closes. The values are copied out and checked later,
        // because a failing QCOMPARE would merely leave the lambda. If no box is found, they keep
        // their defaults and the checks fail.
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->buttons().size();
            // value(0) gives a null pointer for an empty list, where at(0) would stop the program.
            modal = box->isModal() && box->standardButton(box->buttons().value(0)) == QMessageBox::Ok;
            QTest::keyClick(box, Qt::Key_Enter);
        });
        Guarded([] { throw EZeroDivide(); });
        SetFailureSink(collecting);
        QCOMPARE(caption, Application::title());
        QCOMPARE(text, QStringLiteral("Gleitkommadivision durch Null."));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, 1);
        QVERIFY(modal);
        // Activation comes back through the event loop, so the check is repeated until it holds or
        // the time runs out.
        QTRY_VERIFY(f.window->isActiveWindow());
        // Focus by Tab selects the old text, so the 7 replaces 3,3 instead of being added to it.
        f.window->MaskEdit3->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f.window->MaskEdit3, "7");
        QCOMPARE(f.window->MaskEdit3->text(), QStringLiteral("7"));
    }

    // COLOURS

    // On any dark window the fixed colours become readable and keep their hue.
    void fixedColoursOnDarkWindows_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("colour");
        // Each number is read as 0xRRGGBB; QColor ignores the missing alpha part and makes the
        // colour opaque.
        for (const QColor window : {0x323232, 0x353535, 0x1e1e1e, 0x000000, 0x202050, 0x5a2020}) {
            const QByteArray name = window.name().toLatin1();
            QTest::newRow("navy on " + name) << window << kNavy;
            QTest::newRow("red on " + name) << window << kRed;
        }
    }

    void fixedColoursOnDarkWindows()
    {
        QFETCH(QColor, window);
        QFETCH(QColor, colour);
        // A palette built from one colour uses it for the window and derives the other roles from
        // it, much as a desktop theme would supply them.
        const QColor shown = ColourOn(ToRgb(colour), QPalette(window));
        QVERIFY2(ContrastRatio(shown, window) >= 4.5, qPrintable(shown.name()));
        // Contrast alone could be had with plain white. Equal hue and saturation show that only
        // the lightness was changed.
        QCOMPARE(shown.hslHue(), colour.hslHue());
        QCOMPARE(shown.hslSaturation(), colour.hslSaturation());
    }

    // What the user sees, by the rendered pixels: navy and red on a light
    // window; readable colours of the same hue on a dark one, also when the
    // desktop switches while the program runs.
    void renderedColours_data()
    {
        QTest::addColumn<QColor>("atStart");
        QTest::addColumn<QColor>("switchedTo");
        const QColor light(0xef, 0xef, 0xef), dark(0x32, 0x32, 0x32);
        // An invalid colour in the second column means that the palette is not switched.
        QTest::newRow("light") << light << QColor();
        QTest::newRow("dark") << dark << QColor();
        QTest::newRow("light, then dark") << light << dark;
        QTest::newRow("dark, then light") << dark << light;
    }

    void renderedColours()
    {
        QFETCH(QColor, atStart);
        QFETCH(QColor, switchedTo);
        const QPalette previous = QApplication::palette();
        // Runs on an early return from a failed check as well. Being declared before the fixture,
        // it acts only after the window has been destroyed.
        const auto restore = qScopeGuard([&] { QApplication::setPalette(previous); });
        QApplication::setPalette(QPalette(atStart));
        WindowFixture f;
        if (switchedTo.isValid())
            QApplication::setPalette(QPalette(switchedTo));
        // The palette reaches the window through the event loop.
        QCoreApplication::processEvents();
        const QColor window = switchedTo.isValid() ? switchedTo : atStart;
        const bool dark = window.lightness() < 128;
        // The warning is hidden at the start, and grab() does not paint hidden children.
        f.window->Label6->show();
        // Without antialiasing every ink pixel has the text's own colour.
        for (QWidget* control : f.window->findChildren<QWidget*>()) {
            QFont font = control->font();
            font.setStyleStrategy(QFont::NoAntialias);
            control->setFont(font);
        }
        const QImage image = f.window->grab().toImage();
        // A point outside the controls. It proves that the new palette has arrived before the text
        // colours are judged against it.
        QCOMPARE(image.pixelColor(2, 2), window);

        // Direct children of the window, so their geometry can be used as coordinates in its image
        // without mapping.
        const std::pair<QWidget*, QColor> controls[] = {
            {f.window->Label4, kNavy}, {f.window->CLabel, kNavy}, {f.window->Edit1, kNavy},
            {f.window->Edit2, kNavy},  {f.window->Label6, kRed},
        };
        for (const auto& [control, colour] : controls) {
            // The ink pixel that stands out most.
            const QRect area = control->geometry();
            // Starts as the background, whose contrast to itself is 1. If a control paints
            // nothing, ink keeps that value and the checks below fail.
            QColor ink = window;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (ContrastRatio(image.pixelColor(x, y), window) > ContrastRatio(ink, window))
                        ink = image.pixelColor(x, y);
            const QByteArray where = control->objectName().toLatin1() + " " + ink.name().toLatin1();
            // On a light window the fixed colour must appear exactly. On a dark one the shade
            // depends on the window, so only its contrast and, within 2 degrees, its hue are
            // fixed.
            if (dark) {
                QVERIFY2(ContrastRatio(ink, window) >= 4.5, where);
                QVERIFY2(std::abs(ink.hslHue() - colour.hslHue()) <= 2, where);
            } else {
                QVERIFY2(ink == colour, where);
            }
        }
    }

    // Under a dark palette, what Qt paints keeps its contrast to the window in
    // its most covered pixel, antialiased as on a desktop: 4.5:1 for the
    // results with every unit they can show and for the warning, 3:1 for the
    // circles of unchecked radio buttons.
    void paintedContrastOnDarkWindows_data()
    {
        QTest::addColumn<QColor>("window");
        // Qt's derived dark palette, Adwaita-dark, Breeze Dark, and extremes.
        for (const QColor window : {0x323232, 0x353535, 0x2a2e32, 0x1e1e1e, 0x000000, 0x202050, 0x5a2020})
            QTest::newRow(window.name().toLatin1()) << window;
    }

    void paintedContrastOnDarkWindows()
    {
        QFETCH(QColor, window);
        const QPalette previous = QApplication::palette();
        const auto restore = qScopeGuard([&] { QApplication::setPalette(previous); });
        QApplication::setPalette(QPalette(window));
        WindowFixture f;
        QCoreApplication::processEvents();
        TQuelmar& w = *f.window;
        w.Label6->show();
        // Paints the control by itself and returns the highest contrast found in area, which is in
        // the control's own coordinates. 1 is the lowest ratio possible, so an empty area yields
        // 1.
        const auto strongest = [&](QWidget* control, QRect area) {
            const QImage image = control->grab().toImage();
            double best = 1;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    best = std::max(best, ContrastRatio(image.pixelColor(x, y), window));
            return best;
        };
        // Shortfalls are collected rather than checked one by one, so that a single run names all
        // controls and captions that are too faint.
        QStringList shortfalls;
        const auto expect = [&](QWidget* control, const QString& shown, QRect area, double minimum) {
            if (const double contrast = strongest(control, area); contrast < minimum)
                shortfalls
                    << QStringLiteral("%1 showing %2: %3:1").arg(control->objectName(), shown).arg(contrast, 0, 'f', 2);
        };
        for (QWidget* control :
             {static_cast<QWidget*>(w.Label4), static_cast<QWidget*>(w.Label5), static_cast<QWidget*>(w.Edit1),
              static_cast<QWidget*>(w.Edit2), static_cast<QWidget*>(w.Label6)})
            expect(control, QStringLiteral("its text"), control->rect(), kMinimumContrast);
        for (const char* unit : {"mF", "uF", "nF", "pF", "fF"}) {
            // The label sizes itself to its text, so its rectangle is read after the caption is
            // set. Each unit is measured because thin letters cover their pixels less than broad
            // ones do.
            SetUnitCaption(w.CLabel, w.Edit1, QLatin1String(unit));
            expect(w.CLabel, QLatin1String(unit), w.CLabel->rect(), kMinimumContrast);
        }
        for (const char* unit : {"MH", "kH", "H", "mH", "uH", "nH", "pH", "fH"}) {
            SetUnitCaption(w.LLabel, w.Edit2, QLatin1String(unit));
            expect(w.LLabel, QLatin1String(unit), w.LLabel->rect(), kMinimumContrast);
        }
        for (int index = 0; index < int(kUnitButtons.size()); ++index) {
            QRadioButton* button = w.unitButton(index);
            // Only the empty circles are measured; a checked button also paints its mark, which
            // could hide a faint outline.
            if (button->isChecked())
                continue;
            // The indicator, left in the button and centred in its height.
            const int size = button->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button);
            // Centred by whole pixels: an indicator of 13 in a button 17 high would start at y =
            // 2.
            const QRect indicator(0, (button->height() - size) / 2, size, size);
            expect(button, QStringLiteral("its circle"), indicator, kMinimumControlContrast);
        }
        QVERIFY2(shortfalls.isEmpty(), qPrintable(shortfalls.join(QStringLiteral("; "))));
    }

    // Whatever its length, the box fits the screen with its OK button in
    // reach and shows the whole text, selectable. Short ones stay message boxes.
    void failureBoxFitsTheScreen_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("messageBox");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("40 characters") << QString(40, u'7') + u'x' << true;
        // Together with the row above this brackets the change of box: 41 pasted characters still
        // give a message box, 301 give the scrolling text area.
        QTest::newRow("300 characters") << QString(300, u'7') + u'x' << false;
        QTest::newRow("200 000 characters") << QString(200000, u'7') + u'x' << false;
        // Only 800 characters, but 400 lines: this row strains the height of the box, not its
        // width.
        QTest::newRow("400 lines") << QString(QStringLiteral("7\n")).repeated(400) << false;
    }

    void failureBoxFitsTheScreen()
    {
        QFETCH(QString, pasted);
        QFETCH(bool, messageBox);
        WindowFixture f;
        QVERIFY(f.active);
        f.expectModal = true;
        const FailureSink collecting = SetFailureSink({});
        // Worked out separately from the box, in the same language, so that a text shortened or
        // altered for display is noticed.
        const QString message = ToQString(ReportText(EConvertError(ToU16String(pasted)), CurrentLanguage()));
        bool seen = false, isMessageBox = false, selectable = false;
        QString shown;
        QRect frame, button;
        QTimer::singleShot(50, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box)
                return;
            seen = true;
            frame = box->frameGeometry();
            // The rectangle is set only if there is exactly one push button. Otherwise it stays
            // empty and the check below fails. Global coordinates are needed for the comparison
            // with the screen.
            const auto buttons = box->findChildren<QPushButton*>();
            if (buttons.size() == 1)
                button = QRect(buttons[0]->mapToGlobal(QPoint(0, 0)), buttons[0]->size());
            // This pointer hides the expected value of the same name inside the branch. The outer
            // one is used again in the last comparison.
            if (auto* messageBox = qobject_cast<QMessageBox*>(box)) {
                isMessageBox = true;
                shown = messageBox->text();
                // The name Qt itself gives to the text label of a message box. If the label is not
                // found, selectable stays false and the test fails.
                auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                selectable = label && (label->textInteractionFlags() & Qt::TextSelectableByMouse);
            } else if (auto* area = box->findChild<QPlainTextEdit*>()) {
                shown = area->toPlainText();
                selectable = area->textInteractionFlags() & Qt::TextSelectableByMouse;
            }
            QTest::keyClick(box, Qt::Key_Enter);
        });
        ReportFailure(EConvertError(ToU16String(pasted)));
        SetFailureSink(collecting);
        QVERIFY(seen);
        // The part of the screen left free by panels and docks; a box below a taskbar would not
        // have its button in reach.
        const QRect screen = f.window->screen()->availableGeometry();
        QVERIFY2(screen.contains(frame),
                 qPrintable(QStringLiteral("box %1 x %2").arg(frame.width()).arg(frame.height())));
        QVERIFY(!button.isEmpty());
        QVERIFY(screen.contains(button));
        QCOMPARE(shown, message);
        QVERIFY(selectable);
        QCOMPARE(isMessageBox, messageBox);
        QTRY_VERIFY(f.window->isActiveWindow());
    }

    // Both boxes belong to the main window, which a window system needs to keep
    // them above it: also when no window is active, as under Wayland between
    // two boxes. Activating the window while its box is open (a click into it
    // under sway) brings the box back on top with the focus.
    void failureBoxStaysAboveItsWindow_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("activeAtFailure");
        QTest::newRow("message box") << QString() << true;
        QTest::newRow("message box, no active window") << QString() << false;
        QTest::newRow("long message") << QString(300, u'7') << true;
        QTest::newRow("long message, no active window") << QString(300, u'7') << false;
    }

    void failureBoxStaysAboveItsWindow()
    {
        QFETCH(QString, pasted);
        QFETCH(bool, activeAtFailure);
        WindowFixture f;
        QVERIFY(f.active);
        f.expectModal = true;
        const FailureSink collecting = SetFailureSink({});
        if (!activeAtFailure)
            SetActiveWindow(nullptr);
        // Turns null when the box is destroyed, so it can be asked after ReportFailure has
        // returned. A plain pointer would then point to freed memory.
        QPointer<QWidget> box;
        bool ownedByWindow = false, backOnTop = false;
        QTimer::singleShot(50, [&] {
            box = QApplication::activeModalWidget();
            if (!box)
                return;
            // Two different links: parentWidget() is Qt's own, while the transient parent is what
            // the window system is told and stacks windows by.
            ownedByWindow = box->parentWidget() == f.window.get() &&
                            box->windowHandle()->transientParent() == f.window->windowHandle();
            SetActiveWindow(f.window.get());
            // Activation changes arrive as events, so the state is read 100 ms later, still within
            // the loop of the open box. Enter then closes the box and lets ReportFailure return.
            QTimer::singleShot(100, [&] {
                backOnTop = box && box->isVisible() && QApplication::activeWindow() == box;
                if (box)
                    QTest::keyClick(box, Qt::Key_Enter);
            });
        });
        ReportFailure(EConvertError(ToU16String(pasted)));
        SetFailureSink(collecting);
        QVERIFY(ownedByWindow);
        QVERIFY(backOnTop);
        // The box must be destroyed, not just hidden, or each failure would leave one behind as a
        // child of the window.
        QVERIFY(!box);
        QTRY_VERIFY(f.window->isActiveWindow());
    }

    // Whatever a handler throws, or an event that reaches the application
    // object, is reported with its message and the program goes on.
    void everyFailureIsReported_data()
    {
        // A code for what fail throws in the test below: 0 the program's own failure, 1
        // std::bad_alloc, any other number an int, which no handler for std::exception would
        // catch.
        QTest::addColumn<int>("thrown");
        QTest::addColumn<bool>("throughEventLoop");
        QTest::addColumn<QString>("report");
        const QString zeroDivide = QStringLiteral("Gleitkommadivision durch Null.");
        const QString memory = QStringLiteral("Zu wenig Arbeitsspeicher.");
        const QString unexpected = QStringLiteral("Unerwarteter Fehler.");
        QTest::newRow("program's failure, handler") << 0 << false << zeroDivide;
        QTest::newRow("out of memory, handler") << 1 << false << memory;
        QTest::newRow("anything else, handler") << 2 << false << unexpected;
        QTest::newRow("program's failure, event") << 0 << true << zeroDivide;
        QTest::newRow("out of memory, event") << 1 << true << memory;
        QTest::newRow("anything else, event") << 2 << true << unexpected;
    }

    void everyFailureIsReported()
    {
        QFETCH(int, thrown);
        QFETCH(bool, throughEventLoop);
        QFETCH(QString, report);
        WindowFixture f;
        const auto fail = [thrown] {
            if (thrown == 0)
                throw EZeroDivide();
            if (thrown == 1)
                throw std::bad_alloc();
            throw 7;
        };
        if (throughEventLoop) {
            // There is no Guarded() on this path: sendEvent passes through the application object,
            // which has to catch the failure itself. It must also return true, so the event counts
            // as handled.
            ThrowingObject target(fail);
            QEvent event(QEvent::User);
            QVERIFY(QCoreApplication::sendEvent(&target, &event));
        } else {
            Guarded(fail);
        }
        QCOMPARE(f.takeReports(), QStringList{report});
    }

    // A failure in a handler run by a nested dispatch ends only that handler.
    void nestedFailureEndsOnlyInnerHandler()
    {
        WindowFixture f;
        bool outerFinished = false;
        bool innerContinued = false;
        // The outer handler waits in an event loop of its own, and the zero timer fires during
        // that wait. The inner handler thus runs on top of the outer one, and its failure must
        // stop at the inner Guarded().
        Guarded([&] {
            QTimer::singleShot(0, [&] {
                Guarded([&] {
                    // The product, 1e616, fits the extended range, but a double ends near 1.8e308.
                    // The store therefore raises the overflow, and the line after it is not
                    // reached.
                    StoreToDouble(Mul(1e308, 1e308));
                    innerContinued = true;
                });
            });
            QTest::qWait(20);
            DispatchPendingEvents();
            outerFinished = true;
        });
        QVERIFY(outerFinished);
        QVERIFY(!innerContinued);
        QCOMPARE(f.takeReports(), QStringList{QStringLiteral("Gleitkommaüberlauf.")});
    }

    // The application's pump is the real dispatch of pending events.
    void eventPumpDispatches()
    {
        bool ran = false;
        // Queued explicitly, because a direct call on the same thread would run at once and prove
        // nothing about the pump.
        QMetaObject::invokeMethod(
            qApp, [&] { ran = true; }, Qt::QueuedConnection);
        DispatchPendingEvents();
        QVERIFY(ran);
    }

    // The application follows a change of the regional settings.
    void localeChangeReloadsDecimalMark()
    {
        // A mark that no regional setting uses. If it is gone after the event, the settings have
        // been read again.
        LoadDecimalMark(u"#");
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        QVERIFY(DecimalMark() != u'#');
        // The mark read from the environment may be a point, while the other tests expect the
        // comma.
        LoadDecimalMark(u",");
    }

    void closingEndsTheLoopWithZero()
    {
        WindowFixture f;
        // The close request waits until exec() runs. Closing the last window ends the loop; if it
        // did not, exec() would not return and the test would hang.
        QTimer::singleShot(0, f.window.get(), &QWidget::close);
        QCOMPARE(QApplication::exec(), 0);
    }
};

QUELMAR_WIDGET_TEST_MAIN(TestWindow)
#include "test_window.moc"
