#pragma once

#include <initializer_list>
#include <utility>

class QLabel;
class QLineEdit;
class QWidget;

namespace quelmar {

// Tells a screen reader the results that a Calculate has just shown in fields
// the user is not in, without moving the focus and without showing anything:
// a notification of `window`, like the warning, that carries its text, for
// example "Eigenkapazität 22,4626924712059 pF, Induktivität 1,16392094021808 mH".
// Each result is its field's accessible name, its text and its unit label's caption.
void AnnounceResults(QWidget* window, std::initializer_list<std::pair<const QLineEdit*, const QLabel*>> results);

}  // namespace quelmar
