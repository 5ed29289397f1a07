// The Calculate command on the real window: inputs and units in, results,
// unit texts and remembered texts out, or the failure with nothing changed;
// what the window's events do during it.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include "app/tquelmar.h"
#include "calc/calc_state.h"
#include "input/range_guard.h"
#include "platform/decimal_mark.h"
#include "tests/support/counting_pump.h"
#include "tests/window_fixture.h"
#include "widgets/input_field.h"

using namespace quelmar;
using quelmar::testing::CountingPump;
using quelmar::testing::SavedTextsShown;
using quelmar::testing::WindowFixture;

namespace {

struct Shown {
    QString edit1, cLabel, edit2, lLabel;
    std::array<QString, 5> saved;
    bool operator==(const Shown&) const = default;
};

Shown WhatIsShown(const TQuelmar& w)
{
    return {w.Edit1->text(), w.CLabel->text(), w.Edit2->text(), w.LLabel->text(), SavedTextsShown()};
}

void Check(TQuelmar& w, const QString& buttonName) { w.findChild<QRadioButton*>(buttonName)->setChecked(true); }

void PostClick(QWidget* target, QPoint at)
{
    const QPointF local(at), global(target->mapToGlobal(at));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

}  // namespace

class TestCalculate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetWarningPauseForTesting(std::chrono::milliseconds(0)); }

    void calculate_data()
    {
        QTest::addColumn<QString>("f1");
        QTest::addColumn<QString>("unit1");
        QTest::addColumn<QString>("f2");
        QTest::addColumn<QString>("unit2");
        QTest::addColumn<QString>("cx");
        QTest::addColumn<QString>("capUnit");
        QTest::addColumn<QString>("edit1");
        QTest::addColumn<QString>("cLabel");
        QTest::addColumn<QString>("edit2");
        QTest::addColumn<QString>("lLabel");
        QTest::addColumn<QString>("failure");
        auto row = [](const char* name, const char* f1, const char* u1, const char* f2, const char* u2, const char* cx,
                      const char* cu, const char* e1, const char* cl, const char* e2, const char* ll,
                      const char* failure = "") {
            QTest::newRow(name) << f1 << u1 << f2 << u2 << cx << cu << e1 << cl << e2 << ll
                                << QString::fromUtf8(failure);
        };
        // The whole table runs in the core's tests, for every window. Here the
        // rows that show what the window adds: a unit label that changes and
        // fits its text, unit labels left empty, a failure's report.
        // clang-format off
        row("Cx 330 pF", "984,3", "RB2", "919,1", "RB5", "330", "RB7",
            "2,24626924712059", "nF", "11,6392094021808", "uH");
        row("Cx 0,0001 pF", "984,3", "RB2", "919,1", "RB5", "0,0001", "RB7",
            "680,687650642602", "", "38,4093910271965", "H");
        row("0,001 0,0005 Hz", "0,001", "RB1", "0,0005", "RB4", "1", "RB7",
            "333,333333333333", "fF", "75990887,7317533", "");
        // clang-format on
        // Failures change nothing on the screen.
        row("equal", "984,3", "RB2", "984,3", "RB5", "3,3", "RB7", "22,4626924712059", "pF", "1,16392094021808", "mH",
            "Gleitkommadivision durch Null.");
        row("f1 empty", "", "RB2", "919,1", "RB5", "3,3", "RB7", "22,4626924712059", "pF", "1,16392094021808", "mH",
            "'' ist kein gültiger Gleitkommawert.");
    }

    void calculate()
    {
        QFETCH(QString, f1);
        QFETCH(QString, unit1);
        QFETCH(QString, f2);
        QFETCH(QString, unit2);
        QFETCH(QString, cx);
        QFETCH(QString, capUnit);
        QFETCH(QString, edit1);
        QFETCH(QString, cLabel);
        QFETCH(QString, edit2);
        QFETCH(QString, lLabel);
        QFETCH(QString, failure);
        WindowFixture f;
        TQuelmar& w = *f.window;
        w.MaskEdit1->setText(f1);
        w.MaskEdit2->setText(f2);
        w.MaskEdit3->setText(cx);
        Check(w, unit1);
        Check(w, unit2);
        Check(w, capUnit);
        f.takeReports();  // an empty input is reported as soon as it is set
        const auto savedBefore = SavedTextsShown();

        QTest::mouseClick(w.Button1, Qt::LeftButton);

        QCOMPARE(f.takeReports(), failure.isEmpty() ? QStringList() : QStringList{failure});
        const auto expectedSaved = failure.isEmpty() ? std::array<QString, 5>{f1, f2, cx, edit1, edit2} : savedBefore;
        QCOMPARE(WhatIsShown(w), (Shown{edit1, cLabel, edit2, lLabel, expectedSaved}));
        QCOMPARE(w.MaskEdit1->text(), f1);
        // The unit label keeps its left edge and fits its new text.
        QCOMPARE(w.CLabel->pos(), QPoint(305, 219));
        QCOMPARE(w.CLabel->width(), w.CLabel->sizeHint().width());
    }

    void calculatingTwiceGivesTheSame()
    {
        WindowFixture f;
        QTest::mouseClick(f.window->Button1, Qt::LeftButton);
        const Shown first = WhatIsShown(*f.window);
        QTest::mouseClick(f.window->Button1, Qt::LeftButton);
        QVERIFY(WhatIsShown(*f.window) == first);
        QCOMPARE(CalcState.CapSteps, 4);
        QCOMPARE(CalcState.IndSteps, 5);
        QVERIFY(f.takeReports().isEmpty());
    }

    // The inductance overflows after the self-capacitance is shown: that
    // stays, the inductance keeps its previous text.
    void inductanceOverflowLeavesCapacitanceShown()
    {
        WindowFixture f;
        TQuelmar& w = *f.window;
        w.MaskEdit1->setText(QStringLiteral("0,") + QString(149, u'0') + u'1');
        w.MaskEdit2->setText(QStringLiteral("0,") + QString(150, u'0') + u'5');
        w.MaskEdit3->setText(QStringLiteral("0,00000000001"));
        w.RB1->setChecked(true);
        w.RB4->setChecked(true);
        const auto savedBefore = SavedTextsShown();
        QTest::mouseClick(w.Button1, Qt::LeftButton);
        QCOMPARE(f.takeReports(), QStringList{QStringLiteral("Gleitkommaüberlauf.")});
        QCOMPARE(w.Edit1->text(), QStringLiteral("3,33333333333333"));
        QCOMPARE(w.CLabel->text(), QString());  // 1e-24 F has no unit text
        QCOMPARE(w.Edit2->text(), QStringLiteral("1,16392094021808"));
        QCOMPARE(w.LLabel->text(), QStringLiteral("mH"));
        QVERIFY(SavedTextsShown() == savedBefore);
    }

    // Swapped frequencies: 106 dispatches, then the overflow. What waits in
    // the queue is handled inside them; a further Calculate does nothing.
    void dispatchDuringScaling()
    {
        WindowFixture f;
        TQuelmar& w = *f.window;
        w.MaskEdit1->setText(QStringLiteral("919,1"));
        w.MaskEdit2->setText(QStringLiteral("984,3"));
        w.MaskEdit3->setFocus(Qt::TabFocusReason);
        w.MaskEdit3->end(false);
        // Counts the dispatches while still dispatching for real.
        CountingPump pump;
        pump.onDispatch = [&pump] { pump.previous()(); };
        PostClick(w.RB3, {6, w.RB3->height() / 2});
        QCoreApplication::postEvent(w.MaskEdit3,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5")));
        PostClick(w.Button1, w.Button1->rect().center());

        w.Button1->click();

        QCOMPARE(pump.count, 106);
        QCOMPARE(f.takeReports(), QStringList{QStringLiteral("Gleitkommaüberlauf.")});
        QVERIFY(w.RB3->isChecked());
        QCOMPARE(CalcState.Freq1Factor, 1000000.0);  // stored by the unit click inside
        QCOMPARE(w.MaskEdit3->text(), QStringLiteral("3,35"));
        QCOMPARE(w.Edit1->text(), QStringLiteral("22,4626924712059"));
    }

    // Closing the window inside the dispatch lets the command finish; the
    // loop then ends with 0.
    void closingDuringScaling()
    {
        WindowFixture f;
        TQuelmar& w = *f.window;
        w.MaskEdit3->setText(QStringLiteral("330"));
        QTimer::singleShot(0, &w, [&w] {
            QMetaObject::invokeMethod(&w, &QWidget::close, Qt::QueuedConnection);
            w.Button1->click();
        });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.Edit1->text(), QStringLiteral("2,24626924712059"));
        QCOMPARE(w.Edit2->text(), QStringLiteral("11,6392094021808"));
        QCOMPARE(SavedTextsShown()[kSavedCapacitance], QStringLiteral("330"));
    }

    // Under a locale whose decimal mark is the point, every number text uses
    // it: the window's own texts, what the keys make, the results, and what a
    // refused input brings back.
    void pointAsDecimalMark()
    {
        LoadDecimalMark(u".");
        const auto restoreComma = qScopeGuard([] { LoadDecimalMark(u","); });
        WindowFixture f;
        TQuelmar& w = *f.window;
        QCOMPARE(w.MaskEdit1->text(), QStringLiteral("984.3"));
        QCOMPARE(w.Edit1->text(), QStringLiteral("22.4626924712059"));
        QCOMPARE(w.Edit2->text(), QStringLiteral("1.16392094021808"));

        w.MaskEdit3->setFocus();
        w.MaskEdit3->selectAll();
        QTest::keyClicks(w.MaskEdit3, QStringLiteral("3,5"));
        QCOMPARE(w.MaskEdit3->text(), QStringLiteral("3.5"));
        w.MaskEdit3->selectAll();
        QTest::keyClicks(w.MaskEdit3, QStringLiteral("330.0"));
        QCOMPARE(w.MaskEdit3->text(), QStringLiteral("330.0"));
        QTest::mouseClick(w.Button1, Qt::LeftButton);
        QCOMPARE(w.Edit1->text(), QStringLiteral("2.24626924712059"));
        QCOMPARE(w.Edit2->text(), QStringLiteral("11.6392094021808"));

        w.MaskEdit3->setText(QStringLiteral("1000"));
        QCOMPARE(w.MaskEdit3->text(), QStringLiteral("330.0"));
        QCOMPARE(w.Edit1->text(), QStringLiteral("2.24626924712059"));
    }

    // Before any Calculate a refused input brings back the texts the window
    // started with, in the mark it showed them.
    void refusalBeforeCalculateRestoresInitialTexts()
    {
        LoadDecimalMark(u".");
        const auto restoreComma = qScopeGuard([] { LoadDecimalMark(u","); });
        WindowFixture f;
        TQuelmar& w = *f.window;
        w.MaskEdit1->setText(QStringLiteral("1984.3"));
        QCOMPARE(w.MaskEdit1->text(), QStringLiteral("984.3"));
        QCOMPARE(w.Edit1->text(), QStringLiteral("22.4626924712059"));
        QCOMPARE(w.Edit2->text(), QStringLiteral("1.16392094021808"));
    }
};

QUELMAR_WIDGET_TEST_MAIN(TestCalculate)
#include "test_calculate.moc"
