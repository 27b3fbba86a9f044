#pragma once

#include "ui/dialogs/model/ISubItem.h"
#include "ui/dialogs/model/ItemDialogContext.h"

class QWidget;

// A "dna-member" sub item (one person of a DNA table group or a DNA chart): edited in
// frmUIDnaMember.
class CQVUDnaMember : public ISubItem {
public:
    CQVUDnaMember(const ItemDialogContext& context, QWidget* owner)
        : m_context(context), m_owner(owner) {}

    int32_t ShowDialog(XmlNode element) override;

private:
    const ItemDialogContext& m_context;
    QWidget* m_owner;
};
