/*
 * Runs the add and edit dialogs of user items through one CQVUserItemEditor and turns a QVError
 * into part of the returned Outcome. The lookups are separate from that: a list is found by its
 * property key, and an item by searching that list's tree. A caller can thus find an element first
 * and then pass it to Add or Edit.
 */
#include "ui/model/CQVUserItemCommands.h"

#include "items/CQVUserItemFactory.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVProperty.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVItemLinks.h"

#include <memory>
#include <utility>

namespace {

// The first item at or below parent whose id is itemId, in document order.
XmlNode FindById(XmlNode parent, const std::string& itemId) {
    // Depth first: an item is tested before its children, and its whole subtree before its next
    // sibling.
    for (XmlNode item : XmlDoc::Children(parent, "item")) {
        if (XmlDoc::Attr(item, "id") == itemId)
            return item;
        if (XmlNode inner = FindById(item, itemId))
            return inner;
    }
    return {};
}

} // namespace

CQVUserItemCommands::CQVUserItemCommands(CQVDFile& site, CQVUserItemEditor::ItemFactory factory,
                                         CQVUserItemEditor::DialogRunner dialogs)
    : m_site(site), m_editor(site, std::move(factory), std::move(dialogs)) {}

CQVUserItemEditor::ItemFactory
CQVUserItemCommands::EditingFactory(CQVDFile& site, const std::string& programFolder,
                                    std::function<bool(XmlNode item)> importVcfChart) {
    // The returned factory keeps its own copy of these services, so it may outlive this call. The
    // shared pointer in it has a deleter that does nothing, so site must outlive the factory.
    UserItemServices services;
    // The window owns the document; the items only borrow it for one command.
    services.Site = std::shared_ptr<CQVDFile>(&site, [](CQVDFile*) {});
    services.ProgramFolder = programFolder;
    services.ImportVcfChart = std::move(importVcfChart);
    return [services](const std::string& t, const std::string& st) {
        return UserItems_New(t, st, services);
    };
}

CQVUserItemCommands::Outcome CQVUserItemCommands::Add(const AddItemRequest& request,
                                                      XmlNode container) {
    Outcome outcome;
    try {
        const CQVUserItemEditor::Result result =
            m_editor.Add(container, request.ItemType, request.ItemSubType, request.Title,
                         request.URL, request.Image);
        // Reached only when the editor returned, so after an error the outcome keeps DialogCancel
        // and a null element.
        outcome.Code = result.Code;
        outcome.Stored = result.Stored;
    } catch (QVError& error) {
        outcome.Error = error.PassOn("CQVUserItemCommands", "Add");
    }
    return outcome;
}

CQVUserItemCommands::Outcome CQVUserItemCommands::Edit(XmlNode stored) {
    Outcome outcome;
    // Set before the editor runs, so that an edit that fails still hands back the item it was
    // called for.
    outcome.Stored = stored;
    try {
        const CQVUserItemEditor::Result result = m_editor.Edit(stored);
        outcome.Code = result.Code;
        outcome.Stored = result.Stored;
    } catch (QVError& error) {
        outcome.Error = error.PassOn("CQVUserItemCommands", "Edit");
    }
    return outcome;
}

XmlNode CQVUserItemCommands::ListElement(const std::string& listKey) const {
    // A key such as "Items" without a section part, or a site that is not loaded, ends here before
    // the documents are touched.
    if (listKey.find('.') == std::string::npos || !m_site.IsLoaded())
        return {};
    return CQVProperty(m_site.Documents()).FindValueNode(listKey);
}

XmlNode CQVUserItemCommands::Items_Find(const std::string& listKey,
                                        const std::string& itemId) const {
    XmlNode list = ListElement(listKey);
    // The search starts below the list element, so the list itself is never the result.
    return list ? FindById(list, itemId) : XmlNode();
}

std::string CQVUserItemCommands::Items_ProposeName() const {
    return CQVItemLinks::Items_ProposeName(m_site);
}
