#pragma once

#include <array>

#include <QWidget>

#include "calc/calc_state.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quelmar {

class InputField;

// The main window. tquelmar.cpp holds the window's description and its event
// bindings; tquelmar_handlers.cpp the handlers, each of which calls the core.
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

    // RB1 … RB9, in the order of the unit table (kUnitButtons).
    std::array<QRadioButton*, kUnitButtons.size()> unitButtons() const
    {
        return {RB1, RB2, RB3, RB4, RB5, RB6, RB7, RB8, RB9};
    }

    // HANDLERS
    void Button1Click(QObject* sender);
    void MaskEdit3Change(QObject* sender);
    void MaskEdit1Change(QObject* sender);
    void MaskEdit2Change(QObject* sender);
    void MaskEdit3KeyPress(QObject* sender, QChar& key);
    void MaskEdit2KeyPress(QObject* sender, QChar& key);
    void MaskEdit1KeyPress(QObject* sender, QChar& key);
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
    void createControls();
    void applyColours();
    void arrangeTabOrder();
    void bindEvents();

    bool coloursApplied_ = false;  // from then on the colours follow the palette
};

}  // namespace quelmar
