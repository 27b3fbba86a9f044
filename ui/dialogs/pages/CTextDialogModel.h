#pragma once

#include "ui/dialogs/pages/CFreeHtmlDialogModel.h"

// "Edit Text": a block of the author's HTML; the title only names it in the item tree.
class CTextDialogModel : public CFreeHtmlDialogModel {
public:
    explicit CTextDialogModel(const ItemDialogContext& context)
        : CFreeHtmlDialogModel(context, "None") {}
    std::string Caption() const override { return "Edit Text"; }
    std::string HelpPage() const override { return "usertext.htm"; }
    bool HasLevel() const override { return false; }
    // The title and the text both hold more than blanks.
    std::string Missing() const override;
};
