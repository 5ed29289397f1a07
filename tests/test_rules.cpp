// The pure rules of the shell and the inputs, without a window: the text of a
// failure box, the title from the program's file name, the key filter and
// the range rule.
#include <QTest>

#include "input/key_filter.h"
#include "input/range_rule.h"
#include "platform/application_title.h"
#include "platform/decimal_mark.h"
#include "platform/extended.h"
#include "platform/failures.h"

using namespace quelmar;

// Checks four pure functions against tables: each _data() slot fills rows of input and expected
// result, and the slot of the same name runs once per row. The number rules read text with the
// decimal mark, a process-wide setting, so initTestCase() fixes it before the first row. Results
// are compared exactly, and rangeRuleFailures() covers input that ends in an exception instead of
// a verdict. No window or application object is created.
class TestRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ResetFloatingPointUnit();
        // The rows below write numbers with a comma. Without this line the result would hang on
        // whatever mark was in force before.
        SetDecimalMark(u',');
    }

    void reportText_data()
    {
        // clang-format off
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("full stop") << "Ende." << "Ende.";
        QTest::newRow("comma") << "Ende," << "Ende,";
        QTest::newRow("hyphen") << "Ende-" << "Ende-";
        QTest::newRow("parenthesis") << "Ende)" << "Ende)";
        QTest::newRow("exclamation") << "Ende!" << "Ende!";
        QTest::newRow("blank") << "Ende " << "Ende ";
        // This row and the next are neighbours in the code table: the full stop itself ends a
        // text, while the slash one code point later gets a full stop added.
        QTest::newRow("U+002E") << QString::fromUtf16(u"x\u002E") << QString::fromUtf16(u"x\u002E");
        QTest::newRow("U+002F") << QString::fromUtf16(u"x\u002F") << QString::fromUtf16(u"x\u002F.");
        // One NUL character, a text of length 1 and so a different case from the empty row. It
        // comes back unchanged.
        QTest::newRow("U+0000") << QString(QChar(0)) << QString(QChar(0));
        QTest::newRow("digit") << "Fehler 7" << "Fehler 7.";
        QTest::newRow("umlaut") << "Fehler ä" << "Fehler ä.";
        QTest::newRow("quote") << "'' ist kein gültiger Gleitkommawert" << "'' ist kein gültiger Gleitkommawert.";
        QTest::newRow("empty") << "" << "";
        // clang-format on
    }

    void reportText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ReportText(message), shown);
    }

    void title_data()
    {
        // clang-format off
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("exe") << "/opt/MyCalc.exe" << "Mycalc";
        // The name is cut at its first dot, not its last: TOOL.V2.EXE becomes TOOL, then Tool. By
        // the same rule a name that begins with a dot leaves nothing.
        QTest::newRow("two dots") << "TOOL.V2.EXE" << "Tool";
        QTest::newRow("dot first") << "/home/u/.hidden" << "";
        // The first character is taken as it is and only the rest is put in lower case, so quelmar
        // does not become Quelmar.
        QTest::newRow("first keeps its case") << "/usr/bin/quelmar" << "quelmar";
        QTest::newRow("capitals") << "/x/QUELMAR.bin" << "Quelmar";
        QTest::newRow("umlauts") << "/x/ÄRGER-ÖL.exe" << "Ärger-öl";
        QTest::newRow("dots in folder") << "/a.b/Calc" << "Calc";
        // clang-format on
    }

    void title()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(TitleFromFileName(path), title);
    }

    void keyFilter_data()
    {
        QTest::addColumn<QChar>("typed");
        QTest::addColumn<QChar>("kept");
        QTest::newRow("digit 0") << QChar(u'0') << QChar(u'0');
        QTest::newRow("digit 9") << QChar(u'9') << QChar(u'9');
        QTest::newRow("comma") << QChar(u',') << QChar(u',');
        QTest::newRow("full stop becomes comma") << QChar(u'.') << QChar(u',');
        QTest::newRow("letter") << QChar(u'e') << QChar(0);
        QTest::newRow("minus") << QChar(u'-') << QChar(0);
        QTest::newRow("blank") << QChar(u' ') << QChar(0);
        QTest::newRow("backspace") << QChar(u'\b') << QChar(0);
        // The code unit 0x0130 cut to eight bits is 0x30, the digit 0. The row fails if the filter
        // ever compares narrowed characters.
        QTest::newRow("U+0130, low byte '0'") << QChar(u'\u0130') << QChar(0);
        QTest::newRow("U+FF11, fullwidth 1") << QChar(u'\uFF11') << QChar(0);
    }

    void keyFilter()
    {
        QFETCH(QChar, typed);
        QFETCH(QChar, kept);
        // The filter changes its argument in place: a refused key becomes QChar(0), a full stop
        // becomes the decimal mark.
        FilterNumberKey(typed);
        QCOMPARE(typed, kept);
    }

    void rangeRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::newRow("default") << "984,3" << false;
        // Doubles just below 1000 lie about 1.14e-13 apart. 13 nines are 1e-13 short of 1000 and
        // land on the last double below it; 14 nines are 1e-14 short, less than half a step, and
        // become 1000 itself.
        QTest::newRow("13 nines after the comma") << "999,9999999999999" << false;
        QTest::newRow("14 nines round to the limit when stored") << "999,99999999999999" << true;
        QTest::newRow("limit") << "1000" << true;
        QTest::newRow("above") << "12345" << true;
        // The rule has an upper limit only, so a large negative number passes.
        QTest::newRow("negative") << "-5000" << false;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("exponent") << "1E3" << true;
    }

    void rangeRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        QCOMPARE(IsRefusedInput(text), refused);
    }

    void rangeRuleFailures()
    {
        QVERIFY_THROWS_EXCEPTION(EConvertError, IsRefusedInput(QString()));
        QVERIFY_THROWS_EXCEPTION(EConvertError, IsRefusedInput(QStringLiteral("1,2,3")));
        // Beyond binary64: fails on the store, not on reading.
        QVERIFY_THROWS_EXCEPTION(EOverflow, IsRefusedInput(QStringLiteral("1E400")));
    }
};

QTEST_APPLESS_MAIN(TestRules)
#include "test_rules.moc"
