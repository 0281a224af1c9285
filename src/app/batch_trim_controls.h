#pragma once
// The trimming choices of batch conversion and batch export: vector
// removal, the average-quality trim with its threshold and window, and the
// fixed trims for reads that are still untrimmed.

#include <QGroupBox>

class QCheckBox;
class QLineEdit;

class BatchTrimControls : public QGroupBox {
public:
    // Filled from the settings; a fixed-trim number of 0 shows as an empty box.
    explicit BatchTrimControls(QWidget* parent = nullptr);
    // Reads the choices back into the settings (an empty box reads as 0).
    void store() const;

    QCheckBox* removeVector() const { return m_removeVector; } // 1013
    QCheckBox* trimQuality() const { return m_trimQuality; }   // 1069
    QLineEdit* window() const { return m_window; }             // 1070
    QLineEdit* minQuality() const { return m_minQuality; }     // 1071
    QCheckBox* fixedTrims() const { return m_fixedTrims; }     // 1064
    QLineEdit* trim5() const { return m_trim5; }               // 1065
    QLineEdit* length() const { return m_length; }             // 1067

private:
    QCheckBox* m_removeVector = nullptr;
    QCheckBox* m_trimQuality = nullptr;
    QLineEdit* m_window = nullptr;
    QLineEdit* m_minQuality = nullptr;
    QCheckBox* m_fixedTrims = nullptr;
    QLineEdit* m_trim5 = nullptr;
    QLineEdit* m_length = nullptr;
};

// A box for a whole number of up to digits digits.
QLineEdit* numberEdit(int digits);
// Its number; an empty box reads as 0.
int32_t numberIn(const QLineEdit& edit);
