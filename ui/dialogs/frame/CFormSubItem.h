#pragma once

#include "ui/dialogs/frame/ISubItem.h"
#include "ui/dialogs/frame/ItemDialogContext.h"

class QWidget;

// A sub item edited in the item dialog Form: ShowDialog opens the form modally on the element
// and answers how it was closed.
template <class Form>
class CFormSubItem : public ISubItem {
public:
    CFormSubItem(const ItemDialogContext& context, QWidget* owner)
        : m_context(context), m_owner(owner) {}

    int32_t ShowDialog(XmlNode element) override {
        Form form(m_context, m_owner);
        form.SetItem(element);
        return form.Run();
    }

private:
    const ItemDialogContext& m_context;
    QWidget* m_owner;
};
