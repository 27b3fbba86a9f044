#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QComboBox;

// "Choose TMG Dataset from Project": one of the project's data sets, or none when cancelled.
class frmTMGDataSetID : public QDialog {
    Q_OBJECT

public:
    using DataSets = std::vector<std::pair<std::string, int32_t>>;

    frmTMGDataSetID(QWidget* owner, const DataSets& sets);
    // The number of the data set chosen with OK; -1 before, and after Cancel.
    int32_t Chosen() const { return m_chosen; }

    // Shows the dialog modally over owner and answers the chosen number, -1 when cancelled.
    static int32_t Choose(QWidget* owner, const DataSets& sets);

private:
    QComboBox* m_cboDataset = nullptr;
    DataSets m_sets;
    int32_t m_chosen = -1;
};
