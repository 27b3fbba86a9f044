#pragma once

#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/pages/CTableRowDialogModel.h"

#include <array>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;

// "Edit Table Row": the dialog of the table row item over CTableRowDialogModel. Only the boxes
// of the chosen number of cells are enabled.
class frmUITableRow : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUITableRow(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    void Bind();
    void EnableCells();

    CTableRowDialogModel m_model;
    QCheckBox* m_enabled = nullptr;
    QComboBox* m_rowType = nullptr;
    QComboBox* m_pageSection = nullptr;
    QComboBox* m_cells = nullptr;
    std::array<QPlainTextEdit*, CTableRowDialogModel::MaxCells> m_cellBoxes{};
};
