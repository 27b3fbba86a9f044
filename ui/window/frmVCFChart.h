#pragma once

#include "charts/CQVVcfQuality.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QComboBox;
class QLineEdit;

// "VCF Chart Properties": asks for the JPEG quality of a Visual Chartform chart about to be
// imported, from the ten entries of CQVVcfQuality, and shows the chart's file name. OK is the
// default button and Escape cancels; the window has no close box.
class frmVCFChart : public QDialog {
    Q_OBJECT

public:
    explicit frmVCFChart(QWidget* owner);

    void SetFileName(const std::string& text);
    int32_t Quality() const { return m_quality.Quality(); }
    // Selects the entry of that value; a value no entry has is kept and none is selected.
    void SetQuality(int32_t quality);
    // Open while shown, then OK or Cancel.
    CQVVcfQuality::Result Result() const { return m_quality.Outcome; }

protected:
    void reject() override;

private:
    CQVVcfQuality m_quality;
    QLineEdit* m_chart = nullptr;
    QComboBox* m_qualities = nullptr;
};
