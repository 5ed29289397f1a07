#pragma once

#include <QLabel>

class QString;
class QWidget;

namespace quelmar {

// What a screen reader gets from our controls where Qt's own accessible
// interfaces fall short. Installed by the application object, before any
// control is created.
void InstallAccessibleInterfaces();

// A warning that a screen reader announces the moment it is shown, with its
// text in the event itself: a client need not ask the program for it, so it
// gets the text even while the user-interface thread is blocked. What is
// spoken is the accessible name when one is set, otherwise the caption.
class WarningLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void showEvent(QShowEvent* event) override;
};

// Sets a unit label's caption and gives the value it qualifies the same text
// as accessible description, so that the value is spoken with its unit.
void SetUnitCaption(QLabel* unit, QWidget* value, const QString& caption);

}  // namespace quelmar
