// Number texts: reading and writing bit for bit, with either decimal mark;
// texts that must never crash or read as an infinity; the caller's control word.
#include <QTest>

#include <bit>
#include <cfenv>
#include <cmath>
#include <limits>
#include <vector>

#include "calc/number_text.h"
#include "platform/decimal_mark.h"
#include "platform/extended.h"
#include "platform/failures.h"
#include "tests/extended_testing.h"

using namespace quelmar;

namespace {

constexpr Extended kInf = Extended::fromBits(0x7FFF, 0x8000000000000000);
const Extended kNaN = Extended::fromBits(0x7FFF, 0xC000000000000000);
constexpr Extended kMaxExt = Extended::fromBits(0x7FFE, 0xFFFFFFFFFFFFFFFF);
constexpr Extended kMinNormal = Extended::fromBits(0x0001, 0x8000000000000000);

// An expected result of reading that is no value.
const QString kInvalid = QStringLiteral("invalid");

// The bits of the text's value, or kInvalid with the message checked.
QString ReadOutcome(const QString& text)
{
    try {
        return Bits(ReadNumberText(text));
    } catch (const EConvertError& failure) {
        if (failure.message() != QStringLiteral("'") + text + QStringLiteral("' ist kein gültiger Gleitkommawert"))
            return QStringLiteral("wrong message: ") + failure.message().left(80);
        return kInvalid;
    }
}

QString Repeated(char16_t c, int count) { return QString(count, QChar(c)); }

// 10^k exactly, rounded to a 64-bit significand (ties to even), as its bit
// pattern: an independent check of the factors the scaling uses.
QString ExactPowerOfTenBits(int k)
{
    std::vector<std::uint32_t> limbs{1};  // little-endian base 2^32
    for (int i = 0; i < k; ++i) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs) {
            const std::uint64_t t = std::uint64_t(limb) * 10 + carry;
            limb = std::uint32_t(t);
            carry = t >> 32;
        }
        if (carry != 0)
            limbs.push_back(std::uint32_t(carry));
    }
    const int length = int(limbs.size()) * 32 - std::countl_zero(limbs.back());
    const auto bit = [&](int i) { return i < 0 ? 0u : (limbs[i / 32] >> (i % 32)) & 1u; };
    std::uint64_t significand = 0;
    for (int i = length - 1; i >= length - 64; --i)
        significand = significand << 1 | bit(i);
    bool sticky = false;
    for (int i = 0; i < length - 65; ++i)
        sticky = sticky || bit(i) != 0;
    int exponent = length - 1;
    if (bit(length - 65) != 0 && (sticky || (significand & 1) != 0) && ++significand == 0) {
        significand = std::uint64_t(1) << 63;
        ++exponent;
    }
    return Bits(std::uint16_t(16383 + exponent), significand);
}

}  // namespace

