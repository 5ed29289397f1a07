// ReadNumberText on any text (the input bytes as UTF-16 units, with either
// decimal mark): a finite value or EConvertError naming the text as passed.
// On x87 the caller's control word comes back with the exception flags
// cleared, and the value does not depend on that word. Outcomes that must
// agree: the text read under any caller's word; swapped ',' and '.' in text
// and mark; blanks around the text; a sign put in front of a number that
// starts with a digit.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/number_text.h"
#include "fuzz/fuzz_support.h"
#include "platform/decimal_mark.h"
#include "platform/extended.h"
#include "platform/failures.h"
#include "text/failure_text.h"
#include "text/language.h"

using namespace quelmar;
using namespace quelmar::fuzz;

namespace {

#if defined(QUELMAR_EXTENDED_X87)
// What a caller may have loaded: the run's own word, rounding towards zero,
// 24-bit precision, and the classic word with invalid operation, division by
// zero and overflow unmasked, under which a flag left set would trap at the
// caller's next x87 instruction.
constexpr std::array<std::uint16_t, 4> kCallerWords = {x87::kControlWord, 0x0F7F, 0x007F, 0x1332};
#endif

struct Outcome {
    bool valid = false;
    Extended value;
};

bool operator==(const Outcome& a, const Outcome& b)
{
    return a.valid == b.valid && (!a.valid || SameBits(a.value, b.value));
}

std::string Describe(const Outcome& o) { return o.valid ? Bits(o.value) : "invalid"; }

Outcome Read(std::u16string_view text)
{
    Outcome outcome;
    std::u16string message;
    try {
        outcome.value = ReadNumberText(text);
        outcome.valid = true;
    } catch (const EConvertError& failure) {
        message = FailureMessage(failure, kSourceLanguage);
    }
    if (outcome.valid)
        Require(outcome.value.isFinite(), "infinity or NaN read", Bits(outcome.value));
    else
        Require(message == u"'" + std::u16string(text) + u"' ist kein gültiger Gleitkommawert", "wrong message",
                message);
    return outcome;
}

#if defined(QUELMAR_EXTENDED_X87)
Outcome ReadUnder(std::u16string_view text, std::uint16_t callerWord)
{
    x87::LoadControlWord(callerWord);
    const std::uint16_t loaded = x87::CurrentControlWord();
    const Outcome outcome = Read(text);
    const std::uint16_t after = x87::CurrentControlWord();
    const bool flagsClear = ExceptionFlagsClear();
    x87::LoadControlWord(x87::kControlWord);
    Require(after == loaded, "caller's control word not restored", Hex(after));
    Require(flagsClear, "exception flags left set");
    return outcome;
}
#endif

void RequireSame(const Outcome& expected, const Outcome& actual, const char* what)
{
    Require(expected == actual, what, Describe(expected) + " vs " + Describe(actual));
}

std::u16string SwapMarks(std::u16string text)
{
    for (char16_t& c : text) {
        if (c == u',')
            c = u'.';
        else if (c == u'.')
            c = u',';
    }
    return text;
}

bool StartsNumber(std::u16string_view text, char16_t mark)
{
    return !text.empty() && ((text[0] >= u'0' && text[0] <= u'9') || text[0] == mark);
}

Outcome CheckWithMark(std::u16string_view text, char16_t mark)
{
    UseDecimalMark(mark);
    const Outcome outcome = Read(text);
#if defined(QUELMAR_EXTENDED_X87)
    for (std::uint16_t word : kCallerWords)
        RequireSame(outcome, ReadUnder(text, word), "value depends on the caller's control word");
#endif
    RequireSame(outcome, Read(u"  " + std::u16string(text) + u" "), "blanks around the text change the outcome");
    if (StartsNumber(text, mark)) {
        RequireSame(outcome, Read(u"+" + std::u16string(text)), "a plus sign changes the outcome");
        Outcome negated = outcome;
        negated.value = -outcome.value;
        RequireSame(negated, Read(u"-" + std::u16string(text)), "a minus sign does not negate");
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ResetFloatingPointUnit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Copied rather than cast: the input need not be aligned for char16_t.
    std::u16string text(size / 2, u'\0');
    // The empty input may come as a null pointer, which memcpy must not get.
    if (!text.empty())
        std::memcpy(text.data(), data, size / 2 * 2);

    const Outcome withComma = CheckWithMark(text, u',');
    CheckWithMark(text, u'.');
    UseDecimalMark(u'.');
    RequireSame(withComma, Read(SwapMarks(text)), "',' and '.' do not swap roles");
    return 0;
}
