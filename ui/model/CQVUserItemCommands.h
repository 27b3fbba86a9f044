#pragma once

#include "items/CQVUserItemEditor.h"
#include "platform/base/QVError.h"
#include "ui/model/CQVAddMenu.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CQVDFile;

// The main window's add and edit routine for user items without the window: it finds the
// list and the item a command works on, and runs the item's dialogs on a working copy through
// CQVUserItemEditor. Errors of the factory, of a dialog or of the document are caught and
// handed back, so one damaged item never leaves the window unusable.
class CQVUserItemCommands {
public:
    struct Outcome {
        // IUserItem::DialogOK when the item was stored.
        int32_t Code = IUserItem::DialogCancel;
        // The stored element: the new or edited item (the untouched item of a cancelled edit).
        XmlNode Stored;
        // What stopped the command; the document holds only what was stored before it.
        std::optional<QVError> Error;
        bool StoredOK() const { return Code == IUserItem::DialogOK && !Error; }
    };

    // factory: the item object of a type and subtype, as the build makes it.
    CQVUserItemCommands(CQVDFile& site, CQVUserItemEditor::ItemFactory factory,
                        CQVUserItemEditor::DialogRunner dialogs = {});
    // The factory of items/ with the site alone (outside a build), rooted in programFolder;
    // importVcfChart imports the chart of a new Visual Chartform chart item.
    static CQVUserItemEditor::ItemFactory
    EditingFactory(CQVDFile& site, const std::string& programFolder,
                   std::function<bool(XmlNode item)> importVcfChart = {});

    // Adds an item as the request says as the last child of container.
    Outcome Add(const AddItemRequest& request, XmlNode container);
    // Edits the stored item in its dialog; on OK the edited copy takes its place.
    Outcome Edit(XmlNode stored);

    // The property element that holds a list ("User Items.Items"); null when the key has no
    // full stop or the document has no such property.
    XmlNode ListElement(const std::string& listKey) const;
    // The item with that id anywhere in the list; null when there is none.
    XmlNode Items_Find(const std::string& listKey, const std::string& itemId) const;
    // A page name that no user item uses yet ("ui" and at least two digits).
    std::string Items_ProposeName() const;

private:
    CQVDFile& m_site;
    CQVUserItemEditor m_editor;
};
