#include "platform/decimal_mark.h"

#include <QLocale>
#include <QString>

namespace quelmar {

namespace {

constexpr QChar kFallbackMark = u'.';

QChar MarkOfSystemLocale()
{
    const QString separator = QLocale::system().decimalPoint();
    return separator.size() == 1 ? separator.front() : kFallbackMark;
}

// Only the user-interface thread converts texts, so nothing is locked.
QChar& CurrentMark()
{
    static QChar mark = MarkOfSystemLocale();
    return mark;
}

}  // namespace

QChar DecimalMark() { return CurrentMark(); }

void ReloadDecimalMark() { CurrentMark() = MarkOfSystemLocale(); }

void SetDecimalMark(QChar mark) { CurrentMark() = mark; }

}  // namespace quelmar
