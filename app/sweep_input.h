#pragma once

// A frequency read from a network analyser's sweep file (Touchstone) into
// the f1 or f2 field: a file dropped on the field, or chosen in the file
// dialog that Ctrl+O opens there. The resonance fills the field as if typed;
// a file that gives none is reported and leaves the window as it was.

#include <functional>

#include <QString>

class QWidget;

namespace quelmar {

class TQuelmar;

// Asks for a sweep file; an empty name means none was chosen. The default is
// Qt's file dialog; tests put their own in.
using SweepFileChooser = std::function<QString(QWidget* parent, const QString& title, const QString& filter)>;
SweepFileChooser SetSweepFileChooser(SweepFileChooser chooser);

// Lets both frequency fields of `window` take sweep files.
void InstallSweepInput(TQuelmar* window);

}  // namespace quelmar
