/*
 * Runs an item's dialog on a copy in a document of its own and carries the result into the site
 * file only after the answer is OK. Adding appends the finished copy to the container; editing
 * swaps the content of the stored element where it stands. Both put a marker child into the copy
 * for the dialog, and ShowDialog takes it out on OK, so the copy must go through ShowDialog before
 * it is stored.
 */
#include "items/CQVUserItemEditor.h"

#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/XmlDoc.h"

#include <utility>

namespace {

// The element that holds the items of an item list ("User Items.Items", ...).
constexpr const char* PropertyElement = "p";

} // namespace

// The site is held by reference and must outlive the editor.
CQVUserItemEditor::CQVUserItemEditor(CQVDFile& site, ItemFactory factory, DialogRunner dialogs)
    : m_site(site), m_factory(std::move(factory)), m_dialogs(std::move(dialogs)) {}

CQVUserItemEditor::Result CQVUserItemEditor::Add(XmlNode container, const std::string& t,
                                                 const std::string& st, const std::string& title,
                                                 const std::string& url, const std::string& image) {
    // The object is made first, so an unknown type raises before a new id is asked for.
    std::unique_ptr<IUserItem> object = NewItem(t, st);
    XmlDoc working = XmlDoc::WithRoot("item");
    XmlNode copy = working.Root();
    XmlDoc::SetAttr(copy, "t", t);
    if (!st.empty())
        XmlDoc::SetAttr(copy, "st", st);
    XmlDoc::SetAttr(copy, "id", m_site.NewItemId());
    if (!title.empty())
        XmlDoc::AppendElement(copy, "title", title);
    if (!url.empty())
        XmlDoc::AppendElement(copy, "url", url);
    if (!image.empty())
        XmlDoc::AppendElement(copy, "image", image);
    XmlDoc::AppendElement(copy, RootItemElement, RootItemValue(container));

    Result result;
    // A cancel here returns the default result, DialogCancel with a null Stored, and the main
    // dialog is not shown.
    if (object->PreAddDialog(copy) == IUserItem::DialogCancel)
        return result;
    result.Code = ShowDialog(*object, copy);
    if (result.Code != IUserItem::DialogOK)
        return result;
    result.Stored = XmlDoc::AppendCopy(container, copy);
    m_site.SetChanged(true);
    return result;
}

CQVUserItemEditor::Result CQVUserItemEditor::Edit(XmlNode stored) {
    std::unique_ptr<IUserItem> object =
        NewItem(XmlDoc::Attr(stored, "t"), XmlDoc::Attr(stored, "st"));
    XmlDoc working = XmlDoc::WithRoot("working-copy");
    XmlNode copy = XmlDoc::AppendCopy(working.Root(), stored);
    XmlDoc::AppendElement(copy, RootItemElement, RootItemValue(XmlDoc::Parent(stored)));

    Result result;
    result.Stored = stored;
    // On OK the marker is gone by the time the two texts are compared; left in, it would make
    // every OK look like a change.
    result.Code = ShowDialog(*object, copy);
    // OK without a change leaves the site file as it is, not marked as changed.
    if (result.Code != IUserItem::DialogOK || XmlDoc::OuterXml(copy) == XmlDoc::OuterXml(stored))
        return result;
    ReplaceContent(stored, copy);
    m_site.SetChanged(true);
    return result;
}

int32_t CQVUserItemEditor::ShowDialog(IUserItem& object, XmlNode copy) {
    const int32_t code = m_dialogs ? m_dialogs(object, copy) : object.ShowDialog(copy);
    // A dialog that kept the marker must not write it into the site file.
    if (code == IUserItem::DialogOK)
        while (XmlNode marker = XmlDoc::FirstChild(copy, RootItemElement))
            XmlDoc::Remove(marker);
    return code;
}

std::unique_ptr<IUserItem> CQVUserItemEditor::NewItem(const std::string& t, const std::string& st) {
    std::unique_ptr<IUserItem> object = m_factory(t, st);
    // A chart of a kind the program does not know has no object and so no dialog.
    if (!object)
        throw QVError(-1, "Unrecognized type: " + t + "." + st, "UserItems_AddOrEdit");
    return object;
}

std::string CQVUserItemEditor::RootItemValue(XmlNode container) {
    return XmlDoc::Name(container) == PropertyElement ? "1" : "0";
}

void CQVUserItemEditor::ReplaceContent(XmlNode stored, XmlNode copy) {
    // Only these attributes are carried over, and one that the copy lacks keeps its stored value.
    // The children are all replaced, but the element itself stays in the tree, so the node in
    // Result.Stored is still the item.
    for (const char* name : {"t", "st", "id"})
        if (XmlDoc::HasAttr(copy, name))
            XmlDoc::SetAttr(stored, name, XmlDoc::Attr(copy, name));
    for (XmlNode child : XmlDoc::ChildNodes(stored))
        XmlDoc::Remove(child);
    for (XmlNode child : XmlDoc::ChildNodes(copy))
        XmlDoc::AppendCopy(stored, child);
}
