/*
 * Keeps the flag, location and position of an icon item, and the icon files of the chosen flag
 * with their titles and links. LoadItem and the dialog choose a flag through SelectFlag, which
 * rebuilds the list with ReloadIcons. Title and link edits go to both m_icons and m_edited, so
 * they survive a rebuild. SaveItem writes the item itself, while SaveSiteValues writes the edited
 * icons to the shared values document.
 */
#include "ui/dialogs/flags/CFlagIconDialogModel.h"

#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "pages/CFlagIcons.h"
#include "sitedef/XmlDoc.h"

#include <algorithm>

namespace {

constexpr std::string_view IconValueCharacters = "abcdefghijklmnopqrstuvwxyz0123456789?-";

// The property element of the site's icon descriptions, or none.
XmlNode IconsProperty(const XmlDoc& values) {
    return values.SelectFirst(values.Root(), "//s[n='Icons']/p[n='Icons']");
}

// The Icon item of a file, compared in code (file names never go into a query).
XmlNode IconItem(XmlNode property, const std::string& file) {
    for (XmlNode item = property.FirstChildElement("item"); item;
         item = item.NextSiblingElement("item")) {
        const XmlNode url = item.FirstChildElement("url");
        if (item.Attribute("t").value_or("") == "Icon" && url && url.Text() == file)
            return item;
    }
    return {};
}

} // namespace

// The values document is borrowed, not owned: the pointer may be null, and otherwise the document
// must outlive the model.
CFlagIconDialogModel::CFlagIconDialogModel(const ItemDialogContext& context,
                                           std::vector<Flag> flags,
                                           std::filesystem::path inputFolder, XmlDoc* values)
    : CItemDialogModel(context), m_flags(std::move(flags)), m_inputFolder(std::move(inputFolder)),
      m_values(values), m_locations(SplitChoices(LocationChoices)),
      m_positions(SplitChoices(PositionChoices)) {}

void CFlagIconDialogModel::LoadItem(XmlNode item) {
    m_edited.clear();
    const std::string label = Text(item, "flag-label");
    Frame().Enabled = true;
    // Defaults for a new item: the first location, "Person Name", and the second position, "Before
    // Name".
    Location = m_locations[0];
    Position = m_positions[1];
    // A new item that already carries a flag label is read below like a stored one.
    if (IsNew() && label.empty()) {
        SelectFlag(m_flags.empty() ? -1 : 0);
        return;
    }
    std::vector<std::string> labels;
    for (const Flag& flag : m_flags)
        labels.push_back(flag.Label);
    // Texts the lists do not offer stay as stored. The build takes icon flags whose
    // "enabled" is "1".
    Location = Text(item, "location");
    Position = Text(item, "position");
    Frame().Enabled = Text(item, "enabled") == "1";
    // An index outside the flag list turns into -1, no flag, in SelectFlag.
    SelectFlag(ChoiceIndex(labels, label));
}

void CFlagIconDialogModel::SelectFlag(int32_t index) {
    // With three flags, 0 to 2 are kept and 3 gives -1. The index is set before the reload, which
    // reads it, so it stays set when listing the folder raises.
    FlagIndex = index >= 0 && index < static_cast<int32_t>(m_flags.size()) ? index : -1;
    ReloadIcons();
}

void CFlagIconDialogModel::ReloadIcons() {
    // Cleared before anything can return or raise, so icons of the flag chosen before do not
    // linger.
    m_icons.clear();
    m_prefix.clear();
    if (FlagIndex < 0)
        return;
    const std::string& label = m_flags[static_cast<std::size_t>(FlagIndex)].Label;
    CFlagIcons icons(m_values);
    icons.SetFlagLabel(label);
    m_prefix = icons.FilePrefix();
    // The label is compared in upper case, so "BirthOrder" matches too.
    if (CaseMap::Instance().Upper(label) == "BIRTHORDER")
        icons.SetValueLength(2);
    icons.SetFolder(m_inputFolder.string());
    for (int32_t i = 0; i < icons.Count(); ++i) {
        Icon icon{icons.IconFile(i), icons.IconTitle(i), icons.IconHRef(i)};
        // The values document does not have the edits until SaveSiteValues runs, so a pending edit
        // replaces what was just read, matched by file name.
        auto edited = std::find_if(m_edited.begin(), m_edited.end(),
                                   [&icon](const Icon& e) { return e.File == icon.File; });
        if (edited != m_edited.end())
            icon = *edited;
        m_icons.push_back(std::move(icon));
    }
}

