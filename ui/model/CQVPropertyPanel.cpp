/*
 * Turns a section's definition into the rows a property panel shows, without touching a widget
 * itself. ShowSection bars re-entry, lets the caller clear its panel, and hands the result of
 * Section and Row to the caller's fill function. The type texts in the definition decide each
 * row's kind, choices and flags. The section last asked for is remembered, so that
 * ApplyDependencies can work on it later. The static helpers split choice lists and find preview
 * pictures.
 */
#include "ui/model/CQVPropertyPanel.h"

#include "platform/files/PathResolver.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVProperty.h"
#include "sitedef/CQVSection.h"
#include "sitedef/CQVSections.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/SdfText.h"
#include "ui/model/CQVDatabaseButton.h"

namespace {

// Clears the showing flag when the build of a panel ends, whichever way it ends.
class ShowingFlag {
public:
    // The destructor sets the flag to false rather than restoring an earlier value, so one must
    // not be nested in another on the same flag; ShowSection tests it first.
    explicit ShowingFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~ShowingFlag() { m_flag = false; }
    ShowingFlag(const ShowingFlag&) = delete;
    ShowingFlag& operator=(const ShowingFlag&) = delete;

private:
    bool& m_flag;
};

// Removes every occurrence of each listed character: "Bob's Theme" without " '" becomes
// "BobsTheme".
std::string Without(std::string text, std::string_view characters) {
    std::erase_if(text,
                  [characters](char c) { return characters.find(c) != std::string_view::npos; });
    return text;
}

// The file below folder, its names compared without regard to case as on the system the
// site files come from; empty when there is none.
std::filesystem::path Existing(const std::filesystem::path& folder, const std::string& relative) {
    // An empty folder gives an empty result, so the outcome of one lookup can serve as the folder
    // of the next without a test in between.
    if (folder.empty())
        return {};
    return PathResolver().Resolve(relative, folder).value_or(std::filesystem::path());
}

} // namespace

CQVPropertyPanel::CQVPropertyPanel(CQVDFile& site, Sources sources)
    : m_site(site), m_sources(std::move(sources)) {}

CQVPropertyPanel::ShowResult
CQVPropertyPanel::ShowSection(const std::string& name, const std::function<void()>& clear,
                              const std::function<void(const PanelSection&)>& fill) {
    // Clearing or filling controls may raise events that lead back here. Such a call is turned
    // away before it can change m_currentSection or clear a half-built panel.
    if (m_showing)
        return ShowResult::Busy;
    ShowingFlag showing(m_showing);
    // Set even when the name is empty or unknown, so the section shown before is no longer the one
    // ApplyDependencies works on.
    m_currentSection = name;
    clear();
    std::optional<PanelSection> section = name.empty() ? std::nullopt : Section(name);
    if (!section)
        return ShowResult::Cleared;
    fill(*section);
    return ShowResult::Shown;
}

// Gives nothing when the definitions lack the section. Rows follow the order of the "p" nodes, and
// those whose type is not shown are left out.
std::optional<PanelSection> CQVPropertyPanel::Section(const std::string& name) const {
    CQVSiteDocuments& docs = m_site.Documents();
    XmlNode node = CQVSiteDocuments::FindSection(docs.Definitions().Root(), name);
    if (!node)
        return std::nullopt;
    CQVSection record(docs);
    record.LoadFromNode(node);
    PanelSection section;
    section.Name = name;
    section.LeftAligned = record.Align() == "left";
    section.IsStyle = record.IsStyle();
    for (XmlNode p : XmlDoc::Children(node, "p")) {
        if (std::optional<PropertyRow> row = Row(name, section.IsStyle, p))
            section.Rows.push_back(std::move(*row));
    }
    return section;
}

