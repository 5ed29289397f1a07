// The unit selectors, the key filter and the range guard on the real window.
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include <bit>

#include "app/tquelmar.h"
#include "calc/calc_state.h"
#include "input/range_guard.h"
#include "platform/event_pump.h"
#include "tests/support/counting_pump.h"
#include "tests/window_fixture.h"
#include "widgets/input_field.h"

using namespace quelmar;
using quelmar::testing::CountingPump;
using quelmar::testing::SavedTextsShown;
using quelmar::testing::WindowFixture;
using namespace std::chrono_literals;

namespace {

// Drives the real window with simulated mouse and key events and checks the field texts, the
// factors in the shared CalcState and the error reports. A typed character meets the key filter
// first; the text that results then goes to the range guard, which also judges pasted and assigned
// text. Text that is no number is reported and stays, while a value of 1000 or more is refused:
// Label6 appears, events are dispatched, the thread pauses, and saved texts return. Each test
// builds its own WindowFixture, and init removes the pause, which the last test sets again.
constexpr double kUntouched = -1.5;

// Finds the factor by the object name of the group that holds a button. It returns a reference so
// that a test can also plant a value there before acting.
double& FactorOf(const QString& group)
{
    if (group == u"Panel1")
        return CalcState.Freq1Factor;
    if (group == u"Panel2")
        return CalcState.Freq2Factor;
    // Any other group name ends up here, so a misspelt one would silently test the capacitance
    // factor.
    return CalcState.CapFactor;
}

// Clicks near the left edge, where the indicator is drawn. A radio button reacts only within its
// indicator and label, which the centre of a wide button may miss.
void ClickIndicator(QRadioButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// Types into a field as the user does after entering it by keyboard.
void TypeInto(QLineEdit* field, const QString& keys)
{
    field->setFocus(Qt::TabFocusReason);
    // The first key then replaces the old text instead of adding to it.
    field->selectAll();
    // Each character travels only as the event's text, with an unknown key code, so this checks
    // that the filter judges the text and not the key.
    for (QChar key : keys)
        QTest::sendKeyEvent(QTest::KeyAction::Click, field, Qt::Key_unknown, key, Qt::NoModifier);
}

// A snapshot of the inputs, results and unit labels. The defaulted comparison covers all members,
// so one check shows that nothing else changed.
struct Texts {
    QString mask1, mask2, mask3, edit1, edit2, cLabel, lLabel;
    bool operator==(const Texts&) const = default;
};

// The order must follow the declaration of Texts; all members are strings, so a swapped pair would
// still compile.
Texts TextsOf(const TQuelmar& w)
{
    return {w.MaskEdit1->text(), w.MaskEdit2->text(), w.MaskEdit3->text(), w.Edit1->text(),
            w.Edit2->text(),     w.CLabel->text(),    w.LLabel->text()};
}

}  // namespace

class TestInputHandling : public QObject {
    Q_OBJECT

private slots:
    // Runs before each row. Without it every refusal would hold the test up for the full pause.
    void init() { SetWarningPauseForTesting(0ms); }

    // UNIT SELECTORS

    void unitButtonStoresItsFactor_data()
    {
        QTest::addColumn<QString>("button");
        // Factors are compared by their bits, since QCOMPARE on doubles allows a small relative
        // difference.
        QTest::addColumn<quint64>("bits");
        QTest::newRow("RB1 Hz") << "RB1" << quint64(0x3FF0000000000000);
        QTest::newRow("RB3 MHz") << "RB3" << quint64(0x412E848000000000);
        QTest::newRow("RB4 Hz") << "RB4" << quint64(0x3FF0000000000000);
        QTest::newRow("RB6 MHz") << "RB6" << quint64(0x412E848000000000);
        QTest::newRow("RB8 nF") << "RB8" << quint64(0x3E112E0BE826D695);
        QTest::newRow("RB9 uF") << "RB9" << quint64(0x3EB0C6F7A0B5ED8D);
    }

