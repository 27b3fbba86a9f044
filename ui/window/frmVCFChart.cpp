/*
 * Asks for a chart's JPEG quality and records whether the user confirmed it. m_quality holds the
 * value and the outcome, and the combo box mirrors it: a user's choice goes into m_quality, while
 * SetQuality changes m_quality first and then the selected row.
 */
#include "ui/window/frmVCFChart.h"

#include "ui/controls/OkCancelButtons.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmVCFChart::frmVCFChart(QWidget* owner) : QDialog(owner) {
    setObjectName("frmVCFChart");
    setWindowTitle("VCF Chart Properties");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_chart = new QLineEdit(this);
    m_chart->setObjectName("txtChart");
    m_chart->setReadOnly(true);
    m_chart->setMinimumWidth(280);
    form->addRow("&Chart:", m_chart);
    m_qualities = new QComboBox(this);
    m_qualities->setObjectName("cmbQuality");
    // Rows follow the order of Entries, so a row's index can be passed to Choose and Selected can
    // be used as a row. The label's length is passed along, so no terminating null is needed.
    for (const CQVVcfQuality::Entry& entry : CQVVcfQuality::Entries)
        m_qualities->addItem(
            QString::fromUtf8(entry.Label.data(), static_cast<qsizetype>(entry.Label.size())),
            entry.Value);
    m_qualities->setCurrentIndex(m_quality.Selected());
    form->addRow("JPEG &Quality:", m_qualities);
    layout->addLayout(form);

    const auto [ok, cancel] = AddOkCancelButtons(*this, *layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated fires for the user's choices but not for setCurrentIndex, so selecting a row from
    // code does not write back into m_quality.
    connect(m_qualities, &QComboBox::activated, this,
            [this](int index) { m_quality.Choose(index); });
    connect(ok, &QPushButton::clicked, this, [this] {
        m_quality.Outcome = CQVVcfQuality::OK;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &frmVCFChart::reject);
}

void frmVCFChart::SetFileName(const std::string& text) {
    m_chart->setText(QString::fromStdString(text));
}

void frmVCFChart::SetQuality(int32_t quality) {
    m_quality.SetQuality(quality);
    m_qualities->setCurrentIndex(m_quality.Selected());
}

void frmVCFChart::reject() {
    // Cancel and Escape both arrive here; the outcome is set before the base class ends the
    // display, so whoever waits for that finds it in place.
    m_quality.Outcome = CQVVcfQuality::Cancel;
    QDialog::reject();
}