std::optional<PropertyRow> CQVPropertyPanel::Row(const std::string& section, bool isStyle,
                                                 XmlNode definition) const {
    CQVProperty property(m_site.Documents());
    property.Load(section, definition);
    const std::string& type = property.PropertyType;
    const std::string subType = SdfText::LowerCase(property.PropertySubType);
    PropertyRow row;
    row.Name = property.Name;
    row.FullName = section + "." + property.Name;
    row.Key = row.FullName;
    row.SubType = property.PropertySubType;
    row.Value = property.Value;
    row.DateFormat = property.PropertySubType == "Date Format";
    if (type == "Text") {
        row.Kind = subType == "password" ? RowKind::Password : RowKind::Text;
        // A synonym edits another property, whose full name is in Extra. Key and Value switch to
        // that property, while Name and FullName still identify this row.
        if (subType == "synonym") {
            row.Key = property.Extra;
            row.Value = m_site.GetValue(property.Extra);
        }
        row.IdNumber = subType == "id-number";
    } else if (type == "Number" || type == "HighNumber") {
        row.Kind = RowKind::Number;
        row.MaxLength = type == "HighNumber" ? 7 : 5;
    } else if (type == "Checkbox") {
        row.Kind = RowKind::Checkbox;
        // A value that is no whole number shows a clear box.
        long long number = 0;
        // "0" gives a clear box, and any other whole number, such as "2" or "-1", a ticked one.
        row.Checked = SdfText::ParseWhole(SdfText::Trim(row.Value), number) && number != 0;
    } else if (type == "Choice") {
        row.Kind = RowKind::Choice;
        row.Choices = SplitChoices(property.Extra);
        // The first choice that matches without regard to case is selected. When none matches,
        // Selected keeps its initial value.
        for (std::size_t index = 0; index < row.Choices.size(); ++index)
            if (SdfText::EqualsNoCase(row.Choices[index], row.Value)) {
                row.Selected = static_cast<int>(index);
                break;
            }
        if (property.Name == "Layout")
            row.Preview = RowPreview::Layout;
        else if (property.Name == "Theme")
            row.Preview = RowPreview::Theme;
    } else if (type == "Combo") {
        row.Kind = RowKind::Combo;
        std::string list = property.Extra;
        // These two texts stand for lists made at run time. Graphics are offered only in style
        // sections, and without a source for them the list is empty.
        if (list == "graphics:current")
            list = isStyle && m_sources.GraphicChoices ? m_sources.GraphicChoices() : "";
        else if (list == "fonts:current")
            list = WebFonts_GetChoices();
        row.Choices = SplitChoices(list);
    } else if (type == "FolderSelect") {
        row.Kind = RowKind::FolderSelect;
    } else if (type == "Button") {
        row.Kind = RowKind::Button;
        if (property.Name == "Database")
            row.Value = CQVDatabaseButton::BoxText(row.Value, DataSetName);
    } else if (type == "Read Only" || type == "Comment") {
        row.Kind = RowKind::ReadOnly;
    } else if (type == "Tag List") {
        row.Kind = RowKind::TagList;
    } else if (type == "Item List") {
        row.Kind = RowKind::ItemList;
    } else if (type == "People") {
        row.Kind = RowKind::People;
    } else {
        // "Hidden", "Style" and any other type are not shown.
        return std::nullopt;
    }
    // Tested on Key, not FullName, so a synonym gets a swatch when the property it stands for is a
    // color.
    row.ColorSwatch =
        (row.Kind == RowKind::Text || row.Kind == RowKind::Password) && IsColorKey(row.Key);
    return row;
}

// Refused while a panel is being built, when the rows of the current section are not all in place
// yet.
bool CQVPropertyPanel::ApplyDependencies() {
    if (m_showing)
        return false;
    CQVSections(m_site.Documents()).ApplyDependencies(m_currentSection);
    return true;
}

bool CQVPropertyPanel::Enabled(const std::string& key) const {
    return CQVProperty(m_site.Documents()).GetEnabled(key);
}

