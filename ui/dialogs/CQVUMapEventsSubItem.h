#pragma once

#include "ui/dialogs/CFormSubItem.h"
#include "ui/dialogs/frmUIMapEvents.h"

// An events entry of a map ("map-item" with "t" "events"): edited in frmUIMapEvents. (The
// build's reading of an entry is items/' CQVUMapEvents.)
class CQVUMapEventsSubItem : public CFormSubItem<frmUIMapEvents> {
public:
    using CFormSubItem::CFormSubItem;
};
