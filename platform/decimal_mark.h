#pragma once

#include <QChar>

namespace quelmar {

// The decimal mark of every number text, read and written: the first UTF-16
// unit of the user's numeric locale (QLocale::system(), which follows LC_ALL,
// LC_NUMERIC and LANG), or "." when that separator is not exactly one unit.
// It is taken from the locale when first needed; the program never sets it.
//   LC_NUMERIC=de_DE.UTF-8 -> ','    LC_NUMERIC=en_US.UTF-8 -> '.'
QChar DecimalMark();

// Takes the mark from the locale again; the application calls it on
// QEvent::LocaleChange. Texts already shown keep their mark.
void ReloadDecimalMark();

// For tests only: they choose the mark explicitly so that they do not depend
// on the locale of the machine that runs them.
void SetDecimalMark(QChar mark);

}  // namespace quelmar
