// What the window's controls tell a screen reader, through the same
// accessible interfaces the AT-SPI bridge asks (tests/a11y/ walks them on the
// real bus). A regression of the end-of-text fix hangs here until CTest's
// timeout ends the test.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/tquelmar.h"
#include "tests/window_fixture.h"
#include "widgets/input_field.h"

using namespace quelmar;
using quelmar::testing::WindowFixture;

namespace {

QLineEdit* Field(TQuelmar& w, int index)
{
    QLineEdit* const fields[] = {w.MaskEdit1, w.MaskEdit2, w.MaskEdit3, w.Edit1, w.Edit2};
    return fields[index];
}

QAccessibleTextInterface* TextOf(QObject* object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->textInterface() : nullptr;
}

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void boundaryAtOffset_data();
    void boundaryAtOffset();
    void resultsSpeakTheirUnit();
};

void TestAccessibility::boundaryAtOffset_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("offset");  // -3: the text's length
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    constexpr int kLength = -3;
    const int word = QAccessible::WordBoundary;
    const int sentence = QAccessible::SentenceBoundary;
    const int line = QAccessible::LineBoundary;
    // The queries that hang in Qt 6.4 and 6.8: at the end, however the end is named.
    for (int field = 0; field < 5; ++field) {
        const QByteArray name = "field " + QByteArray::number(field);
        QTest::addRow("%s: word at the end", name.data()) << field << word << kLength << QString() << -1 << -1;
        QTest::addRow("%s: sentence at the end", name.data()) << field << sentence << kLength << QString() << -1 << -1;
        QTest::addRow("%s: word at -1", name.data()) << field << word << -1 << QString() << -1 << -1;
        QTest::addRow("%s: word at the cursor", name.data()) << field << word << -2 << QString() << -1 << -1;
    }
    // Everything else is Qt's answer.
    QTest::newRow("line at the end") << 0 << line << kLength << QStringLiteral("984,3") << 0 << 5;
    QTest::newRow("word before the end") << 0 << word << 4 << QStringLiteral("984,3") << 0 << 5;
    QTest::newRow("word at the start") << 3 << word << 0 << QStringLiteral("22,4626924712059") << 0 << 16;
    QTest::newRow("sentence inside") << 4 << sentence << 3 << QStringLiteral("1,16392094021808") << 0 << 16;
}

void TestAccessibility::boundaryAtOffset()
{
    QFETCH(int, field);
    QFETCH(int, boundary);
    QFETCH(int, offset);
    QFETCH(QString, expected);
    QFETCH(int, start);
    QFETCH(int, end);
    WindowFixture f;
    QLineEdit* edit = Field(*f.window, field);
    edit->end(false);
    if (offset == -3)
        offset = edit->text().size();
    QAccessibleTextInterface* text = TextOf(edit);
    QVERIFY(text);

    int startOffset = 0;
    int endOffset = 0;
    const QString answer =
        text->textAtOffset(offset, QAccessible::TextBoundaryType(boundary), &startOffset, &endOffset);
    QCOMPARE(answer, expected);
    QCOMPARE(startOffset, start);
    QCOMPARE(endOffset, end);
}

// The unit is the result's description and changes with the unit label.
void TestAccessibility::resultsSpeakTheirUnit()
{
    WindowFixture f;
    TQuelmar& w = *f.window;
    const auto description = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    };
    QCOMPARE(description(w.Edit1), QStringLiteral("pF"));
    QCOMPARE(description(w.Edit2), QStringLiteral("mH"));

    w.RB8->setChecked(true);  // nF for the external capacitance
    w.Button1->click();
    QCOMPARE(w.CLabel->text(), QStringLiteral("nF"));
    QCOMPARE(description(w.Edit1), w.CLabel->text());
    QCOMPARE(description(w.Edit2), w.LLabel->text());
    QCOMPARE(w.LLabel->text(), QStringLiteral("uH"));
    QVERIFY(f.takeReports().isEmpty());
}

QUELMAR_WIDGET_TEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
