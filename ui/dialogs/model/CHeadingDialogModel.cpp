#include "ui/dialogs/model/CHeadingDialogModel.h"

bool CHeadingDialogModel::CanOK() const {
    return !IsBlank(Frame().Title);
}
