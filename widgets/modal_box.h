#pragma once

class QDialog;
class QWidget;

namespace quelmar {

// The window that owns a box shown now: the active window, or, when none is
// active (under Wayland, until the compositor has given a window the focus
// back), the main window.
QWidget* BoxOwner();

// Shows `box`, owned by `owner`, modal until it is closed, and keeps it above
// its owner. A Wayland compositor that does not stack a box over its transient
// parent (sway 1.7) raises the owner over the box on a click into it, and then
// only marks the box urgent when it asks to be activated (sway's default
// focus_on_window_activation): the box is shown anew instead, which puts it on
// top with the focus. tests/e2e/run_wayland.py shows it.
void ExecAbove(QDialog& box, QWidget* owner);

}  // namespace quelmar
