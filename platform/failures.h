#pragma once

#include <string>
#include <string_view>

namespace quelmar {

// The failure family. A failure ends the handler that raised it; the
// application object reports its message to the user. Messages are UTF-16,
// as every text of the window is.
class Exception {
public:
    explicit Exception(std::u16string message) : message_(std::move(message)) {}
    virtual ~Exception() = default;

    const std::u16string& message() const { return message_; }

private:
    std::u16string message_;
};

// A text that is not a number. The text is put into the message by plain
// substitution, never interpreted as a format.
class EConvertError : public Exception {
public:
    explicit EConvertError(std::u16string_view text);
};

class EInvalidOp : public Exception {
public:
    EInvalidOp();
    explicit EInvalidOp(std::u16string message) : Exception(std::move(message)) {}
};

class EZeroDivide : public Exception {
public:
    EZeroDivide();
};

class EOverflow : public Exception {
public:
    EOverflow();
};

// The text a failure box shows: "." is appended unless the message is empty or
// its last UTF-16 unit is at or below U+002E.
//   "Gleitkommaüberlauf" -> "Gleitkommaüberlauf.",  "Ende)" -> "Ende)"
std::u16string ReportText(std::u16string_view message);

}  // namespace quelmar
