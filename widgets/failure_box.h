#pragma once

#include <memory>

class QDialog;
class QString;
class QWidget;

namespace quelmar {

// The box that reports a failure: the critical icon, `text` exactly, one OK
// button and `title` (the application's) as caption, owned by `parent`.
// A message that fits comfortably on the screen is shown as a message box;
// a longer one (a long pasted text quoted in it) goes into a scrollable,
// selectable text area, so that the box fits the screen and its button
// stays in reach.
std::unique_ptr<QDialog> MakeFailureBox(const QString& text, const QString& title, QWidget* parent);

}  // namespace quelmar
