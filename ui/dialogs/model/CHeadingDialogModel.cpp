/*
 * Answers a prompt while the heading's title is blank, otherwise "".
 */
#include "ui/dialogs/model/CHeadingDialogModel.h"

std::string CHeadingDialogModel::Missing() const {
    return IsBlank(Frame().Title) ? "Enter the heading's text." : "";
}
