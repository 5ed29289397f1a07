// A frequency from a sweep file into the f1 and f2 fields, in the real window:
// dropped on a field or chosen after Ctrl+O, in German and in English; a
// refused file is reported and leaves the window as it was.
#include <QAccessible>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <chrono>
#include <cmath>
#include <string>

#include "app/sweep_input.h"
#include "input/range_guard.h"
#include "tests/core/sweep_model.h"
#include "tests/window_fixture.h"
#include "widgets/accessibility.h"
#include "widgets/input_field.h"

using namespace quelmar;
using namespace quelmar::testing;
using namespace std::chrono_literals;

namespace {

// 1.5 µH with 2 pF of its own: 91.888 MHz alone, 56.446 MHz with the window's default 3.3 pF across it.
constexpr CoilModel kCoil{1.5e-6, 2e-12, 0.0, 0.0};
// The 5.3 pF are the coil's own 2 pF plus the 3.3 pF in parallel. Change one model or the window's
// default and the other values must follow.
constexpr CoilModel kCoilWithCx{1.5e-6, 5.3e-12, 0.0, 0.0};

// Returns the full path, or an empty string if the file cannot be opened. The length is passed
// explicitly, so NUL bytes in the text are written too. The file goes when dir is destroyed, so
// dir must outlive its use.
QString Write(const QTemporaryDir& dir, const QString& name, const std::string& text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(text.data(), qint64(text.size()));
    return path;
}

// The resonance falls between two points of the sweep. With both ends included the step is 1.8 f0
// / 200 = 0.009 f0, so point 88 lies at 0.992 f0 and point 89 at 1.001 f0. Picking the nearest
// point would miss the expected digits.
std::string Sweep(const CoilModel& coil)
{
    const double f0 = coil.Resonance();
    return TouchstoneText(coil, Grid(0.2 * f0, 2 * f0, 201, Spacing::kLinear), {"MHz", 'S', "MA", false});
}

// Plays the two events of a drag by hand, since no real drag can be started here. The field must
// accept the enter event, as Qt delivers no drop to a widget that refused it. sendEvent returns
// only after handling, so the data may live on the stack.
void Drop(QWidget* field, const QString& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPointF at(field->width() / 2.0, field->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &drop);
}

// Finds the announcement by its object name and gives an empty text if there is none, so that the
// caller's comparison fails instead of the test crashing.
QString Announced(QWidget* window)
{
    auto* announcement = window->findChild<QWidget*>(QStringLiteral("ResultAnnouncement"));
    return announcement ? announcement->accessibleName() : QString();
}

double Number(const QLineEdit* field) { return field->text().replace(u',', u'.').toDouble(); }

}  // namespace

