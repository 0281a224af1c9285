#pragma once
// The program's own page of the print dialog: fitting the printout to one
// page, the print zoom, the font, the margins and the trims. It opens with
// the saved print options and writes them back when the dialog is accepted.

#include <QWidget>

class QCheckBox;
class QRadioButton;
class QSpinBox;

class PrintOptionsTab : public QWidget {
public:
    // The print dialog's page and Print Setup's differ only in the label of
    // the trims box.
    enum class Form { print, setup };
    explicit PrintOptionsTab(QWidget* parent = nullptr, Form form = Form::print);

    // Every option back into the settings, the zooms as unsigned numbers.
    void storeSettings() const;

private:
    void buildControls(Form form);
    void loadSettings();
    // Fitting decides the horizontal scale, so the X box has no say then.
    void fitChosen(bool fit);

    QCheckBox* m_fit = nullptr;
    QRadioButton* m_setZoom = nullptr;
    QRadioButton* m_windowZoom = nullptr;
    QSpinBox* m_xZoom = nullptr;
    QSpinBox* m_yZoom = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_wideMargins = nullptr;
    QCheckBox* m_useTrims = nullptr;
};