    void unitButtonStoresItsFactor()
    {
        QFETCH(QString, button);
        QFETCH(quint64, bits);
        WindowFixture f;
        auto* radio = f.window->findChild<QRadioButton*>(button);
        // Choosing a unit must only store its factor; the results and their labels wait for the
        // next calculation.
        const Texts before = TextsOf(*f.window);
        ClickIndicator(radio);
        QVERIFY(radio->isChecked());
        // The button's parent is its group, whose name leads to the factor.
        QCOMPARE(std::bit_cast<quint64>(FactorOf(radio->parentWidget()->objectName())), bits);
        QVERIFY(TextsOf(*f.window) == before);
    }

    // The buttons checked at start store their factor when checked again.
    void checkedAtStartStoreToo_data()
    {
        // clang-format off
        QTest::addColumn<QString>("away");
        // The button has to lose its check first, because a click on a checked radio button runs
        // nothing, as the next test shows.
        QTest::addColumn<QString>("back");
        QTest::addColumn<quint64>("bits");
        QTest::newRow("RB2 kHz") << "RB1" << "RB2" << quint64(0x408F400000000000);
        QTest::newRow("RB5 kHz") << "RB4" << "RB5" << quint64(0x408F400000000000);
        QTest::newRow("RB7 pF") << "RB8" << "RB7" << quint64(0x3D719799812DEA11);
        // clang-format on
    }

    void checkedAtStartStoreToo()
    {
        QFETCH(QString, away);
        QFETCH(QString, back);
        QFETCH(quint64, bits);
        WindowFixture f;
        ClickIndicator(f.window->findChild<QRadioButton*>(away));
        auto* radio = f.window->findChild<QRadioButton*>(back);
        ClickIndicator(radio);
        QCOMPARE(std::bit_cast<quint64>(FactorOf(radio->parentWidget()->objectName())), bits);
    }

    void clickOnCheckedButtonRunsNothing()
    {
        WindowFixture f;
        // No button stores a negative factor, so finding this value afterwards proves that no
        // handler wrote to it.
        CalcState.Freq1Factor = kUntouched;
        ClickIndicator(f.window->RB2);
        QVERIFY(f.window->RB2->isChecked());
        QCOMPARE(CalcState.Freq1Factor, kUntouched);
    }

    void arrowKeysMoveWithinGroupAndWrap_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::addColumn<double>("factor");
        // The arrows treat the group as a ring: Right and Down go from the last button to the
        // first, Left goes the other way.
        QTest::newRow("MHz Right wraps to Hz") << "RB3" << int(Qt::Key_Right) << "RB1" << 1.0;
        QTest::newRow("MHz Down wraps to Hz") << "RB3" << int(Qt::Key_Down) << "RB1" << 1.0;
        QTest::newRow("Hz Left wraps to MHz") << "RB1" << int(Qt::Key_Left) << "RB3" << 1e6;
        QTest::newRow("kHz Up to Hz") << "RB2" << int(Qt::Key_Up) << "RB1" << 1.0;
        QTest::newRow("kHz Right to MHz") << "RB2" << int(Qt::Key_Right) << "RB3" << 1e6;
        QTest::newRow("uF Right wraps to pF") << "RB9" << int(Qt::Key_Right) << "RB7" << 1e-12;
        QTest::newRow("pF Left wraps to uF") << "RB7" << int(Qt::Key_Left) << "RB9" << 1e-6;
    }

