/*
 * Runs the modal map events form on an entry and returns its code.
 */
#include "ui/dialogs/CQVUMapEventsSubItem.h"

#include "ui/dialogs/frmUIMapEvents.h"

int32_t CQVUMapEventsSubItem::ShowDialog(XmlNode element) {
    frmUIMapEvents form(m_context, m_owner);
    form.SetItem(element);
    return form.Run();
}
