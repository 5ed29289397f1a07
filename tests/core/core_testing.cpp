/*
 * Puts the program's global state into a known start around a test and turns texts, characters,
 * doubles and failures into readable doctest output. The fixture resets on entry and again on
 * exit, so a test that leaves another decimal mark or language does not affect the next one. The
 * printers and the translator share the UTF-8 conversion, because doctest's messages are byte
 * strings.
 */
#include "tests/core/core_testing.h"

#include <cstdint>
#include <cstdio>

#include "calc/calc_state.h"
#include "platform/bit_cast.h"
#include "platform/decimal_mark.h"
#include "platform/failures.h"
#include "text/failure_text.h"
#include "text/language.h"

namespace quelmar::testing {

std::u16string Repeated(char16_t unit, std::size_t count) { return std::u16string(count, unit); }

bool operator==(Binary64 a, Binary64 b) { return BitCast<std::uint64_t>(a.value) == BitCast<std::uint64_t>(b.value); }

CleanSlate::CleanSlate()
{
    CalcState = CalcStateRecord{};
    ResetFloatingPointUnit();
    LoadDecimalMark(u",");
    SetLanguage(kSourceLanguage);
}

// CalcState stays as the test left it; the next fixture's constructor clears it.
CleanSlate::~CleanSlate()
{
    ResetFloatingPointUnit();
    LoadDecimalMark(u",");
    SetLanguage(kSourceLanguage);
}

}  // namespace quelmar::testing

// A failure that ends a test shows its message, not "unknown exception".
REGISTER_EXCEPTION_TRANSLATOR(const quelmar::Exception& failure)
{
    return quelmar::testing::Utf8(quelmar::FailureMessage(failure, quelmar::kSourceLanguage)).c_str();
}

namespace doctest {

String StringMaker<quelmar::testing::Binary64>::convert(const quelmar::testing::Binary64& d)
{
    // Seventeen digits tell any two finite doubles apart; the longest, such as "
    // (-2.2250738585072014e-308)", takes 27 characters and the terminator.
    char value[32];
    std::snprintf(value, sizeof value, " (%.17g)", d.value);
    return (quelmar::testing::DoubleBits(d.value) + value).c_str();
}

String StringMaker<std::u16string>::convert(const std::u16string& text)
{
    return ("u\"" + quelmar::testing::Utf8(text) + "\"").c_str();
}

String StringMaker<char16_t>::convert(char16_t unit)
{
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(unit));
    return buffer;
}

}  // namespace doctest
