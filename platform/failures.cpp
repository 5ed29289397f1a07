#include "platform/failures.h"

namespace quelmar {

EConvertError::EConvertError(const QString& text)
    : Exception(QStringLiteral("'") + text + QStringLiteral("' ist kein gültiger Gleitkommawert"))
{
}

EInvalidOp::EInvalidOp() : Exception(QStringLiteral("Ungültige Gleitkommaoperation")) {}

EZeroDivide::EZeroDivide() : Exception(QStringLiteral("Gleitkommadivision durch Null")) {}

EOverflow::EOverflow() : Exception(QStringLiteral("Gleitkommaüberlauf")) {}

QString ReportText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

}  // namespace quelmar
