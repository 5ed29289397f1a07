// The window takes the decimal mark from the numeric locale of the
// environment. CTest runs this program once per environment and names the
// mark it must find.
#include <QTest>

#include "calc/number_text.h"
#include "platform/decimal_mark.h"
#include "platform/extended.h"
#include "widgets/application.h"
#include "widgets/qt_text.h"

using namespace quelmar;

class TestDecimalMark : public QObject {
    Q_OBJECT

private slots:
    void markFollowsNumericLocale()
    {
        const QString expected = qEnvironmentVariable("QUELMAR_EXPECTED_MARK");
        if (expected.size() != 1)
            QSKIP("run by CTest, which sets the locale and QUELMAR_EXPECTED_MARK");
        LoadDecimalMark(u"#");
        LoadSystemDecimalMark();
        QCOMPARE(QChar(DecimalMark()), expected.front());
        QCOMPARE(ToQString(WriteNumberText(2.5)), QStringLiteral("2") + expected + QStringLiteral("5"));
        QVERIFY(ReadNumberText(ToU16String(QStringLiteral("2") + expected + QStringLiteral("5"))) == Extended(2.5));
    }
};

QTEST_APPLESS_MAIN(TestDecimalMark)
#include "test_decimal_mark.moc"
