#pragma once

// Extended values in tests: as data columns, and printed by their bits, so
// that a last-bit difference shows in a failure message.

#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include "platform/extended.h"

namespace quelmar {

// "SSSS MMMMMMMMMMMMMMMM": the sign-and-exponent word and the significand.
inline QString Bits(std::uint16_t signExponent, std::uint64_t significand)
{
    return QStringLiteral("%1 %2")
        .arg(signExponent, 4, 16, QLatin1Char('0'))
        .arg(significand, 16, 16, QLatin1Char('0'))
        .toUpper();
}

inline QString Bits(Extended x) { return Bits(x.signExponent(), x.significand()); }

// Found by QCOMPARE through argument-dependent lookup.
inline char* toString(const Extended& x) { return qstrdup(qPrintable(Bits(x))); }

}  // namespace quelmar

Q_DECLARE_METATYPE(quelmar::Extended)
