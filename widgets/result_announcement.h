#pragma once

#include <string_view>

class QWidget;

namespace quelmar {

// Tells a screen reader the results that a Calculate has just shown in fields
// the user is not in, without moving the focus and without showing anything:
// a notification of `window`, like the warning, that carries `text`
// (ResultAnnouncement), for example
// "Eigenkapazität 22,4626924712059 pF, Induktivität 1,16392094021808 mH".
void AnnounceResults(QWidget* window, std::u16string_view text);

}  // namespace quelmar
