/*
 * Runs the modal calendar events form on an entry and returns its code.
 */
#include "ui/dialogs/CQVUCalendarEvents.h"

#include "ui/dialogs/frmUICalendarEvents.h"

int32_t CQVUCalendarEvents::ShowDialog(XmlNode element) {
    frmUICalendarEvents form(m_context, m_owner);
    form.SetItem(element);
    return form.Run();
}
