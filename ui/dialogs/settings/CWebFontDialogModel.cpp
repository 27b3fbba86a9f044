/*
 * Lets the user pick a web font and its styles, and builds a preview page from the choice. The
 * constructor reads the font families from a list in the program folder; ChooseFamily copies one
 * of them into m_font, and LoadItem then puts the stored choices over that copy. Saving and
 * previewing both go through WriteValues, so the preview is built from the same elements that an
 * item would store. The preview writes into a temporary document and leaves the item alone.
 */
#include "ui/dialogs/settings/CWebFontDialogModel.h"

#include "foundation/TextToolkit.h"
#include "items/CQVWebFont.h"
#include "platform/xml/XmlDocument.h"
#include "templating/CScriptPage.h"
#include "templating/PageServices.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

CWebFontDialogModel::CWebFontDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_alternates(SplitChoices(AlternateChoices)),
      m_pageSets(SplitChoices(PageSetChoices)) {
    const std::filesystem::path list = context.ProgramFolder / FontListFile;
    std::error_code missing;
    // A missing list just leaves the families empty. A list that exists but cannot be read also
    // leaves its message in m_fontListError.
    if (context.ProgramFolder.empty() || !std::filesystem::exists(list, missing))
        return;
    try {
        const XmlDocument document = XmlDocument::LoadFile(list);
        m_families = CQVUWebFontList::Families(document.Root());
    } catch (const std::exception& error) {
        m_fontListError = error.what();
    }
}

// The names keep the order of m_families; LoadItem relies on this to use a position in one as an
// index into the other.
std::vector<std::string> CWebFontDialogModel::FamilyNames() const {
    std::vector<std::string> names;
    for (const auto& family : m_families)
        names.push_back(family.Name);
    return names;
}

void CWebFontDialogModel::ChooseFamily(const std::string& name) {
    // Cleared before the search, so an unknown name ends with no font chosen. The argument must
    // not refer to m_font.Family itself, which is emptied here before it is compared.
    m_font.Family.clear();
    m_font.Code.clear();
    m_font.Variants.clear();
    m_font.OtherVariants.clear();
    const auto family = std::find_if(m_families.begin(), m_families.end(),
                                     [&name](const auto& each) { return each.Name == name; });
    if (family == m_families.end())
        return;
    m_font.Family = family->Name;
    m_font.Code = family->Code;
    m_font.Alternate = family->Alt.empty() ? "serif" : family->Alt;
    // "Regular" starts ticked. A family with a single style gets that one ticked below, whatever
    // its name.
    for (const auto& variant : family->Variants)
        m_font.Variants.push_back({variant.Name, variant.Code, variant.Name == "Regular"});
    if (m_font.Variants.size() == 1)
        m_font.Variants.front().Checked = true;
}

void CWebFontDialogModel::LoadItem(XmlNode item) {
    const std::string title = Text(item, "title");
    m_font.PageSet = Text(item, "page-set", m_font.PageSet);
    // Replaces the stored text by the list's spelling; text that the list does not offer is kept.
    if (const int32_t index = ChoiceIndex(m_pageSets, m_font.PageSet); index >= 0)
        m_font.PageSet = m_pageSets[static_cast<std::size_t>(index)];
    Frame().Enabled = StoredCheck(item, "enabled", true);
    // An empty title or one that the font list lacks gives -1, and the stored variants are then
    // not read.
    const int32_t family = title.empty() ? -1 : ChoiceIndex(FamilyNames(), title);
    if (family >= 0) {
        ChooseFamily(m_families[static_cast<std::size_t>(family)].Name);
        // ChooseFamily ticks default styles; they must go before the stored ones are ticked, or an
        // item without "Regular" would gain it.
        for (auto& box : m_font.Variants)
            box.Checked = false;
        for (XmlNode variant = item.FirstChildElement("variant"); variant;
             variant = variant.NextSiblingElement("variant")) {
            const std::string code = variant.Attribute("code").value_or("");
            auto box = std::find_if(m_font.Variants.begin(), m_font.Variants.end(),
                                    [&code](const VariantBox& each) { return each.Code == code; });
            // A code the family does not list is kept in OtherVariants, so that saving writes it
            // back instead of losing it.
            if (box != m_font.Variants.end())
                box->Checked = true;
            else if (!code.empty())
                m_font.OtherVariants.push_back(code);
        }
    }
    // Read last because ChooseFamily sets the alternate from the font list, which would overwrite
    // the stored one.
    m_font.Alternate = Text(item, "alt", m_font.Alternate);
}

