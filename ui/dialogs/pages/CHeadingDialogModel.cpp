/*
 * Asks for the heading's text while the title is blank.
 */
#include "ui/dialogs/pages/CHeadingDialogModel.h"

std::string CHeadingDialogModel::Missing() const {
    return IsBlank(Frame().Title) ? "Enter the heading's text." : "";
}
