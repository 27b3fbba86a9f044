#pragma once

#include "sitedef/IUserItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CQVDFile;

// Adding and editing a user item of the site file through its item object. The item's dialog
// works on a working copy (a new element, or a copy of the stored one); the site file changes
// only when the dialog answers OK, so a cancelled dialog leaves it as it was.
class CQVUserItemEditor {
public:
    // The item object of a type and subtype (the user-item factory); nullptr for a chart of an
    // unknown kind.
    using ItemFactory =
        std::function<std::unique_ptr<IUserItem>(const std::string& t, const std::string& st)>;

    struct Result {
        // DialogOK when the item was stored; otherwise what stopped it (the dialog's answer,
        // or DialogCancel from the step before a new item's dialog).
        int32_t Code = IUserItem::DialogCancel;
        // The stored element: the new or edited item on OK, else the untouched item (null
        // when adding).
        XmlNode Stored;
    };

    // Shows the item's dialog on the working copy and answers its code. The window passes its
    // own (the Qt dialogs); without one the item object's ShowDialog answers.
    using DialogRunner = std::function<int32_t(IUserItem& object, XmlNode workingCopy)>;

    CQVUserItemEditor(CQVDFile& site, ItemFactory factory, DialogRunner dialogs = {});

    // Adds an item of type t and subtype st as the last child of container: an item list's
    // property element, or the item that will hold it. Title, url and image are set when not
    // empty.
    Result Add(XmlNode container, const std::string& t, const std::string& st,
               const std::string& title, const std::string& url, const std::string& image);
    // Edits the stored item in its dialog and on OK puts the edited copy in its place.
    Result Edit(XmlNode stored);

    // The child that tells the dialogs where the item sits; it never reaches the site file.
    static constexpr const char* RootItemElement = "root-item";

private:
    int32_t ShowDialog(IUserItem& object, XmlNode copy);
    std::unique_ptr<IUserItem> NewItem(const std::string& t, const std::string& st);
    // "root-item" for the dialogs: "1" for an item directly in a list, "0" inside another
    // item.
    static std::string RootItemValue(XmlNode container);
    // Puts the working copy's attributes and content into the stored element, where it is.
    static void ReplaceContent(XmlNode stored, XmlNode copy);

    CQVDFile& m_site;
    ItemFactory m_factory;
    DialogRunner m_dialogs;
};