void CFlagIconDialogModel::SetIconTitle(std::size_t index, const std::string& title) {
    Icon& icon = m_icons.at(index);
    icon.Title = title;
    // One entry per file: a second edit of the same icon overwrites the first. The whole icon is
    // recorded, so title and link are saved together.
    auto edited = std::find_if(m_edited.begin(), m_edited.end(),
                               [&icon](const Icon& e) { return e.File == icon.File; });
    if (edited == m_edited.end())
        m_edited.push_back(icon);
    else
        *edited = icon;
}

void CFlagIconDialogModel::SetIconHRef(std::size_t index, const std::string& href) {
    Icon& icon = m_icons.at(index);
    icon.HRef = href;
    // The title is passed back unchanged; the call serves to copy the icon, new link included,
    // into m_edited.
    SetIconTitle(index, icon.Title); // records the edit
}

std::string CFlagIconDialogModel::ValueFromFileName(const std::string& fileName) const {
    const std::string base = std::filesystem::path(fileName).stem().string();
    // The prefix is cut off by length alone, so the name is expected to start with it. With prefix
    // "abc-", "abc-m.gif" gives "M", "abc-qm.gif" gives "?" and "abc-.gif" gives "".
    if (m_prefix.empty() || m_prefix.size() >= base.size())
        return "";
    const std::string value = base.substr(m_prefix.size());
    return value == "qm" ? "?" : CaseMap::Instance().Upper(value);
}

std::string CFlagIconDialogModel::IconFileName(const std::string& prefix, const std::string& value,
                                               const std::string& inputFile) {
    const std::string lower = CaseMap::Instance().Lower(value);
    if (lower.size() != 1 || IconValueCharacters.find(lower[0]) == std::string_view::npos ||
        prefix.empty() || inputFile.empty())
        return "";
    const std::string extension =
        CaseMap::Instance().Lower(std::filesystem::path(inputFile).extension().string());
    // Prefix "abc-", value "M" and input "Photo.GIF" give "abc-m.gif"; the value "?" gives
    // "abc-qm.gif", as a question mark is not allowed in Windows file names. ValueFromFileName
    // turns both back.
    return prefix + (lower == "?" ? "qm" : lower) + extension;
}

std::string CFlagIconDialogModel::TitleText() const {
    const std::string label =
        FlagIndex >= 0 ? m_flags[static_cast<std::size_t>(FlagIndex)].Label : std::string();
    // Six characters cover the longer word: "Before Name" gives "Before", and "After Name" gives
    // "After " with a space that the trim removes. The title then reads like "Before Person Name
    // via" and the flag label.
    const std::string side(CStrings::Trim(std::string_view(Position).substr(0, 6)));
    return side + " " + Location + " via " + label;
}

void CFlagIconDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", TitleText());
    AddElement(item, "enabled", Frame().Enabled ? "1" : "0");
    AddElement(item, "flag-label",
               FlagIndex >= 0 ? m_flags[static_cast<std::size_t>(FlagIndex)].Label : "");
    AddElement(item, "location", Location);
    AddElement(item, "position", Position);
}

// Const, yet it writes through the m_values pointer, which is why m_valuesChanged is mutable.
// Without a document, an edit or the Icons property nothing is written and the flag stays false.
void CFlagIconDialogModel::SaveSiteValues() const {
    if (!m_values || m_edited.empty())
        return;
    XmlNode property = IconsProperty(*m_values);
    if (!property)
        return;
    for (const Icon& icon : m_edited) {
        XmlNode item = IconItem(property, icon.File);
        if (!item) {
            // The new entry gets the type "Icon" that IconItem looks for, so a later save finds it
            // instead of adding a second one.
            item = property.AddElement("item");
            item.SetAttribute("t", "Icon");
        }
        for (XmlNode child : item.Children())
            item.RemoveChild(child);
        item.AddElement("url", icon.File);
        item.AddElement("title", icon.Title);
        item.AddElement("href", icon.HRef);
    }
    m_valuesChanged = true;
}
