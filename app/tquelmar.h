#pragma once

#include <array>

#include <QWidget>

#include "form/window_layout.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quelmar {

class InputField;

// The main window, built from its description (form/window_description.h)
// as laid out for the current language (form/window_layout.h), which is set
// before the window is made. tquelmar.cpp builds it and binds the events; tquelmar_handlers.cpp holds
// the handlers, each of which calls the core.
class TQuelmar : public QWidget {
public:
    explicit TQuelmar(QWidget* parent = nullptr);

    // CONTROLS
    InputField* MaskEdit1;
    InputField* MaskEdit2;
    InputField* MaskEdit3;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QWidget* Panel1;
    QRadioButton* RB1;
    QRadioButton* RB2;
    QRadioButton* RB3;
    QWidget* Panel2;
    QRadioButton* RB4;
    QRadioButton* RB5;
    QRadioButton* RB6;
    QWidget* Panel3;
    QRadioButton* RB7;
    QRadioButton* RB8;
    QRadioButton* RB9;
    QPushButton* Button1;
    QLabel* Label6;
    QLabel* CLabel;
    QLabel* LLabel;

    // The control a description entry made.
    QWidget* control(Control id) const { return controls_[int(id)]; }
    // The field that shows a SavedTexts position.
    QLineEdit* field(SavedTextPosition position) const;
    // RB1 … RB9, in the order of the unit table (kUnitButtons).
    QRadioButton* unitButton(int button) const;

    // HANDLERS
    void Button1Click(QObject* sender);
    void MaskEdit3Change(QObject* sender);
    void MaskEdit1Change(QObject* sender);
    void MaskEdit2Change(QObject* sender);
    void MaskEdit3KeyPress(QObject* sender, char16_t& key);
    void MaskEdit2KeyPress(QObject* sender, char16_t& key);
    void MaskEdit1KeyPress(QObject* sender, char16_t& key);
    void RB1Click(QObject* sender);
    void RB2Click(QObject* sender);
    void RB3Click(QObject* sender);
    void RB4Click(QObject* sender);
    void RB5Click(QObject* sender);
    void RB6Click(QObject* sender);
    void RB7Click(QObject* sender);
    void RB8Click(QObject* sender);
    void RB9Click(QObject* sender);

protected:
    void changeEvent(QEvent* event) override;

private:
    void createControls(const WindowLayout& layout);
    QWidget* createControl(const ControlDescription& description, const ControlPlacement& placement);
    void nameControls();
    void applyColours();
    void arrangeTabOrder();
    void bindEvents();

    std::array<QWidget*, kControlCount> controls_{};
    bool coloursApplied_ = false;  // from then on the colours follow the palette
};

}  // namespace quelmar
