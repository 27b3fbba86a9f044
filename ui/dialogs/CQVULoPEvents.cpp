/*
 * Runs the form for a people list's events entry and returns its code.
 */
#include "ui/dialogs/CQVULoPEvents.h"

#include "ui/dialogs/frmUILoPEvents.h"

int32_t CQVULoPEvents::ShowDialog(XmlNode element) {
    frmUILoPEvents form(m_context, m_owner);
    form.SetItem(element);
    return form.Run();
}
