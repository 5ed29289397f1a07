#pragma once

class QDialog;
class QWidget;

namespace quelmar {

// The window that owns a box shown now: the active window, or, when none is
// active (under Wayland, until the compositor has given a window the focus
// back), the main window.
QWidget* BoxOwner();

// Shows `box`, owned by `owner`, modal until it is closed, and keeps it above
// its owner. Wayland compositors that do not stack a box over its transient
// parent (sway 1.7 and 1.10) raise the owner over the box on a click into it,
// and then ignore the box's request to be activated (sway: unless
// focus_on_window_activation says so): the box is shown anew instead, which
// every compositor puts on top with the focus.
void ExecAbove(QDialog& box, QWidget* owner);

}  // namespace quelmar