// Each test builds a window, feeds it a file by drop or through a replaced file chooser, and reads
// the outcome from the fields, the unit buttons and the collected reports. The chooser is a global
// setting, so the tests that set it reset it with nullptr.
class TestSweepInput : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before every test function and again before each data row.
    void init() { SetWarningPauseForTesting(0ms); }

    // Both frequencies from their sweeps, then Calculate gives the coil's own L and C0 back.
    void dropAndCtrlOFillTheFields()
    {
        QTemporaryDir dir;
        const QString alone = Write(dir, QStringLiteral("spule.s1p"), Sweep(kCoil));
        const QString withCx = Write(dir, QStringLiteral("spule mit Cx.s1p"), Sweep(kCoilWithCx));
        WindowFixture f;
        TQuelmar& w = *f.window;

        Drop(w.MaskEdit1, alone);
        // Six characters are compared, five digits and the comma; the digits after them depend on
        // how the resonance is interpolated.
        QCOMPARE(w.MaskEdit1->text().left(6), QStringLiteral("91,888"));
        QVERIFY(w.RB3->isChecked());
        QVERIFY(Announced(&w).startsWith(QStringLiteral("Resonanzfrequenz 91,888")));
        QVERIFY(Announced(&w).endsWith(QStringLiteral(" MHz aus spule.s1p eingesetzt")));

        QString title, filter;
        // Takes the place of the file dialog: it notes the title and filter it is given and
        // answers with a path. Inside the lambda f is the filter text, not the fixture.
        SetSweepFileChooser([&](QWidget*, const QString& t, const QString& f) {
            title = t;
            filter = f;
            return withCx;
        });
        w.MaskEdit2->setFocus();
        QTest::keyClick(w.MaskEdit2, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(title, QStringLiteral("Messdatei öffnen"));
        QCOMPARE(filter, QStringLiteral("Touchstone-Dateien (*.s1p *.s2p *.ts)"));
        QCOMPARE(w.MaskEdit2->text().left(6), QStringLiteral("56,446"));
        QVERIFY(w.RB6->isChecked());
        // The other field is untouched, and the filled texts act as typed ones.
        QCOMPARE(w.MaskEdit1->text().left(6), QStringLiteral("91,888"));
        w.Button1->click();
        // The squared ratio of the frequencies is 5.3 / 2 = 2.65, so the own capacitance is 3.3 /
        // (2.65 - 1) = 2 pF. The tolerance is relative, 1e-5 of the expected value.
        QVERIFY(std::abs(Number(w.Edit1) / 2 - 1) < 1e-5);
        QCOMPARE(w.CLabel->text(), QStringLiteral("pF"));
        QVERIFY2(std::abs(Number(w.Edit2) / 1.5 - 1) < 1e-5, qPrintable(w.Edit2->text()));
        QCOMPARE(w.LLabel->text(), QStringLiteral("uH"));
        QCOMPARE(ToQString(CalcState.SavedTexts[kSavedFreq2]), w.MaskEdit2->text());

        // Cancelling the dialog changes nothing.
        SetSweepFileChooser([](QWidget*, const QString&, const QString&) { return QString(); });
        const QString before = w.MaskEdit2->text();
        QTest::keyClick(w.MaskEdit2, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(w.MaskEdit2->text(), before);
        SetSweepFileChooser(nullptr);
    }

    void refusedFileLeavesTheWindow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("report");
        QTest::newRow("German, falling") << "de"
                                         << "a.s1p" << QByteArray("# MHz S RI\n2 0 0\n1 0 0\n")
                                         << "Die Datei 'a.s1p' wurde nicht übernommen: Zeile 3: Die Frequenz "
                                            "steigt nicht an.";
        QTest::newRow("English, no resonance") << "en"
                                               << "b.s1p" << QByteArray("# MHz S RI\n1 0.5 -0.5\n2 0.4 -0.6\n")
                                               << "The file 'b.s1p' was not used: No resonance in this sweep.";
        // The length is given because the last byte is NUL, where a plain C string would end. The
        // literal is split after \x7f, as the E would otherwise be read as a further hex digit.
        QTest::newRow("German, binary") << "de"
                                        << "c.s2p"
                                        << QByteArray(
                                               "\x7f"
                                               "ELF\x02\x01\x01\x00",
                                               8)
                                        << "Die Datei 'c.s2p' wurde nicht übernommen: Zeile 1: Keine Textdatei.";
    }

    void refusedFileLeavesTheWindow()
    {
        QFETCH(QString, language);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, report);
        QTemporaryDir dir;
        const QString path = Write(dir, file, content.toStdString());
        // Declared before the fixture, so the window is built in this language and is destroyed
        // before the scope ends.
        LanguageScope scope(language);
        WindowFixture f;
        TQuelmar& w = *f.window;
        const QString text1 = w.MaskEdit1->text(), text2 = w.MaskEdit2->text();
        Drop(w.MaskEdit1, path);
        SetSweepFileChooser([&](QWidget*, const QString&, const QString&) { return path; });
        QTest::keyClick(w.MaskEdit2, Qt::Key_O, Qt::ControlModifier);
        SetSweepFileChooser(nullptr);
        // One report from the drop and one from Ctrl+O, in the same words: both ways must refuse
        // the file, and neither may report it twice.
        QCOMPARE(f.takeReports(), QStringList({report, report}));
        QCOMPARE(w.MaskEdit1->text(), text1);
        QCOMPARE(w.MaskEdit2->text(), text2);
        QVERIFY(w.RB2->isChecked());
        QVERIFY(w.RB5->isChecked());
    }

    // A screen reader learns the shortcut from both frequency fields.
    void fieldsDescribeCtrlO()
    {
        LanguageScope scope(QStringLiteral("en"));
        WindowFixture f;
        for (QWidget* field : {static_cast<QWidget*>(f.window->MaskEdit1), static_cast<QWidget*>(f.window->MaskEdit2)})
            QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description),
                     QStringLiteral("Ctrl+O opens a sweep file (Touchstone)"));
    }
};

QUELMAR_WIDGET_TEST_MAIN(TestSweepInput)
#include "test_sweep_input.moc"
