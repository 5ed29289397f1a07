#pragma once

#include <QAccessible>

class QLineEdit;

namespace quelmar {

// Qt 6.4.2 and 6.8.2 (Debian 12 and 13) hang in
// QAccessibleTextInterface::textAtOffset for a word or sentence boundary at
// the end of the text: its loop over QTextBoundaryFinder::toNextBoundary()
// never ends once the finder has run past the end. To see it, ask an AT-SPI
// client for getTextAtOffset(len, WORD_START) on any line edit; Orca does so
// after End, Ctrl+Left. The other boundaries answer at once.
bool HangsAtEnd(QAccessible::TextBoundaryType boundary);

// The attribute run at `offset` of a text with one font and colour throughout:
// the whole text, with no attributes. Qt answers an empty run at the offset,
// and Orca 43, which joins runs to find the text's language, then leaves out
// the last character: it says "100,69686411149 selected" for a selected
// "100,696864111498". An offset outside the text has no run.
QString WholeTextRun(int offset, int length, int* startOffset, int* endOffset);

// The accessible interface of a line edit: Qt's answers, except that the
// boundary queries that hang (HangsAtEnd) at or beyond the end answer at once
// with no text.
QAccessibleInterface* NewLineEditAccessible(QLineEdit* edit);

}  // namespace quelmar
