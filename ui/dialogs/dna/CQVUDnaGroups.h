#pragma once

#include "ui/dialogs/frame/ISubItem.h"
#include "ui/dialogs/frame/ItemDialogContext.h"

class QWidget;

// A "dna-group" sub item (one group of a DNA table): edited in frmUIDnaGroup. Its parent is
// the item's list of groups, which a new group's row class follows.
class CQVUDnaGroups : public ISubItem {
public:
    CQVUDnaGroups(const ItemDialogContext& context, QWidget* owner, XmlNode parent)
        : m_context(context), m_owner(owner), m_parent(parent) {}

    int32_t ShowDialog(XmlNode element) override;

private:
    const ItemDialogContext& m_context;
    QWidget* m_owner;
    XmlNode m_parent;
};
