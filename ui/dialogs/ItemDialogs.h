#pragma once

#include "items/CQVUserItemEditor.h"
#include "ui/dialogs/frame/ItemDialogContext.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

class IUserItem;
class QWidget;

// The item dialogs of the program by item type and subtype: the window hands RunItemDialog
// (through Runner) to CQVUserItemEditor, which calls it with the working copy of the item
// being added or edited. An item type without a dialog here falls back on the item object's
// own ShowDialog.
class ItemDialogs {
public:
    // Runs a dialog on the item element and answers its return code (1 OK, 2 Cancel).
    using Dialog =
        std::function<int32_t(XmlNode item, const ItemDialogContext& context, QWidget* owner)>;

    // The program's dialogs, owned by the window `owner`.
    ItemDialogs(QWidget* owner, ItemDialogContext context);

    // A dialog for every subtype of type t, or for one subtype (which then comes first).
    void Register(const std::string& t, Dialog dialog);
    void Register(const std::string& t, const std::string& st, Dialog dialog);
    bool Has(const std::string& t, const std::string& st) const;

    // Shows the dialog of the item's type and subtype ("t", "st") on the item; the object's own
    // ShowDialog when there is none.
    int32_t RunItemDialog(IUserItem& object, XmlNode item);
    // RunItemDialog for CQVUserItemEditor; valid while this object lives.
    CQVUserItemEditor::DialogRunner Runner();

    ItemDialogContext& Context() { return m_context; }

    // Makes a form, gives it the item, shows it modally and answers its return code.
    template <class Form>
    static int32_t RunForm(XmlNode item, const ItemDialogContext& context, QWidget* owner) {
        Form form(context, owner);
        form.SetItem(item);
        return form.Run();
    }

private:
    void RegisterProgramDialogs();
    const Dialog* Find(const std::string& t, const std::string& st) const;

    QWidget* m_owner;
    ItemDialogContext m_context;
    std::map<std::pair<std::string, std::string>, Dialog> m_bySubtype;
    std::map<std::string, Dialog> m_byType;
};
