#pragma once

#include "ui/dialogs/CFormSubItem.h"
#include "ui/dialogs/frmUICalendarEvents.h"

// An event entry of a calendar: edited in frmUICalendarEvents.
class CQVUCalendarEvents : public CFormSubItem<frmUICalendarEvents> {
public:
    using CFormSubItem::CFormSubItem;
};
