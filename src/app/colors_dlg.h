#pragma once
// The Colors dialog: the eight display colours as swatches, each opening
// the colour chooser, and a button that brings back the built-in colours.

#include "platform/settings_types.h"

#include <QDialog>
#include <array>

class ColorSwatch;
class QPushButton;

class CColorsDlg : public QDialog {
public:
    explicit CColorsDlg(const TraceColors& colors, QWidget* parent = nullptr);

    // The colours the swatches show now.
    TraceColors colors() const;

    ColorSwatch* swatch(TraceColorIndex index) const { return m_swatches[size_t(index)]; }
    QPushButton* resetButton() const { return m_reset; }

private:
    QWidget* swatchGroup(const QString& title, int first, int last, const QStringList& labels);
    void chooseColor(ColorSwatch& swatch);
    void resetColors();

    std::array<ColorSwatch*, traceColorCount> m_swatches{};
    QPushButton* m_reset = nullptr;
};

// The Colors command: OK stores the chosen colours in the settings; OK or
// Cancel, every view draws again afterwards.
void runColorsDialog(QWidget* parent);
