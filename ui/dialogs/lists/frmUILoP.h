#pragma once

#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/lists/CLoPDialogModel.h"

#include <memory>

class CSubItemListBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// "Edit List of People": the dialog of the list-of-people item over CLoPDialogModel, with its
// columns in a sub-item list (each kind edited in its own dialog).
class frmUILoP : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUILoP(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    void Bind();
    void UpdateFlag();
    // The sub-item object of a column kind; null for a kind without one.
    std::unique_ptr<ISubItem> NewColumn(const std::string& elementName, const std::string& subType);

    const ItemDialogContext& m_context;
    CLoPDialogModel m_model;
    HeadingRows m_heading;
    QLineEdit* m_class = nullptr;
    FlagFilterRows m_flagFilter;
    QComboBox* m_sortOrder = nullptr;
    QComboBox* m_nameFormat = nullptr;
    QComboBox* m_nameOption = nullptr;
    QComboBox* m_dateFormat = nullptr;
    CSubItemListBox* m_columns = nullptr;
};