void CWebFontDialogModel::SaveItem(XmlNode item) const {
    WriteValues(item, false);
}

void CWebFontDialogModel::WriteValues(XmlNode item, bool firstVariantOnly) const {
    AddElement(item, "title", m_font.Family);
    AddElement(item, "enabled", Frame().Enabled ? "1" : "0");
    AddElement(item, "code", m_font.Code);
    AddElement(item, "source", "Google");
    AddElement(item, "alt", m_font.Alternate);
    AddElement(item, "page-set", m_font.PageSet);
    for (const VariantBox& box : m_font.Variants) {
        if (!box.Checked)
            continue;
        item.AddElement("variant").SetAttribute("code", box.Code);
        // For the preview, one style is enough: with 400 and 700 ticked only 400 is written if it
        // is listed first, and OtherVariants is skipped.
        if (firstVariantOnly)
            return;
    }
    for (const std::string& code : m_font.OtherVariants)
        item.AddElement("variant").SetAttribute("code", code);
}

std::string CWebFontDialogModel::Missing() const {
    if (m_font.Family.empty())
        return "Choose a font.";
    // Looks at the offered styles only; codes kept in OtherVariants do not count as ticked.
    if (FirstChecked() == nullptr)
        return "Tick at least one style of the font.";
    return {};
}

const CWebFontDialogModel::VariantBox* CWebFontDialogModel::FirstChecked() const {
    const auto box = std::find_if(m_font.Variants.begin(), m_font.Variants.end(),
                                  [](const VariantBox& each) { return each.Checked; });
    // Points into m_font.Variants, so the pointer is good only until ChooseFamily rebuilds that
    // list.
    return box == m_font.Variants.end() ? nullptr : &*box;
}

std::string CWebFontDialogModel::StyleParameters(const std::string& variantCode) {
    std::string style;
    if (variantCode.find("italic") != std::string::npos)
        style += "font-style:italic;";
    // The code may start with a three-digit weight: "700italic" gives
    // "font-style:italic;font-weight:700;", and "italic" alone gives the normal weight. The length
    // test is needed because all_of is true for an empty text.
    const std::string weight = variantCode.substr(0, 3);
    if (weight.size() == 3 &&
        std::all_of(weight.begin(), weight.end(), [](unsigned char c) { return std::isdigit(c); }))
        style += "font-weight:" + weight + ";";
    else if (variantCode.find("bold") != std::string::npos)
        style += "font-weight:bold;";
    else
        style += "font-weight:normal;";
    return style;
}

std::string CWebFontDialogModel::PreviewHtml() const {
    if (m_font.Family.empty())
        return {};
    std::string page = WholeFile::ReadOrEmpty(Context().ProgramFolder / PreviewTemplate);
    // An empty or unreadable template means no preview, which WritePreview passes on as an empty
    // path.
    if (page.empty())
        return {};
    XmlDocument values = XmlDocument::LoadText("<item t=\"Web Font\"/>");
    WriteValues(values.Root(), true);
    CScriptPage preview(std::make_shared<PageServices>());
    CQVWebFont::AddToPage(values.Root(), preview);
    const VariantBox* variant = FirstChecked();
    page = Text::ReplaceAll(page, "<%=WebFontCss%>", preview.WebFontCSS());
    page = Text::ReplaceAll(page, "<%=FontCode%>", m_font.Code);
    page = Text::ReplaceAll(page, "<%=FontName%>", m_font.Family);
    // Without a ticked style the empty code yields "font-weight:normal;".
    page = Text::ReplaceAll(page, "<%=StyleParameters%>",
                            StyleParameters(variant ? variant->Code : ""));
    return page;
}

std::string CWebFontDialogModel::PreviewNote(bool familyInstalled) const {
    // The note is needed only when the chosen family is not installed, since an installed one can
    // be shown as it is.
    if (m_font.Family.empty() || familyInstalled)
        return {};
    return "This preview cannot load web fonts: it shows \"" + m_font.Family +
           "\" in a local font. Preview in Browser shows the web font itself.";
}

std::filesystem::path CWebFontDialogModel::WritePreview(const std::filesystem::path& folder) const {
    const std::string page = PreviewHtml();
    if (page.empty())
        return {};
    const std::filesystem::path target = folder / PreviewPage;
    // Binary mode keeps the line ends of the page as they are, and truncating replaces an earlier
    // preview in the same folder.
    std::ofstream(target, std::ios::binary | std::ios::trunc) << page;
    return target;
}
