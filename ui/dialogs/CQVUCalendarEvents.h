#pragma once

#include "ui/dialogs/model/ISubItem.h"
#include "ui/dialogs/model/ItemDialogContext.h"

class QWidget;

// An event entry of a calendar: edited in frmUICalendarEvents.
class CQVUCalendarEvents : public ISubItem {
public:
    CQVUCalendarEvents(const ItemDialogContext& context, QWidget* owner)
        : m_context(context), m_owner(owner) {}

    int32_t ShowDialog(XmlNode element) override;

private:
    const ItemDialogContext& m_context;
    QWidget* m_owner;
};
