#pragma once

#include "ui/dialogs/pages/CFreeHtmlForm.h"
#include "ui/dialogs/pages/CTextDialogModel.h"

// "Edit Text": the dialog of text items over CTextDialogModel.
class frmUIText : public CFreeHtmlForm {
    Q_OBJECT

public:
    frmUIText(const ItemDialogContext& context, QWidget* owner);

private:
    CTextDialogModel m_model;
};
