#pragma once

#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/lists/CLoPPersonFieldDialogModel.h"

class QComboBox;
class QLineEdit;

// "Edit List of People Person Field": the dialog of a person-field column over
// CLoPPersonFieldDialogModel.
class frmUILoPPersonField : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUILoPPersonField(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    CLoPPersonFieldDialogModel m_model;
    QLineEdit* m_heading = nullptr;
    QComboBox* m_field = nullptr;
};