class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ResetFloatingPointUnit();
        SetDecimalMark(u',');
    }

    void read_data()
    {
        QTest::addColumn<QChar>("mark");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString zero = Bits(Extended(0.0));
        const QString negativeZero = Bits(Extended(-0.0));
        const QString f9843 = QStringLiteral("4008 F613333333333333");
        const auto row = [](const char* name, const QString& text, const QString& expected, QChar mark = u',') {
            QTest::newRow(name) << mark << text << expected;
        };

        // The default inputs read as the nearest extended values.
        row("984,3", "984,3", f9843);
        row("919,1", "919,1", "4008 E5C6666666666666");
        row("3,3", "3,3", "4000 D333333333333333");
        row("2,5e-3", "2,5e-3", "3FF6 A3D70A3D70A3D70A");
        // Fraction digits count like integer digits: exact while the
        // accumulated integer fits, one unit off once it does not.
        row("984,3 + 21 zeros", "984,3" + Repeated(u'0', 21), f9843);
        row("984,3 + 22 zeros", "984,3" + Repeated(u'0', 22), "4008 F613333333333334");
        // Scaling factors, in their order and with a rounding after each step.
        row("1E0500", "1E0500", "467B F9B2FF649B8695D7");
        row("1,18E4932 (three steps)", "1,18E4932", "7FFE FDE7F18A68067524");
        row("1E-4950 denormal", "1E-4950", "0000 0000000000000003");
        row("-1E-4950 denormal", "-1E-4950", "8000 0000000000000003");
        row("1E-4999 underflows", "1E-4999", zero);
        // 10^4900 in the accumulator, scaled by 10^-5201: beyond the bound the
        // result is zero, although the value is near 1e-301.
        row("scaling bound", ",1" + Repeated(u'0', 4900) + "E-300", zero);

        // Syntax that reads.
        row(",5", ",5", Bits(Extended(0.5)));
        row("5,", "5,", Bits(Extended(5.0)));
        row("blanks around", "   12,5  ", Bits(Extended(12.5)));
        row("+7", "+7", Bits(Extended(7.0)));
        row("-2,5", "-2,5", Bits(Extended(-2.5)));
        row("leading zeros", "000123", Bits(Extended(123.0)));
        row(",", ",", zero);
        row(",E5", ",E5", zero);
        row("-,", "-,", negativeZero);
        row("-0", "-0", negativeZero);
        row("-1E-4999", "-1E-4999", negativeZero);
        row("1E3", "1E3", Bits(Extended(1000.0)));
        row("1e+3", "1e+3", Bits(Extended(1000.0)));
        row("12,5E-1", "12,5E-1", Bits(Extended(1.25)));
        row("5E", "5E", Bits(Extended(5.0)));
        row("5e+", "5e+", Bits(Extended(5.0)));
        row("5E- ", "5E- ", Bits(Extended(5.0)));
        row("0E4999", "0E4999", zero);

        // Invalid.
        for (const char* text : {"",    "   ", "+",   "-",   "E5",  "+E5", "- 5",   "12 3", "1,2,3", "1.5",
                                 "INF", "NAN", "\t1", "1\t", "--5", "5-",  "1E+-5", "1E5,", "1,5 x", "%s%n%1"})
            row(qPrintable(QStringLiteral("invalid '%1'").arg(QString::fromLatin1(text))), text, kInvalid);
        // The exponent stops at 500 (or 999): the next digit is left over.
        row("1E5000", "1E5000", kInvalid);
        row("0E9999", "0E9999", kInvalid);
        row("0E5000", "0E5000", kInvalid);
        row("1E-5000", "1E-5000", kInvalid);
        row("1E4999 overflows", "1E4999", kInvalid);
        row("1,19E4932 overflows", "1,19E4932", kInvalid);
        row("accumulator overflows", "1" + Repeated(u'0', 4933) + "E-500", kInvalid);

        // With "." as the mark, the comma is an ordinary character.
        row("mark . 1.5", "1.5", Bits(Extended(1.5)), u'.');
        row("mark . 984.3", "984.3", f9843, u'.');
        row("mark . .", ".", zero, u'.');
        row("mark . 984,3", "984,3", kInvalid, u'.');
        row("mark . ,5", ",5", kInvalid, u'.');
        row("mark . 1.2.3", "1.2.3", kInvalid, u'.');
    }

    void read()
    {
        QFETCH(QChar, mark);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        SetDecimalMark(mark);
        QCOMPARE(ReadOutcome(text), expected);
    }

    // Linear in the length: these finish at once or never.
    void longTexts_data()
    {
        constexpr int kMillion = 1'000'000;
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a million zeros") << Repeated(u'0', kMillion) << Bits(Extended(0.0));
        QTest::newRow("a million nines") << Repeated(u'9', kMillion) << kInvalid;
        // The digits overflow the accumulator although the value is below 1.
        QTest::newRow("a million fraction digits") << "0," + Repeated(u'3', kMillion) << kInvalid;
        QTest::newRow("a million fraction zeros, then 1")
            << "0," + Repeated(u'0', kMillion) + "1" << Bits(Extended(0.0));
        QTest::newRow("a million blanks") << Repeated(u' ', kMillion) << kInvalid;
        QTest::newRow("7 in a million blanks")
            << Repeated(u' ', kMillion) + "7" + Repeated(u' ', kMillion) << Bits(Extended(7.0));
        QTest::newRow("a million exponent digits") << "1E" + Repeated(u'0', kMillion) + "2" << Bits(Extended(100.0));
        QTest::newRow("a million commas") << Repeated(u',', kMillion) << kInvalid;
    }

    void longTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ReadOutcome(text), expected);
    }

    // Every UTF-16 unit (NUL, surrogates, U+00A0, U+0130, full-width digits …)
    // before, inside and after "12,5": a value or the conversion failure,
    // never a crash or an infinity. Only ASCII is recognised.
    void everyUnitInEveryPosition()
    {
        const QString digits = QStringLiteral("0123456789");
        const QString acceptedBefore = digits + QStringLiteral(" +-");
        const QString acceptedInside = digits;
        const QString acceptedAfter = digits + QStringLiteral(" Ee");
        QStringList faults;
        for (int unit = 0; unit <= 0xFFFF; ++unit) {
            const QChar u{char16_t(unit)};
            const struct {
                QString text;
                bool valid;
            } cases[] = {
                {u + QStringLiteral("12,5"), acceptedBefore.contains(u)},
                {QStringLiteral("1") + u + QStringLiteral("2,5"), acceptedInside.contains(u)},
                {QStringLiteral("12,5") + u, acceptedAfter.contains(u)},
            };
            for (const auto& [text, valid] : cases) {
                const QString outcome = ReadOutcome(text);
                const bool finite = outcome != kInvalid && !outcome.startsWith(QStringLiteral("7FFF")) &&
                                    !outcome.startsWith(QStringLiteral("FFFF"));
                if (valid ? !finite : outcome != kInvalid)
                    faults << QStringLiteral("U+%1 in '%2': %3").arg(unit, 4, 16, QLatin1Char('0')).arg(text, outcome);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join(QStringLiteral("; "))));
    }

    void write_data()
    {
        QTest::addColumn<QChar>("mark");
        QTest::addColumn<Extended>("value");
        QTest::addColumn<QString>("text");
        const auto row = [](const char* name, Extended value, const char* text, QChar mark = u',') {
            QTest::newRow(name) << mark << value << QString::fromLatin1(text);
        };

        // The two results of the default calculation.
        row("capacitance", 22.462692471205873, "22,4626924712059");
        row("inductance", 1.163920940218076, "1,16392094021808");
        row(". capacitance", 22.462692471205873, "22.4626924712059", u'.');

        // Rounding: 18 digits first, then d16 alone decides.
        row("148,861262846077 (…499.5 to …500)", 148.8612628460765, "148,861262846077");
        row("396,673526006953 (…952500)", 396.6735260069525, "396,673526006953");
        row("1234567890123445 (500 up)", 1234567890123445.0, "1,23456789012345E15");
        row("1234567890123444,99 (499 down)", Extended::fromBits(0x4031, 0x8C5AA79157569FAE), "1,23456789012344E15");
        row("1/3", 1.0 / 3, "0,333333333333333");
        row("2/3", 2.0 / 3, "0,666666666666667");
        row("0.1 + 0.2", 0.1 + 0.2, "0,3");
        row("carry out of d1", 99999999999999.95, "100000000000000");

        row("+0", 0.0, "0");
        row("-0", -0.0, "0");
        row("-2,5", -2.5, "-2,5");
        row("100", 100.0, "100");
        row("0,5", 0.5, "0,5");
        row("123456789012345678", Extended(std::int64_t{123456789012345678}), "1,23456789012346E17");
        row("1E100", 1e100, "1E100");

        // Fixed form from 10^-4 up to below 10^15, after rounding.
        row("0,001", 0.001, "0,001");
        row("0,0001", 0.0001, "0,0001");
        row("0,000099999", 0.000099999, "9,9999E-5");
        row("0,00001", 0.00001, "1E-5");
        row("-1,5E-7", -1.5e-7, "-1,5E-7");
        row("999999999999999", 999999999999999.0, "999999999999999");
        row("999999999999999,5", 999999999999999.5, "1E15");
        row("1E15", 1e15, "1E15");

        // Ends of the ranges: binary64 denormals are written, extended ones are 0.
        row("smallest binary64 denormal", std::numeric_limits<double>::denorm_min(), "4,94065645841247E-324");
        row("9,95E-265", 9.95e-265, "9,95E-265");
        row("smallest normal extended", kMinNormal, "3,36210314311209E-4932");
        row("largest extended", -kMaxExt, "-1,18973149535723E4932");
        row("extended denormal", -Extended::fromBits(0x0000, 0x4000000000000000), "0");

        row("INF", kInf, "INF");
        row("-INF", -kInf, "-INF");
        row("NAN", kNaN, "NAN");
        row("-NAN", -kNaN, "NAN");
    }

    void write()
    {
        QFETCH(QChar, mark);
        QFETCH(Extended, value);
        QFETCH(QString, text);
        SetDecimalMark(mark);
        QCOMPARE(WriteNumberText(value), text);
    }

    // Each of the 56 factors against the exact power rounded once.
    void powerOfTenFactors()
    {
        QList<int> exponents;
        for (int k = 0; k < 32; ++k)
            exponents << k;
        for (int j = 1; j <= 15; ++j)
            exponents << 32 * j;
        for (int j = 1; j <= 9; ++j)
            exponents << 512 * j;
        for (int k : exponents)
            QCOMPARE(Bits(ScaleByPowerOfTen(Extended(1), k)) + " k=" + QString::number(k),
                     ExactPowerOfTenBits(k) + " k=" + QString::number(k));
        // A combined step is not the exact power.
        QCOMPARE(Bits(ScaleByPowerOfTen(Extended(1), 500)), QStringLiteral("467B F9B2FF649B8695D7"));
    }

    void scalingBounds()
    {
        QCOMPARE(Bits(ScaleByPowerOfTen(0.0, kScalingBound)), Bits(kInf));
        QCOMPARE(Bits(ScaleByPowerOfTen(-1.0, kScalingBound)), Bits(kInf));
        QCOMPARE(Bits(ScaleByPowerOfTen(-kMaxExt, -kScalingBound)), Bits(Extended(0.0)));
        QVERIFY(ScaleByPowerOfTen(kMaxExt, 1 - kScalingBound) > 0.0);
        QCOMPARE(Bits(ScaleByPowerOfTen(-2.5, 0)), Bits(Extended(-2.5)));
    }

