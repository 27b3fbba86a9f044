#pragma once

#include "ui/dialogs/calendar/frmUICalendarEvents.h"
#include "ui/dialogs/frame/CFormSubItem.h"

// An event entry of a calendar: edited in frmUICalendarEvents.
class CQVUCalendarEvents : public CFormSubItem<frmUICalendarEvents> {
public:
    using CFormSubItem::CFormSubItem;
};
