#pragma once

#include "ui/dialogs/pages/CFreeHtmlForm.h"
#include "ui/dialogs/pages/CHeadingDialogModel.h"

// "Edit Heading": the dialog of heading items over CHeadingDialogModel.
class frmUIHeading : public CFreeHtmlForm {
    Q_OBJECT

public:
    frmUIHeading(const ItemDialogContext& context, QWidget* owner);

private:
    CHeadingDialogModel m_model;
};