#if defined(QUELMAR_EXTENDED_X87)
    // Reading computes at 64-bit precision whatever the caller's word, then
    // gives the caller's word back with the flags cleared.
    void controlWordAfterReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("valid") << QStringLiteral("984,3") << QStringLiteral("4008 F613333333333333");
        QTest::newRow("overflow") << QStringLiteral("1E4999") << kInvalid;
        QTest::newRow("syntax") << QStringLiteral("1,2,3") << kInvalid;
    }

    void controlWordAfterReading()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        constexpr std::uint16_t kCallersWord = 0x027F;  // 53-bit precision
        x87::LoadControlWord(kCallersWord);
        std::feraiseexcept(FE_INEXACT | FE_UNDERFLOW);
        QString outcome;
        int flags = 0;
        try {
            const Extended value = ReadNumberText(text);
            flags = std::fetestexcept(FE_ALL_EXCEPT);
            outcome = Bits(value);
        } catch (const EConvertError&) {
            flags = std::fetestexcept(FE_ALL_EXCEPT);
            outcome = kInvalid;
        }
        const std::uint16_t word = x87::CurrentControlWord();
        ResetFloatingPointUnit();
        QCOMPARE(word, kCallersWord);
        QCOMPARE(flags, 0);
        QCOMPARE(outcome, expected);
    }
#endif
};

QTEST_APPLESS_MAIN(TestNumberText)
#include "test_number_text.moc"
