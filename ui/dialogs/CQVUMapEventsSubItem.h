#pragma once

#include "ui/dialogs/model/ISubItem.h"
#include "ui/dialogs/model/ItemDialogContext.h"

class QWidget;

// An events entry of a map ("map-item" with "t" "events"): edited in frmUIMapEvents. (The
// build's reading of an entry is items/' CQVUMapEvents.)
class CQVUMapEventsSubItem : public ISubItem {
public:
    CQVUMapEventsSubItem(const ItemDialogContext& context, QWidget* owner)
        : m_context(context), m_owner(owner) {}

    int32_t ShowDialog(XmlNode element) override;

private:
    const ItemDialogContext& m_context;
    QWidget* m_owner;
};
