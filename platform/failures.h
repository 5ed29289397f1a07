#pragma once

#include <QString>

namespace quelmar {

// The failure family. A failure ends the handler that raised it; the
// application object reports its message to the user.
class Exception {
public:
    explicit Exception(QString message) : message_(std::move(message)) {}
    virtual ~Exception() = default;

    const QString& message() const { return message_; }

private:
    QString message_;
};

// A text that is not a number. The text is put into the message by plain
// substitution, never interpreted as a format.
class EConvertError : public Exception {
public:
    explicit EConvertError(const QString& text);
};

class EInvalidOp : public Exception {
public:
    EInvalidOp();
    explicit EInvalidOp(QString message) : Exception(std::move(message)) {}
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
QString ReportText(const QString& message);

}  // namespace quelmar
