#pragma once

#include "ui/dialogs/pages/CFreeHtmlDialogModel.h"

// "Edit Heading": a heading element ("title") with the author's HTML after it.
class CHeadingDialogModel : public CFreeHtmlDialogModel {
public:
    explicit CHeadingDialogModel(const ItemDialogContext& context)
        : CFreeHtmlDialogModel(context, "Both") {}
    std::string Caption() const override { return "Edit Heading"; }
    std::string HelpPage() const override { return "userheading.htm"; }
    bool HasLevel() const override { return true; }
    // The heading text holds more than blanks.
    std::string Missing() const override;
};
