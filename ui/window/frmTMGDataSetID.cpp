/*
 * Offers the data sets in a combo box and answers the number of the one confirmed with OK. Rows
 * are added in the order of m_sets, the dialog's own copy of the list, so a row's index is also
 * the index of its pair. Choose wraps the whole course: build, show modally, read the number.
 */
#include "ui/window/frmTMGDataSetID.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmTMGDataSetID::frmTMGDataSetID(QWidget* owner, const DataSets& sets)
    : QDialog(owner), m_sets(sets) {
    setObjectName("frmTMGDataSetID");
    setWindowTitle("Choose TMG Dataset from Project");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    m_cboDataset = new QComboBox(this);
    m_cboDataset->setObjectName("cboDataset");
    // Each entry shows the data set's number before its name: "7: Smith family".
    for (const auto& [name, id] : m_sets)
        m_cboDataset->addItem(QString::number(id) + ": " + QString::fromStdString(name));
    auto* label = new QLabel("&Dataset:", this);
    label->setBuddy(m_cboDataset);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The index is -1 when the list is empty; OK then closes with m_chosen still -1, the same
        // answer as Cancel. With the sets ("A", 3) and ("B", 7), row 1 gives 7.
        const int index = m_cboDataset->currentIndex();
        if (index >= 0)
            m_chosen = m_sets[static_cast<std::size_t>(index)].second;
        accept();
    });
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdCancel");
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_cboDataset);
    layout->addLayout(buttons);
}

int32_t frmTMGDataSetID::Choose(QWidget* owner, const DataSets& sets) {
    frmTMGDataSetID dialog(owner, sets);
    dialog.exec();
    return dialog.Chosen();
}
