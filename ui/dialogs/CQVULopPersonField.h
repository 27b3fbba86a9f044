#pragma once

#include "ui/dialogs/model/ISubItem.h"
#include "ui/dialogs/model/ItemDialogContext.h"

class QWidget;

// The person-field column of a list of people: edited in frmUILoPPersonField.
class CQVULopPersonField : public ISubItem {
public:
    CQVULopPersonField(const ItemDialogContext& context, QWidget* owner)
        : m_context(context), m_owner(owner) {}

    int32_t ShowDialog(XmlNode element) override;

private:
    const ItemDialogContext& m_context;
    QWidget* m_owner;
};
