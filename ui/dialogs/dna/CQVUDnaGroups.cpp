/*
 * Runs the group dialog on one element, setting its parent list before the item.
 */
#include "ui/dialogs/dna/CQVUDnaGroups.h"

#include "ui/dialogs/dna/frmUIDnaGroup.h"

int32_t CQVUDnaGroups::ShowDialog(XmlNode element) {
    frmUIDnaGroup form(m_context, m_owner);
    form.SetParent(m_parent);
    form.SetItem(element);
    return form.Run();
}
