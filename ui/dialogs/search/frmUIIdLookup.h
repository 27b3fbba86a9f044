#pragma once

#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/search/CIdLookupDialogModel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// "Edit ID Lookup": the dialog of an "ID Lookup" item over CIdLookupDialogModel.
class frmUIIdLookup : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUIIdLookup(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    CIdLookupDialogModel m_model;
    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_title = nullptr;
    QComboBox* m_pageSection = nullptr;
    QComboBox* m_clear = nullptr;
};
