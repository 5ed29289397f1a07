#pragma once

class QLabel;
class QString;

namespace quelmar {

// Sets a label's caption. Labels size themselves to their text: the left and
// top edges stay, width and height follow the text in the label's font.
void SetCaption(QLabel* label, const QString& caption);

}  // namespace quelmar