    void arrowKeysMoveWithinGroupAndWrap()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        QFETCH(double, factor);
        WindowFixture f;
        // Keyboard focus counts only in an active window, so an inactive one is reported here and
        // not as a puzzling mismatch later.
        QVERIFY(f.active);
        auto* start = f.window->findChild<QRadioButton*>(from);
        auto* target = f.window->findChild<QRadioButton*>(to);
        start->setChecked(true);
        start->setFocus(Qt::TabFocusReason);
        // Must come after setChecked, which may store the start button's own factor. Whatever is
        // found at the end was then written by the key press.
        FactorOf(start->parentWidget()->objectName()) = kUntouched;
        const Texts before = TextsOf(*f.window);
        QTest::keyClick(start, Qt::Key(key));
        // The arrow key has to move the focus along with the check mark.
        QCOMPARE(QApplication::focusWidget(), target);
        QVERIFY(target->isChecked());
        QCOMPARE(FactorOf(target->parentWidget()->objectName()), factor);
        QVERIFY(TextsOf(*f.window) == before);
    }

    // KEY FILTER

    void keyFilter_data()
    {
        // clang-format off
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        // The error reports expected while typing, in order; an empty list means that none may
        // appear.
        QTest::addColumn<QStringList>("reports");
        QTest::newRow("full stop becomes comma") << "1.5" << "1,5" << QStringList();
        QTest::newRow("minus") << "1-" << "1" << QStringList();
        QTest::newRow("plus") << "1+" << "1" << QStringList();
        QTest::newRow("e and E") << "1eE" << "1" << QStringList();
        QTest::newRow("blank") << "1 2" << "12" << QStringList();
        QTest::newRow("letters and signs") << "a1b§ä" << "1" << QStringList();
        // The low bytes of these characters are 0x30 and 0x2E, the codes of "0" and the full stop.
        // A filter that cut characters down to 8 bits would let them in.
        QTest::newRow("U+0130 and U+012E") << QString::fromUtf16(u"7\u0130\u012E") << "7" << QStringList();
        // Unicode classes this character as a digit, so a test for digits in general would accept
        // it.
        QTest::newRow("full-width digit") << QString::fromUtf16(u"8\uFF11") << "8" << QStringList();
        QTest::newRow("control characters") << QString::fromUtf16(u"9\u0001\u0016\u001b\r") << "9" << QStringList();
        // A comma alone gives no report, unlike an empty field.
        QTest::newRow("lone comma") << "," << "," << QStringList();
        // The guard reads the text after every change. "1,2" is still a number, but "1,2," and
        // "1,2,3" are not, hence two reports.
        QTest::newRow("second comma let through")
            << "1,2,3" << "1,2,3" << QStringList{"'1,2,' ist kein gültiger Gleitkommawert.",
                                                 "'1,2,3' ist kein gültiger Gleitkommawert."};
        // clang-format on
    }

    void keyFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QStringList, reports);
        WindowFixture f;
        QVERIFY(f.active);
        TypeInto(f.window->MaskEdit2, typed);
        QCOMPARE(f.window->MaskEdit2->text(), text);
        // The reports are checked along with the text, as a rejected character must not cause one
        // either.
        QCOMPARE(f.takeReports(), reports);
    }

    // The keypad's decimal key arrives as a full stop with the keypad modifier, and must be turned
    // into a comma like the one on the main keyboard.
    void keypadDecimalKeyGivesComma()
    {
        WindowFixture f;
        TypeInto(f.window->MaskEdit1, QStringLiteral("4"));
        QTest::keyClick(f.window->MaskEdit1, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClick(f.window->MaskEdit1, Qt::Key_5, Qt::KeypadModifier);
        QCOMPARE(f.window->MaskEdit1->text(), QStringLiteral("4,5"));
    }

    // Held modifiers do not get a character past the filter: whatever the line
    // edit would insert is judged as typed. Keys with Ctrl or Ctrl+Shift alone
    // are the line edit's shortcuts and insert nothing, with the text X11 gives
    // them ("\x16" for Ctrl+V) or the one QTest gives ("v").
    void modifiedKeys_data()
    {
        // clang-format off
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        const int alt = Qt::AltModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
        // The letter is dropped although Alt is held, so the field keeps its "5".
        QTest::newRow("Alt+C") << int(Qt::Key_C) << alt << "c" << "5";
        QTest::newRow("Alt+Shift+X") << int(Qt::Key_X) << (alt | shift) << "X" << "5";
        QTest::newRow("Meta+E") << int(Qt::Key_E) << int(Qt::MetaModifier) << "e" << "5";
        // Windows delivers AltGr as Ctrl and Alt together. Such a key can produce a character, so
        // it is judged by the filter and not taken for a shortcut.
        QTest::newRow("AltGr as Ctrl+Alt") << int(Qt::Key_At) << (ctrl | alt) << "@" << "5";
        QTest::newRow("Alt+blank") << int(Qt::Key_Space) << alt << " " << "5";
        QTest::newRow("Ctrl+Alt+V") << int(Qt::Key_V) << (ctrl | alt) << QString::fromUtf16(u"\u0016") << "5";
        // The filter works by character, so a digit is accepted with Alt held, and in the next row
        // the full stop still becomes a comma.
        QTest::newRow("Alt+7") << int(Qt::Key_7) << alt << "7" << "57";
        QTest::newRow("Alt+full stop") << int(Qt::Key_Period) << alt << "." << "5,";
        QTest::newRow("Alt+keypad decimal") << int(Qt::Key_Period) << (alt | int(Qt::KeypadModifier)) << "." << "5,";
        // The shortcut pastes the "8" from the clipboard after the "5"; "58" therefore shows that
        // it was not blocked.
        QTest::newRow("Ctrl+V from X11") << int(Qt::Key_V) << ctrl << QString::fromUtf16(u"\u0016") << "58";
        QTest::newRow("Ctrl+V from QTest") << int(Qt::Key_V) << ctrl << "v" << "58";
        QTest::newRow("Ctrl+Shift+A") << int(Qt::Key_A) << (ctrl | shift) << "A" << "5";
        // clang-format on
    }

    void modifiedKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, result);
        WindowFixture f;
        QVERIFY(f.active);
        // What a paste would add.
        QGuiApplication::clipboard()->setText(QStringLiteral("8"));
        InputField* field = f.window->MaskEdit3;
        field->setText(QStringLiteral("5"));
        field->setFocus(Qt::MouseFocusReason);
        // Puts the cursor behind the "5" without selecting it, so that an inserted character would
        // extend the text.
        field->end(false);
        // Passes key and text separately, because the rows need pairs that keyClick would not
        // derive from the key, such as V with a control character.
        QTest::sendKeyEvent(QTest::KeyAction::Click, field, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(field->text(), result);
        QCOMPARE(f.takeReports(), QStringList());
    }

    // Editing keys are no characters: they keep working.
    void editingKeysKeepWorking()
    {
        WindowFixture f;
        QVERIFY(f.active);
        InputField* field = f.window->MaskEdit1;
        field->setFocus(Qt::MouseFocusReason);
        field->end(false);
        QTest::keyClick(field, Qt::Key_Backspace);
        // The initial text is "984,3". A number that ends in its comma is still readable, so the
        // guard stays quiet.
        QCOMPARE(field->text(), QStringLiteral("984,"));
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_Delete);
        QCOMPARE(field->text(), QStringLiteral("84,"));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(field->selectedText(), QStringLiteral("84,"));
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("84,"));
        // Focus given by Tab selects the whole text, so the paste below replaces "919,1" instead
        // of adding to it.
        f.window->MaskEdit2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.window->MaskEdit2, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.window->MaskEdit2->text(), QStringLiteral("84,"));
        // One undo takes the whole paste back.
        QTest::keyClick(f.window->MaskEdit2, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.window->MaskEdit2->text(), QStringLiteral("919,1"));
        QVERIFY(f.takeReports().isEmpty());
    }

    void enterStartsNothing()
    {
        WindowFixture f;
        QVERIFY(f.active);
        TypeInto(f.window->MaskEdit3, QStringLiteral("330"));
        // The fields are cast to their common base so that an input and a result can share one
        // list.
        for (QWidget* field : {static_cast<QWidget*>(f.window->MaskEdit3), static_cast<QWidget*>(f.window->Edit1)}) {
            field->setFocus(Qt::TabFocusReason);
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
        }
        QCOMPARE(f.window->MaskEdit3->text(), QStringLiteral("330"));
        // Still the result from the start although the input has changed, so Enter in a field did
        // not calculate.
        QCOMPARE(f.window->Edit1->text(), QStringLiteral("22,4626924712059"));
        // On the button itself Enter calculates.
        f.window->Button1->setFocus(Qt::TabFocusReason);
        // The input went from 3,3 to 330, a hundredfold, and this result falls to a tenth of what
        // it was.
        QTest::keyClick(f.window->Button1, Qt::Key_Return);
        QCOMPARE(f.window->Edit1->text(), QStringLiteral("2,24626924712059"));
    }

    // Typing and Backspace leave a result unchanged, but selecting and copying it must go on
    // working.
    void resultFieldsTakeNoTyping()
    {
        WindowFixture f;
        QVERIFY(f.active);
        f.window->Edit1->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f.window->Edit1, "12");
        QTest::keyClick(f.window->Edit1, Qt::Key_Backspace);
        QCOMPARE(f.window->Edit1->text(), QStringLiteral("22,4626924712059"));
        QTest::keyClick(f.window->Edit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.window->Edit1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("22,4626924712059"));
    }

    // A paste is no typing: it lands unfiltered, and the guard judges it.
    void pasteLandsUnfiltered_data()
    {
        // clang-format off
        QTest::addColumn<QString>("pasted");
        // An empty string stands for no report and is turned into an empty list before the
        // comparison.
        QTest::addColumn<QString>("report");
        QTest::newRow("abc") << "abc" << "'abc' ist kein gültiger Gleitkommawert.";
        // The minus sign could not be typed, but pasted it is a readable number, and the guard
        // does not refuse large negative values.
        QTest::newRow("-5000 passes") << "-5000" << "";
        // Readable as a number but too large for its type, so the overflow is reported and the
        // field is not restored.
        QTest::newRow("1E400") << "1E400" << "Gleitkommaüberlauf.";
        QTest::newRow("format codes") << "%s%n%1" << "'%s%n%1' ist kein gültiger Gleitkommawert.";
        QTest::newRow("control characters") << QString::fromUtf16(u"1\t2\u0001")
                                            << QString::fromUtf16(u"'1\t2\u0001' ist kein gültiger Gleitkommawert.");
        // The final "x" makes the text unreadable. QLineEdit holds 32767 characters by default, so
        // this row also needs a field with a higher limit, and a report that quotes the text
        // uncut.
        const QString longText = QString(100000, u'7') + u'x';
        QTest::newRow("100 000 characters") << longText << "'" + longText + "' ist kein gültiger Gleitkommawert.";
        // clang-format on
    }

    void pasteLandsUnfiltered()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, report);
        WindowFixture f;
        // Compared again at the end: a paste, readable or not, must leave the texts kept for a
        // refusal as they were.
        const auto savedBefore = SavedTextsShown();
        QGuiApplication::clipboard()->setText(pasted);
        InputField* field = f.window->MaskEdit1;
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), pasted);
        QCOMPARE(f.takeReports(), report.isEmpty() ? QStringList() : QStringList{report});
        QVERIFY(SavedTextsShown() == savedBefore);
        // The range warning belongs to refusals; a report must not bring it up.
        QVERIFY(f.window->Label6->isHidden());
    }

    // SELECTION

    // A double-click takes the whole number, inputs and results alike; a drag
    // still takes a part, a triple-click all of it.
    void mouseSelection_data()
    {
        // clang-format off
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("selected");
        const QString number = QStringLiteral("22,4626924712059");
        for (const char* field : {"MaskEdit1", "MaskEdit3", "Edit1", "Edit2"})
            QTest::addRow("double-click in %s", field) << field << "double" << number;
        QTest::newRow("triple-click") << "Edit1" << "triple" << number;
        // Characters 3 up to 10 of the number, counted from 0: the seven digits that follow the
        // comma.
        QTest::newRow("drag") << "MaskEdit2" << "drag" << "4626924";
        // clang-format on
    }

    void mouseSelection()
    {
        QFETCH(QString, field);
        QFETCH(QString, gesture);
        QFETCH(QString, selected);
        WindowFixture f;
        QVERIFY(f.active);
        auto* edit = f.window->findChild<QLineEdit*>(field);
        edit->setText(QStringLiteral("22,4626924712059"));
        // Scrolls to the start of the text; the positions worked out below are measured from
        // there.
        edit->home(false);
        // Through the window, as the window system delivers them: press,
        // release, press and release make the double-click.
        QWindow* window = f.window->windowHandle();
        // Gives the point just past the first characters of the text, measured in the field's own
        // font and mapped to the window, since the events go to the window and not to the field.
        const auto at = [&](int character) {
            const int x = edit->fontMetrics().horizontalAdvance(edit->text().left(character)) + 4;
            return edit->mapTo(f.window.get(), QPoint(x, edit->height() / 2));
        };
        if (gesture == u"drag") {
            QTest::mousePress(window, Qt::LeftButton, {}, at(3));
            QTest::mouseMove(window, at(10));
            QTest::mouseRelease(window, Qt::LeftButton, {}, at(10));
        } else {
            QTest::mouseDClick(window, Qt::LeftButton, {}, at(9));
            // A further click right after the double-click makes it a triple-click; the whole
            // number must stay selected.
            if (gesture == u"triple")
                QTest::mouseClick(window, Qt::LeftButton, {}, at(9));
        }
        QCOMPARE(edit->selectedText(), selected);
        // The copy confirms that the clipboard gets the same characters as the selection shows.
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), selected);
    }

    // RANGE GUARD

    void rangeGuard_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("999") << "999" << false;
        // The first three nines pass one by one; the fourth makes 9999 and triggers the refusal.
        QTest::newRow("9999") << "9999" << true;
        QTest::newRow("9990") << "9990" << true;
        // The limit itself is refused, so the largest values accepted lie just under 1000.
        QTest::newRow("1000") << "1000" << true;
        QTest::newRow("13 nines after the comma") << "999,9999999999999" << false;
        // Near 1000 binary64 values lie about 1.1e-13 apart. This text is 1e-14 short of 1000 and
        // rounds to it; the row above is 1e-13 short and rounds to the neighbour below.
        QTest::newRow("14 nines round to 1000") << "999,99999999999999" << true;
    }

    void rangeGuard()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        WindowFixture f;
        TypeInto(f.window->MaskEdit2, typed);
        // The refused field comes back with the window's initial text.
        QCOMPARE(f.window->MaskEdit2->text(), refused ? QStringLiteral("919,1") : typed);
        // A refusal is not an error: it leaves no report, and its warning is gone again by now.
        QVERIFY(f.takeReports().isEmpty());
        QVERIFY(f.window->Label6->isHidden());
    }

    void deletingTheCommaIsRefused()
    {
        WindowFixture f;
        InputField* field = f.window->MaskEdit3;
        field->setText(QStringLiteral("100,5"));
        field->setFocus(Qt::MouseFocusReason);
        // Position 4 is right behind the comma, so Backspace joins "100,5" into 1005, which is out
        // of range.
        field->setCursorPosition(4);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QStringLiteral("3,3"));
    }

    // The warning shows while the thread waits; the last Calculate's texts
    // come back into the refused field and both results, nothing else.
    void refusalRestoresTheLastCalculate()
    {
        WindowFixture f;
        TQuelmar& w = *f.window;
        w.MaskEdit3->setText(QStringLiteral("330"));
        // This calculation uses 330, and its texts are the ones the refusal must bring back.
        QTest::mouseClick(w.Button1, Qt::LeftButton);
        // Changed after the calculation and within range, so it must survive the refusal in the
        // other field.
        w.MaskEdit2->setText(QStringLiteral("900"));
        w.Edit2->setText(QStringLiteral("x"));  // as after a Calculate that failed half way
        w.RB3->setChecked(true);
        bool warningShownBeforePause = false;
        // Wraps the pump that runs between showing the warning and the pause, the moment to see
        // whether the label is up. The old pump still has to run, or the events would not be
        // dispatched.
        const EventPump previous = SetEventPump([&] {
            warningShownBeforePause = w.Label6->isVisible();
            previous();
        });
        w.MaskEdit1->setFocus(Qt::MouseFocusReason);
        // With the cursor in front, the "1" turns 984,3 into 1984,3.
        w.MaskEdit1->home(false);
        QTest::keyClick(w.MaskEdit1, Qt::Key_1);
        // The wrapper refers to local variables and must not outlive them.
        SetEventPump(previous);

        QVERIFY(warningShownBeforePause);
        QVERIFY(w.Label6->isHidden());
        // The extra parentheses keep the commas within the braces from splitting the macro's
        // arguments.
        QVERIFY((TextsOf(w) == Texts{"984,3", "900", "330", "2,24626924712059", "11,6392094021808", "nF", "uH"}));
        QVERIFY(w.RB3->isChecked());
        QVERIFY(f.takeReports().isEmpty());
    }

    // Before any Calculate the window's own initial texts come back.
    void refusalRightAfterStart()
    {
        WindowFixture f;
        TQuelmar& w = *f.window;
        const Texts initial = TextsOf(w);
        // A foreign text in a result shows that the refusal restores the results too, not just the
        // edited field.
        w.Edit1->setText(QStringLiteral("y"));
        w.MaskEdit1->setFocus(Qt::MouseFocusReason);
        w.MaskEdit1->home(false);
        QTest::keyClick(w.MaskEdit1, Qt::Key_1);
        QVERIFY(TextsOf(w) == initial);
        QVERIFY(f.takeReports().isEmpty());
    }

    // Keys that reach the field while the warning stands are dropped; keys
    // already queued when the warning goes up are handled before the pause,
    // and a refusal among them waits its own pause.
    void keysAroundThePause_data()
    {
        QTest::addColumn<bool>("beforeDispatch");
        QTest::addColumn<int>("pauses");
        QTest::newRow("typed during the pause") << false << 1;
        // The queued "5" lands in the refused text behind the "1", making 15984,3. That is refused
        // as well, hence a second dispatch and pause within the first.
        QTest::newRow("queued before it") << true << 2;
    }

    void keysAroundThePause()
    {
        QFETCH(bool, beforeDispatch);
        QFETCH(int, pauses);
        WindowFixture f;
        TQuelmar& w = *f.window;
        InputField* field = w.MaskEdit1;
        // The event must come from new, because postEvent takes ownership and the queue deletes
        // it.
        const auto postKey = [field] {
            QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5"));
        };
        int dispatches = 0;
        {
            // The block limits the pump's life, so the count is copied out before it ends and
            // later events run without it.
            CountingPump pump;
            pump.onDispatch = [&] {
                // Acts on the first dispatch alone; otherwise the nested refusal would post
                // another key and go on doing so.
                if (pump.count == 1 && beforeDispatch)
                    postKey();
                pump.previous()();
                // Nothing is dispatched between here and the end of the pause.
                if (pump.count == 1 && !beforeDispatch)
                    postKey();
            };
            field->setFocus(Qt::MouseFocusReason);
            field->home(false);
            QTest::keyClick(field, Qt::Key_1);
            dispatches = pump.count;
        }
        // What is still queued arrives now, as in the event loop after the guard.
        QCoreApplication::processEvents();

        QCOMPARE(dispatches, pauses);
        QCOMPARE(field->text(), QStringLiteral("984,3"));
        QVERIFY(f.takeReports().isEmpty());
        // Typing goes on as usual once the warning is gone.
        QTest::keyClick(field, Qt::Key_7);
        // The restored text leaves the cursor at its end, so the new digit is appended.
        QCOMPARE(field->text(), QStringLiteral("984,37"));
    }

    // An empty text is no number, so it takes the path of an unreadable one: a report, no refusal,
    // and the old results stay.
    void emptiedFieldIsReportedNotRestored()
    {
        WindowFixture f;
        InputField* field = f.window->MaskEdit1;
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QCOMPARE(field->text(), QString());
        QCOMPARE(f.takeReports(), QStringList{QStringLiteral("'' ist kein gültiger Gleitkommawert.")});
        QCOMPARE(f.window->Edit1->text(), QStringLiteral("22,4626924712059"));
    }

    // The one test with the real pause.
    void realPauseLastsTwoSeconds()
    {
        // Overrides the zero that init has just set; the next row's init would clear it again.
        SetWarningPauseForTesting(kWarningPause);
        WindowFixture f;
        QElapsedTimer clock;
        clock.start();
        // Assigning the text triggers the guard as typing does, and setText returns only after the
        // pause, so the clock covers all of it.
        f.window->MaskEdit3->setText(QStringLiteral("1000"));
        QVERIFY(clock.elapsed() >= 2000);
        QCOMPARE(f.window->MaskEdit3->text(), QStringLiteral("3,3"));
    }
};

QUELMAR_WIDGET_TEST_MAIN(TestInputHandling)
#include "test_input_handling.moc"
