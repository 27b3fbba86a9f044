/*
 * Runs the modal DNA member form on an entry and returns its code.
 */
#include "ui/dialogs/CQVUDnaMember.h"

#include "ui/dialogs/frmUIDnaMember.h"

int32_t CQVUDnaMember::ShowDialog(XmlNode element) {
    frmUIDnaMember form(m_context, m_owner);
    form.SetItem(element);
    return form.Run();
}
