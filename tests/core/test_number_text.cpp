// Number texts: reading and writing bit for bit, with either decimal mark;
// texts that must never crash or read as an infinity; the caller's control word.
#include <bit>
#include <cfenv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "calc/number_text.h"
#include "platform/decimal_mark.h"
#include "platform/extended.h"
#include "platform/failures.h"
#include "tests/core/core_testing.h"

using namespace quelmar;
using namespace quelmar::testing;
using namespace std::string_literals;

namespace {

constexpr Extended kInf = Extended::fromBits(0x7FFF, 0x8000000000000000);
const Extended kNaN = Extended::fromBits(0x7FFF, 0xC000000000000000);
constexpr Extended kMaxExt = Extended::fromBits(0x7FFE, 0xFFFFFFFFFFFFFFFF);
constexpr Extended kMinNormal = Extended::fromBits(0x0001, 0x8000000000000000);

// An expected result of reading that is no value.
const std::string kInvalid = "invalid";

// The bits of the text's value, or kInvalid with the message checked.
std::string ReadOutcome(const std::u16string& text)
{
    try {
        return Bits(ReadNumberText(text));
    } catch (const EConvertError& failure) {
        // The text is carried as it was read, for the message to quote.
        if (failure.argument() != text)
            return "wrong text: " + Utf8(failure.argument()).substr(0, 80);
        return kInvalid;
    }
}

// 10^k exactly, rounded to a 64-bit significand (ties to even), as its bit
// pattern: an independent check of the factors the scaling uses.
std::string ExactPowerOfTenBits(int k)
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

TEST_SUITE("core_number_text")
{
    TEST_CASE_FIXTURE(CleanSlate, "reading")
    {
        struct Row {
            std::string name;
            std::u16string text;
            std::string expected;
            char16_t mark = u',';
        };
        const std::string zero = Bits(Extended(0.0));
        const std::string negativeZero = Bits(Extended(-0.0));
        const std::string f9843 = "4008 F613333333333333";
        std::vector<Row> rows = {
            // The default inputs read as the nearest extended values.
            {"984,3", u"984,3", f9843},
            {"919,1", u"919,1", "4008 E5C6666666666666"},
            {"3,3", u"3,3", "4000 D333333333333333"},
            {"2,5e-3", u"2,5e-3", "3FF6 A3D70A3D70A3D70A"},
            // Fraction digits count like integer digits: exact while the
            // accumulated integer fits, one unit off once it does not.
            {"984,3 + 21 zeros", u"984,3" + Repeated(u'0', 21), f9843},
            {"984,3 + 22 zeros", u"984,3" + Repeated(u'0', 22), "4008 F613333333333334"},
            // Scaling factors, in their order and with a rounding after each step.
            {"1E0500", u"1E0500", "467B F9B2FF649B8695D7"},
            {"1,18E4932 (three steps)", u"1,18E4932", "7FFE FDE7F18A68067524"},
            {"1E-4950 denormal", u"1E-4950", "0000 0000000000000003"},
            {"-1E-4950 denormal", u"-1E-4950", "8000 0000000000000003"},
            {"1E-4999 underflows", u"1E-4999", zero},
            // 10^4900 in the accumulator, scaled by 10^-5201: beyond the bound the
            // result is zero, although the value is near 1e-301.
            {"scaling bound", u",1" + Repeated(u'0', 4900) + u"E-300", zero},

            // Syntax that reads.
            {",5", u",5", Bits(Extended(0.5))},
            {"5,", u"5,", Bits(Extended(5.0))},
            {"blanks around", u"   12,5  ", Bits(Extended(12.5))},
            {"+7", u"+7", Bits(Extended(7.0))},
            {"-2,5", u"-2,5", Bits(Extended(-2.5))},
            {"leading zeros", u"000123", Bits(Extended(123.0))},
            {",", u",", zero},
            {",E5", u",E5", zero},
            {"-,", u"-,", negativeZero},
            {"-0", u"-0", negativeZero},
            {"-1E-4999", u"-1E-4999", negativeZero},
            {"1E3", u"1E3", Bits(Extended(1000.0))},
            {"1e+3", u"1e+3", Bits(Extended(1000.0))},
            {"12,5E-1", u"12,5E-1", Bits(Extended(1.25))},
            {"5E", u"5E", Bits(Extended(5.0))},
            {"5e+", u"5e+", Bits(Extended(5.0))},
            {"5E- ", u"5E- ", Bits(Extended(5.0))},
            {"0E4999", u"0E4999", zero},

            // The exponent stops at 500 (or 999): the next digit is left over.
            {"1E5000", u"1E5000", kInvalid},
            {"0E9999", u"0E9999", kInvalid},
            {"0E5000", u"0E5000", kInvalid},
            {"1E-5000", u"1E-5000", kInvalid},
            {"1E4999 overflows", u"1E4999", kInvalid},
            {"1,19E4932 overflows", u"1,19E4932", kInvalid},
            {"accumulator overflows", u"1" + Repeated(u'0', 4933) + u"E-500", kInvalid},

            // With "." as the mark, the comma is an ordinary character.
            {"mark . 1.5", u"1.5", Bits(Extended(1.5)), u'.'},
            {"mark . 984.3", u"984.3", f9843, u'.'},
            {"mark . .", u".", zero, u'.'},
            {"mark . 984,3", u"984,3", kInvalid, u'.'},
            {"mark . ,5", u",5", kInvalid, u'.'},
            {"mark . 1.2.3", u"1.2.3", kInvalid, u'.'},
        };
        for (std::u16string_view text :
             {u"",    u"   ", u"+",   u"-",   u"E5",  u"+E5", u"- 5",   u"12 3", u"1,2,3", u"1.5",
              u"INF", u"NAN", u"\t1", u"1\t", u"--5", u"5-",  u"1E+-5", u"1E5,", u"1,5 x", u"%s%n%1"})
            rows.push_back({"invalid '" + Utf8(text) + "'", std::u16string(text), kInvalid});

        for (const Row& row : rows) {
            INFO(row.name);
            ResetFloatingPointUnit();
            LoadDecimalMark(std::u16string(1, row.mark));
            CHECK(ReadOutcome(row.text) == row.expected);
        }
    }

    // Linear in the length: these finish at once or never.
    TEST_CASE_FIXTURE(CleanSlate, "long texts")
    {
        constexpr std::size_t kMillion = 1'000'000;
        struct Row {
            std::string_view name;
            std::u16string text;
            std::string expected;
        };
        const Row rows[] = {
            {"a million zeros", Repeated(u'0', kMillion), Bits(Extended(0.0))},
            {"a million nines", Repeated(u'9', kMillion), kInvalid},
            // The digits overflow the accumulator although the value is below 1.
            {"a million fraction digits", u"0," + Repeated(u'3', kMillion), kInvalid},
            {"a million fraction zeros, then 1", u"0," + Repeated(u'0', kMillion) + u"1", Bits(Extended(0.0))},
            {"a million blanks", Repeated(u' ', kMillion), kInvalid},
            {"7 in a million blanks", Repeated(u' ', kMillion) + u"7" + Repeated(u' ', kMillion), Bits(Extended(7.0))},
            {"a million exponent digits", u"1E" + Repeated(u'0', kMillion) + u"2", Bits(Extended(100.0))},
            {"a million commas", Repeated(u',', kMillion), kInvalid},
        };
        for (const Row& row : rows) {
            INFO(row.name);
            CHECK(ReadOutcome(row.text) == row.expected);
        }
    }

    // Every UTF-16 unit (NUL, surrogates, U+00A0, U+0130, full-width digits …)
    // before, inside and after "12,5": a value or the conversion failure,
    // never a crash or an infinity. Only ASCII is recognised.
    TEST_CASE_FIXTURE(CleanSlate, "every unit in every position")
    {
        const std::u16string digits = u"0123456789";
        const std::u16string acceptedBefore = digits + u" +-";
        const std::u16string acceptedInside = digits;
        const std::u16string acceptedAfter = digits + u" Ee";
        const auto accepts = [](const std::u16string& set, char16_t u) { return set.find(u) != std::u16string::npos; };
        std::vector<std::string> faults;
        for (int unit = 0; unit <= 0xFFFF; ++unit) {
            const char16_t u = char16_t(unit);
            const struct {
                std::u16string text;
                bool valid;
            } cases[] = {
                {u + u"12,5"s, accepts(acceptedBefore, u)},
                {u"1"s + u + u"2,5", accepts(acceptedInside, u)},
                {u"12,5"s + u, accepts(acceptedAfter, u)},
            };
            for (const auto& [text, valid] : cases) {
                const std::string outcome = ReadOutcome(text);
                const bool finite = outcome != kInvalid && !outcome.starts_with("7FFF") && !outcome.starts_with("FFFF");
                if (valid ? !finite : outcome != kInvalid)
                    faults.push_back("'" + Utf8(text) + "': " + outcome);
            }
        }
        std::string firstFaults;
        for (std::size_t i = 0; i < faults.size() && i < 10; ++i)
            firstFaults += faults[i] + "; ";
        INFO(firstFaults);
        CHECK(faults.empty());
    }

    TEST_CASE_FIXTURE(CleanSlate, "writing")
    {
        struct Row {
            std::string_view name;
            Extended value;
            std::u16string text;
            char16_t mark = u',';
        };
        const Row rows[] = {
            // The two results of the default calculation.
            {"capacitance", 22.462692471205873, u"22,4626924712059"},
            {"inductance", 1.163920940218076, u"1,16392094021808"},
            {". capacitance", 22.462692471205873, u"22.4626924712059", u'.'},

            // Rounding: 18 digits first, then d16 alone decides.
            {"148,861262846077 (…499.5 to …500)", 148.8612628460765, u"148,861262846077"},
            {"396,673526006953 (…952500)", 396.6735260069525, u"396,673526006953"},
            {"1234567890123445 (500 up)", 1234567890123445.0, u"1,23456789012345E15"},
            {"1234567890123444,99 (499 down)", Extended::fromBits(0x4031, 0x8C5AA79157569FAE), u"1,23456789012344E15"},
            {"1/3", 1.0 / 3, u"0,333333333333333"},
            {"2/3", 2.0 / 3, u"0,666666666666667"},
            {"0.1 + 0.2", 0.1 + 0.2, u"0,3"},
            {"carry out of d1", 99999999999999.95, u"100000000000000"},

            {"+0", 0.0, u"0"},
            {"-0", -0.0, u"0"},
            {"-2,5", -2.5, u"-2,5"},
            {"100", 100.0, u"100"},
            {"0,5", 0.5, u"0,5"},
            {"123456789012345678", Extended(std::int64_t{123456789012345678}), u"1,23456789012346E17"},
            {"1E100", 1e100, u"1E100"},

            // Fixed form from 10^-4 up to below 10^15, after rounding.
            {"0,001", 0.001, u"0,001"},
            {"0,0001", 0.0001, u"0,0001"},
            {"0,000099999", 0.000099999, u"9,9999E-5"},
            {"0,00001", 0.00001, u"1E-5"},
            {"-1,5E-7", -1.5e-7, u"-1,5E-7"},
            {"999999999999999", 999999999999999.0, u"999999999999999"},
            {"999999999999999,5", 999999999999999.5, u"1E15"},
            {"1E15", 1e15, u"1E15"},

            // Ends of the ranges: binary64 denormals are written, extended ones are 0.
            {"smallest binary64 denormal", std::numeric_limits<double>::denorm_min(), u"4,94065645841247E-324"},
            {"9,95E-265", 9.95e-265, u"9,95E-265"},
            {"smallest normal extended", kMinNormal, u"3,36210314311209E-4932"},
            {"largest extended", -kMaxExt, u"-1,18973149535723E4932"},
            {"extended denormal", -Extended::fromBits(0x0000, 0x4000000000000000), u"0"},

            {"INF", kInf, u"INF"},
            {"-INF", -kInf, u"-INF"},
            {"NAN", kNaN, u"NAN"},
            {"-NAN", -kNaN, u"NAN"},
        };
        for (const Row& row : rows) {
            INFO(row.name);
            ResetFloatingPointUnit();
            LoadDecimalMark(std::u16string(1, row.mark));
            CHECK(WriteNumberText(row.value) == row.text);
        }
    }

    // Each of the 56 factors against the exact power rounded once.
    TEST_CASE_FIXTURE(CleanSlate, "power-of-ten factors")
    {
        std::vector<int> exponents;
        for (int k = 0; k < 32; ++k)
            exponents.push_back(k);
        for (int j = 1; j <= 15; ++j)
            exponents.push_back(32 * j);
        for (int j = 1; j <= 9; ++j)
            exponents.push_back(512 * j);
        for (int k : exponents) {
            INFO("10^", k);
            CHECK(Bits(ScaleByPowerOfTen(Extended(1), k)) == ExactPowerOfTenBits(k));
        }
        // A combined step is not the exact power.
        CHECK(Bits(ScaleByPowerOfTen(Extended(1), 500)) == "467B F9B2FF649B8695D7");
    }

    TEST_CASE_FIXTURE(CleanSlate, "scaling bounds")
    {
        CHECK(Bits(ScaleByPowerOfTen(0.0, kScalingBound)) == Bits(kInf));
        CHECK(Bits(ScaleByPowerOfTen(-1.0, kScalingBound)) == Bits(kInf));
        CHECK(Bits(ScaleByPowerOfTen(-kMaxExt, -kScalingBound)) == Bits(Extended(0.0)));
        CHECK(ScaleByPowerOfTen(kMaxExt, 1 - kScalingBound) > 0.0);
        CHECK(Bits(ScaleByPowerOfTen(-2.5, 0)) == Bits(Extended(-2.5)));
    }

#if defined(QUELMAR_EXTENDED_X87)
    // Reading computes at 64-bit precision whatever the caller's word, then
    // gives the caller's word back with the flags cleared.
    TEST_CASE_FIXTURE(CleanSlate, "the caller's control word after reading")
    {
        struct Row {
            std::string_view name;
            std::u16string text;
            std::string expected;
        };
        const Row rows[] = {
            {"valid", u"984,3", "4008 F613333333333333"},
            {"overflow", u"1E4999", kInvalid},
            {"syntax", u"1,2,3", kInvalid},
        };
        for (const Row& row : rows) {
            INFO(row.name);
            constexpr std::uint16_t kCallersWord = 0x027F;  // 53-bit precision
            x87::LoadControlWord(kCallersWord);
            std::feraiseexcept(FE_INEXACT | FE_UNDERFLOW);
            std::string outcome;
            int flags = 0;
            try {
                const Extended value = ReadNumberText(row.text);
                flags = std::fetestexcept(FE_ALL_EXCEPT);
                outcome = Bits(value);
            } catch (const EConvertError&) {
                flags = std::fetestexcept(FE_ALL_EXCEPT);
                outcome = kInvalid;
            }
            const std::uint16_t word = x87::CurrentControlWord();
            ResetFloatingPointUnit();
            CHECK(word == kCallersWord);
            CHECK(flags == 0);
            CHECK(outcome == row.expected);
        }
    }
#endif
}
