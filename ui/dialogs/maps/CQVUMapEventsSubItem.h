#pragma once

#include "ui/dialogs/frame/CFormSubItem.h"
#include "ui/dialogs/maps/frmUIMapEvents.h"

// An events entry of a map ("map-item" with "t" "events"): edited in frmUIMapEvents. (The
// build's reading of an entry is items/' CQVUMapEvents.)
class CQVUMapEventsSubItem : public CFormSubItem<frmUIMapEvents> {
public:
    using CFormSubItem::CFormSubItem;
};
