#pragma once

#include <string>
#include <string_view>

namespace quelmar {

// What went wrong. Each kind has one message of its own (text/failure_text.h),
// put into words only when the failure is reported, in the language of the
// window that shows it.
enum class FailureKind {
    kNotANumber,  // the argument is the text as it was read
    kInvalidOperation,
    kDivisionByZero,
    kOverflow,
    kZeroSelfCapacitance,  // an invalid operation with a message of its own
    kOutOfMemory,
    kUnexpected,
};

// The failure family. A failure ends the handler that raised it; the
// application object reports it to the user.
class Exception {
public:
    explicit Exception(FailureKind kind, std::u16string argument = {}) : kind_(kind), argument_(std::move(argument)) {}
    virtual ~Exception() = default;

    FailureKind kind() const { return kind_; }
    // UTF-16, as every text of the window is; empty for most kinds.
    const std::u16string& argument() const { return argument_; }

private:
    FailureKind kind_;
    std::u16string argument_;
};

// A text that is not a number. The text goes into the message by plain
// substitution, never interpreted as a format.
class EConvertError : public Exception {
public:
    explicit EConvertError(std::u16string_view text) : Exception(FailureKind::kNotANumber, std::u16string(text)) {}
};

class EInvalidOp : public Exception {
public:
    explicit EInvalidOp(FailureKind kind = FailureKind::kInvalidOperation) : Exception(kind) {}
};

class EZeroDivide : public Exception {
public:
    EZeroDivide() : Exception(FailureKind::kDivisionByZero) {}
};

class EOverflow : public Exception {
public:
    EOverflow() : Exception(FailureKind::kOverflow) {}
};

}  // namespace quelmar
