/*
 * Provides the common course of the item dialogs and the helpers they load and save with. SetItem
 * prepares the menu and page lists, lets the subclass load its values through SetupMode and
 * LoadItem, then loads the page properties and proposes a file name if none is set. OK checks
 * CanOK, removes the elements the dialog owns and calls the subclass's SaveItem on the same node.
 * Text, LoadChoice and LoadCheck separate a missing element from one with an empty text, so start
 * values survive only where nothing was stored.
 */
#include "ui/dialogs/model/CItemDialogModel.h"

#include "ui/model/DialogControls.h"

#include <algorithm>

namespace {

constexpr std::size_t MaxChoices = 512;

} // namespace

// Without a callback the image list is just "none"; its first entry is the start value, which
// LoadImage may replace.
CItemDialogModel::CItemDialogModel(const ItemDialogContext& context) : m_context(context) {
    m_imageChoices = SplitChoices(m_context.GraphicChoices ? m_context.GraphicChoices() : "none");
    if (m_imageChoices.empty())
        m_imageChoices.push_back("none");
    m_frame.Image = m_imageChoices.front();
}

// The order matters: the menu default must be set before LoadItem can override it, and the page
// lists are filled before their values are loaded. A null item is remembered and nothing else
// happens; OK then does nothing.
void CItemDialogModel::SetItem(XmlNode item) {
    m_item = item;
    if (!m_item)
        return;
    // An item without the root element counts as nested, the same as one that stores "0".
    m_nested = Text(item, RootItemElement, "0") == "0";
    m_type = item.Attribute("t").value_or("");
    m_subType = item.Attribute("st").value_or("");
    m_menuChoices = SplitChoices(m_nested ? NestedMenuChoices : TopMenuChoices);
    m_frame.Menu =
        m_menuChoices[static_cast<std::size_t>(m_nested ? NestedMenuEntry() : TopMenuEntry())];
    if (HasPageProperties())
        m_pageProperties.FillList(PagesHaveMainContent());
    SetupMode();
    LoadItem(item);
    if (HasPageProperties()) {
        m_pageProperties.Load(item);
        m_pageProperties.SelectFirstUsed();
    }
    // Comes after LoadItem so that a stored file name is never replaced by a proposal.
    if (ProposesFileName() && m_frame.Url.empty() && m_context.ProposeName)
        m_frame.Url = m_context.ProposeName();
}

// Leaves the item and the return code alone when there is no item or CanOK refuses.
void CItemDialogModel::OK() {
    if (!m_item || !CanOK())
        return;
    // Must come before SaveItem, which only adds elements. Text reads the first child of a name,
    // so a leftover element could hide the new value.
    RemoveOwnElements();
    SaveItem(m_item);
    m_returnCode = ReturnOK;
}

// The title must hold more than white space. An item that has an item class and is a page also
// needs a file name; for others the file name may be blank.
bool CItemDialogModel::CanOK() const {
    if (IsBlank(m_frame.Title))
        return false;
    return !(HasItemClass() && IsPageItem()) || !IsBlank(m_frame.Url);
}

int32_t CItemDialogModel::ChoiceIndex(const std::vector<std::string>& choices,
                                      const std::string& value) {
    return DialogControls::FindExact(choices, value);
}

// "None||Left" gives two entries, "A||" gives "A" and an empty one, and an empty list gives a
// single empty entry. Entries past MaxChoices are dropped.
std::vector<std::string> CItemDialogModel::SplitChoices(std::string_view list) {
    std::vector<std::string> entries;
    while (entries.size() < MaxChoices) {
        const std::size_t separator = list.find("||");
        entries.emplace_back(list.substr(0, separator));
        if (separator == std::string_view::npos)
            break;
        list.remove_prefix(separator + 2);
    }
    return entries;
}

// An empty text is blank too, since all_of holds for an empty range.
bool CItemDialogModel::IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

std::string CItemDialogModel::FileNameOf(const std::string& typed) {
    const auto kept = DialogControls::ForceIdentifier({typed, 0, 0});
    return kept ? kept->Text : typed;
}

// Adds a CR only before an LF that lacks one: "a\nb" becomes "a\r\nb", while "a\r\nb" stays the
// same, so repeated calls change nothing more.
std::string CItemDialogModel::CrLf(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n' && (at == 0 || text[at - 1] != '\r'))
            result += '\r';
        result += text[at];
    }
    return result;
}

// The fallback is for a missing element only; one that is present answers its own text, even an
// empty one.
std::string CItemDialogModel::Text(XmlNode item, std::string_view name,
                                   const std::string& fallback) {
    const XmlNode child = item.FirstChildElement(name);
    return child ? child.Text() : fallback;
}

bool CItemDialogModel::Has(XmlNode item, std::string_view name) {
    return static_cast<bool>(item.FirstChildElement(name));
}

std::string CItemDialogModel::ChoiceValue(const std::vector<std::string>& list,
                                          const std::string& stored) {
    const int32_t index = ChoiceIndex(list, stored);
    return index >= 0 ? list[static_cast<std::size_t>(index)] : stored;
}

// A missing element leaves value as it was, so the caller's start value serves as the default.
void CItemDialogModel::LoadChoice(XmlNode item, std::string_view name,
                                  const std::vector<std::string>& list, std::string& value) {
    if (!Has(item, name))
        return;
    value = ChoiceValue(list, Text(item, name));
}

void CItemDialogModel::LoadCheck(XmlNode item, std::string_view name, bool& value) {
    if (Has(item, name))
        value = Text(item, name) != "0";
}

void CItemDialogModel::AddElement(XmlNode item, const std::string& name, const std::string& text) {
    item.AddElement(name, text);
}

// With neither an element nor a fallback, the entry set by SetItem stays. A text the menu list
// does not offer becomes the last entry and is not kept.
void CItemDialogModel::LoadMenu(XmlNode item, const std::string& fallback) {
    const std::string value = Text(item, "menu", fallback);
    if (value.empty() && !Has(item, "menu"))
        return;
    const int32_t index = ChoiceIndex(m_menuChoices, value);
    m_frame.Menu =
        index >= 0 ? m_menuChoices[static_cast<std::size_t>(index)] : m_menuChoices.back();
}

// Unlike the menu, an image name outside the list is kept as stored. A missing or empty one leaves
// the start image.
void CItemDialogModel::LoadImage(XmlNode item) {
    const std::string value = Text(item, "image");
    if (value.empty())
        return;
    const int32_t index = ChoiceIndex(m_imageChoices, value);
    m_frame.Image = index >= 0 ? m_imageChoices[static_cast<std::size_t>(index)] : value;
}

// Removes every child with an owned name, duplicates included; children with other names are left
// in the item.
void CItemDialogModel::RemoveOwnElements() {
    std::vector<std::string> names = OwnElements();
    names.emplace_back(RootItemElement);
    if (HasPageProperties())
        for (std::string& name : m_pageProperties.Elements())
            names.push_back(std::move(name));
    // The nodes are collected first, because removing one during the walk would break the step to
    // its next sibling.
    std::vector<XmlNode> doomed;
    for (XmlNode child = m_item.FirstChildElement(); child; child = child.NextSiblingElement())
        if (std::find(names.begin(), names.end(), child.Name()) != names.end())
            doomed.push_back(child);
    for (XmlNode child : doomed)
        m_item.RemoveChild(child);
}