// "Inherit" comes first, then the enabled fonts, then the font families. A font titled "Arial"
// with the alternative "Helvetica" gives "Inherit||Arial,Helvetica||" followed by the families.
std::string CQVPropertyPanel::WebFonts_GetChoices() const {
    std::string choices = "Inherit";
    XmlNode fonts = m_site.Documents().FindValueNode("Web Fonts.Fonts");
    for (XmlNode item : XmlDoc::Children(fonts, "item")) {
        if (XmlDoc::ChildText(item, "enabled") != "1")
            continue;
        choices += "||" + XmlDoc::ChildText(item, "title");
        const std::string alt = XmlDoc::ChildText(item, "alt");
        if (!alt.empty())
            choices += "," + alt;
    }
    return choices + "||" + (m_sources.FontFamilyChoices ? m_sources.FontFamilyChoices() : "");
}

// Looks in the site's values, not in the definitions Section uses. No result means the section or
// its Description is missing; a Description without text still gives an empty string.
std::optional<std::string> CQVPropertyPanel::SectionDescription(const std::string& name) const {
    // The name is compared with its apostrophes written as "&quot;", as the lookup has always
    // done; a section whose name holds an apostrophe therefore shows no description.
    const std::string key = SdfText::ReplaceAll(name, "'", "&quot;");
    XmlNode section = CQVSiteDocuments::FindSection(m_site.Documents().Values().Root(), key);
    XmlNode description =
        section ? CQVSiteDocuments::FindProperty(section, "Description") : XmlNode();
    if (!description)
        return std::nullopt;
    return XmlDoc::ChildText(description, "v");
}

// An empty list gives no entries, but a list ending in "||" gives an empty last one. At most
// MaxChoices entries are returned and the rest are dropped.
std::vector<std::string> CQVPropertyPanel::SplitChoices(std::string_view list) {
    std::vector<std::string> entries;
    if (list.empty())
        return entries;
    std::size_t start = 0;
    while (entries.size() < MaxChoices) {
        const std::size_t end = list.find("||", start);
        entries.emplace_back(list.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            break;
        // Steps over both bars: in "Standard||Evidence!" the separator is found at 8 and the next
        // entry starts at 10.
        start = end + 2;
    }
    return entries;
}

// The ending is compared with case, so "bgcolor" matches and "bgColor" does not.
bool CQVPropertyPanel::IsColorKey(std::string_view key) {
    constexpr std::string_view ending = "color";
    return key.size() >= ending.size() && key.substr(key.size() - ending.size()) == ending;
}

std::filesystem::path
CQVPropertyPanel::Preview_ThemeFile(const std::string& theme,
                                    const std::filesystem::path& programFolder,
                                    const std::filesystem::path& userFolder) {
    const std::string name = Without(theme, " '");
    std::vector<std::filesystem::path> galleries;
    if (!userFolder.empty())
        galleries.push_back(Existing(userFolder, "ThemeGallery"));
    galleries.push_back(Existing(programFolder, "help/ThemeGallery"));
    // The folder is the outer loop, so a .gif in the user's gallery wins over a .jpg in the
    // program's. Within one gallery .jpg is tried first.
    for (const std::filesystem::path& gallery : galleries)
        for (const char* extension : {".jpg", ".gif"})
            if (std::filesystem::path file = Existing(gallery, name + extension); !file.empty())
                return file;
    return {};
}

std::filesystem::path
CQVPropertyPanel::Preview_LayoutFile(const std::string& layout, const std::string& defaultLayout,
                                     const std::filesystem::path& programFolder) {
    // "Inherit" has no picture of its own and is replaced by the default layout's name. Only
    // spaces are removed: "Left-Hand Frame Page" looks for "Left-HandFramePage.gif".
    const std::string name = SdfText::EqualsNoCase(layout, "Inherit") ? defaultLayout : layout;
    std::filesystem::path file =
        Existing(programFolder, "help/layouts/" + Without(name, " ") + ".gif");
    // na.gif stands in for a missing picture; if that is missing too, the path is empty.
    return file.empty() ? Existing(programFolder, "help/layouts/na.gif") : file;
}
