#pragma once

#include "ui/dialogs/frame/CFormSubItem.h"
#include "ui/dialogs/lists/frmUILoPEvents.h"

// The events column of a list of people: edited in frmUILoPEvents.
class CQVULoPEvents : public CFormSubItem<frmUILoPEvents> {
public:
    using CFormSubItem::CFormSubItem;
};
