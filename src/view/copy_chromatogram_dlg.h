#pragma once
// The dialog of "Copy Chromatogram...": the picture's scales, pen width and
// base numbers, filled from the picture settings and stored back by "&Copy".

#include "chromatogram_picture.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;

class CExportCgDlg : public QDialog {
public:
    explicit CExportCgDlg(QWidget* parent = nullptr);

    // What the boxes hold now.
    PictureOptions options() const;
    // "&Copy": stores the boxes in the settings before closing.
    void accept() override;

private:
    void buildControls();
    void loadSettings();

    QSpinBox* m_xScale = nullptr;
    QSpinBox* m_yScale = nullptr;
    QSpinBox* m_pen = nullptr;
    QCheckBox* m_numbers = nullptr;
};
