/*
 * Edits a DNA group, handing the form its parent before the item.
 */
#include "ui/dialogs/CQVUDnaGroups.h"

#include "ui/dialogs/frmUIDnaGroup.h"

int32_t CQVUDnaGroups::ShowDialog(XmlNode element) {
    frmUIDnaGroup form(m_context, m_owner);
    form.SetParent(m_parent);
    form.SetItem(element);
    return form.Run();
}
