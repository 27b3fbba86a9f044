/*
 * Allows OK only when title and text both hold more than blanks.
 */
#include "ui/dialogs/model/CTextDialogModel.h"

bool CTextDialogModel::CanOK() const {
    return !IsBlank(Frame().Title) && !IsBlank(Block().Text);
}
