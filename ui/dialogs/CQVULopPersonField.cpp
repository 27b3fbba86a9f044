/*
 * Runs the form for a people list's person field and returns its code.
 */
#include "ui/dialogs/CQVULopPersonField.h"

#include "ui/dialogs/frmUILoPPersonField.h"

int32_t CQVULopPersonField::ShowDialog(XmlNode element) {
    frmUILoPPersonField form(m_context, m_owner);
    form.SetItem(element);
    return form.Run();
}
