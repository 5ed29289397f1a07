#pragma once

// A frequency read from a network analyser's sweep file (Touchstone) into
// the f1 or f2 field: a file dropped on the field (WM_DROPFILES), or chosen
// in the common file dialog that Ctrl+O opens there. The core decides what
// the file gives (TakeSweepFile); here it is read and applied as the user
// would apply it: the unit button, then the number, each through its usual
// handler, then what a screen reader hears. A file that gives none is
// reported in the failure box and leaves the window as it was.

namespace quelmar {

class TQuelmar;

// Lets both frequency fields of `window` take sweep files, for as long as
// the fields exist.
void InstallSweepInput(const TQuelmar& window);

}  // namespace quelmar
