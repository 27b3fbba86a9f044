#pragma once

#include "ui/dialogs/frame/ISubItem.h"

// The spacer column of a list of people: an empty cell, with nothing to ask.
class CQVULopSpacer : public ISubItem {
public:
    static constexpr const char* Title = "Spacer";

    // Makes the element a spacer (only the title "Spacer") and answers OK.
    int32_t ShowDialog(XmlNode element) override;
};
