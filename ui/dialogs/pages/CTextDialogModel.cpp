/*
 * Names the first blank box, title before text, or returns an empty string.
 */
#include "ui/dialogs/pages/CTextDialogModel.h"

std::string CTextDialogModel::Missing() const {
    if (IsBlank(Frame().Title))
        return "Enter a title (it names the text in the list of items).";
    if (IsBlank(Block().Text))
        return "Enter the text.";
    return {};
}
