/*
 * Finds the image files that stand for the values of one person flag and writes the markup for a
 * value. Each setter stores its setting and runs Reload, which lists the folder, keeps the files
 * whose names fit the prefix and value length, and lets AddIcon complete each row with its size,
 * title and link. GetIconHtml then only searches the finished table through FindIcon. Table and
 * lookup must cut and spell keys the same way, or a value finds no icon.
 */
#include "pages/CFlagIcons.h"

#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "foundation/FileFunctions.h"
#include "foundation/ProgramFolders.h"
#include "foundation/XML_Utilities.h"
#include "platform/image/ImageInfoReader.h"
#include "sitedef/XmlDoc.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

const char* const IconItems = "//s[n='Icons']/p[n='Icons']/item";

bool IsIconExtension(const std::string& extension) {
    return extension == "gif" || extension == "jpg" || extension == "jpeg" || extension == "png";
}

// The number of characters of UTF-8 text.
size_t CharCount(const std::string& text) {
    // In UTF-8 a byte of the form 10xxxxxx continues a character, so counting the other bytes
    // counts the characters.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The first count characters of UTF-8 text.
std::string FirstChars(const std::string& text, size_t count) {
    // Stops at the lead byte of the character after the last one wanted. "äbc" with count 2 passes
    // the two bytes of "ä" and the "b", stops at "c" and returns "äb".
    size_t end = 0;
    for (size_t seen = 0; end < text.size(); ++end) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && seen++ == count)
            break;
    }
    return text.substr(0, end);
}

std::string WithoutQuotes(std::string text) {
    std::erase(text, '"');
    return text;
}

// A value that names a path could only come from a damaged project; it never selects a file.
bool NamesAPath(const std::string& value) {
    return value.find_first_of("/\\") != std::string::npos || value.find("..") != std::string::npos;
}

} // namespace

CFlagIcons::CFlagIcons(const XmlDoc* values, std::string tagClose)
    : m_values(values), m_tagClose(std::move(tagClose)) {}

void CFlagIcons::SetFlagLabel(const std::string& label) {
    m_flagLabel = label;
    Reload();
}

void CFlagIcons::SetValueLength(int16_t length) {
    m_valueLength = length;
    Reload();
}

void CFlagIcons::SetFolder(const std::string& folder) {
    m_folder = FileFunctions::AddBackslash(folder);
    Reload();
}

std::string CFlagIcons::FilePrefix() const {
    // The label goes through the same FileBaseName as the file names in Reload, so a label with a
    // dot is cut as a file name would be.
    std::string prefix = CaseMap::Instance().Lower(m_flagLabel);
    std::erase(prefix, ' ');
    std::erase(prefix, '?');
    return CStrings().FileBaseName(prefix);
}

void CFlagIcons::Reload() {
    // Emptied before the settings are checked, so a rule without a label or folder keeps no icons
    // from earlier settings.
    m_icons.clear();
    if (m_folder.empty() || m_flagLabel.empty())
        return;
    const CStrings strings;
    const std::string prefix = FilePrefix();
    std::vector<ProgramFolders::Entry> entries =
        ProgramFolders::List(FileFunctions::RemoveBackslash(m_folder), "CFlagIcons.Reload");
    // By name, so the icon that serves a value carried by two files is always the same.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.Name < b.Name; });
    for (const ProgramFolders::Entry& entry : entries) {
        if (entry.IsFolder ||
            !IsIconExtension(CaseMap::Instance().Lower(strings.FileExtension(entry.Name))))
            continue;
        const std::string base = strings.FileBaseName(entry.Name);
        if (!base.starts_with(prefix))
            continue;
        // With prefix "adopted" and length 1, "adoptedy.gif" leaves "y" and is kept, while
        // "adoptedno.gif" leaves "no" and is passed over. "adoptedqm.gif" is kept at any length,
        // because "?" cannot stand in file names on every platform.
        const std::string valuePart = base.substr(prefix.size());
        if (valuePart != "qm" && CharCount(valuePart) != static_cast<size_t>(m_valueLength))
            continue;
        AddIcon(entry.Name, valuePart);
    }
}

void CFlagIcons::AddIcon(const std::string& file, const std::string& valuePart) {
    Icon icon;
    icon.File = file;
    // FindIcon cuts the value it looks for to two characters as well. Longer values that begin
    // alike therefore share a key, and the first file by name serves them.
    icon.Key = FirstChars(valuePart, 2);
    // When the header gives no facts the sizes stay 0, and GetIconHtml leaves out the width and
    // height attributes.
    if (std::optional<ImageFacts> facts = ImageInfoReader().ReadHeader(m_folder + file)) {
        icon.Width = facts->width;
        icon.Height = facts->height;
    }
    if (m_values && !m_values->IsEmpty()) {
        // Compared here rather than in the path, so no file name can change the query.
        for (const XmlNode& item : m_values->Select(XmlNode(), IconItems)) {
            // The list's url must equal the file name exactly, letter case included; the first
            // item that matches supplies title and link.
            if (XML_Utilities::XML_GetText(item, "url", "") != file)
                continue;
            icon.Title = WithoutQuotes(XML_Utilities::XML_GetText(item, "title", ""));
            icon.HRef = WithoutQuotes(XML_Utilities::XML_GetText(item, "href", ""));
            break;
        }
    }
    m_icons.push_back(std::move(icon));
}

std::string CFlagIcons::IconFile(int32_t index) const {
    return index >= 0 && index < Count() ? m_icons[static_cast<size_t>(index)].File : "";
}

std::string CFlagIcons::IconTitle(int32_t index) const {
    return index >= 0 && index < Count() ? m_icons[static_cast<size_t>(index)].Title : "";
}

std::string CFlagIcons::IconHRef(int32_t index) const {
    return index >= 0 && index < Count() ? m_icons[static_cast<size_t>(index)].HRef : "";
}

int32_t CFlagIcons::FindIcon(const std::string& flagValue) const {
    if (NamesAPath(flagValue))
        return -1;
    // "Y" is looked up as "y" and "?" as "qm", the spellings used in the file names.
    const std::string value = flagValue == "?" ? "qm" : CaseMap::Instance().Lower(flagValue);
    const std::string key = FirstChars(value, 2);
    for (size_t i = 0; i < m_icons.size(); ++i)
        if (m_icons[i].Key == key)
            return static_cast<int32_t>(i);
    return -1;
}

namespace {

// A link that would run script in the reader's browser: browsers ignore blanks, tabs and line
// breaks inside the scheme and its letter case.
bool IsScriptLink(const std::string& href) {
    // Collects up to eleven characters, the length of "javascript:", without blanks and control
    // characters and in lower case. " Java Script:x" thus gives "javascript:" and counts as a
    // script link, while "page.htm" never reaches that text.
    std::string scheme;
    for (char c : href) {
        if (static_cast<unsigned char>(c) <= ' ')
            continue;
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (scheme.size() == 11)
            break;
    }
    return scheme == "javascript:";
}

} // namespace

std::string CFlagIcons::GetIconHtml(const std::string& flagValue, const std::string& imgAttributes,
                                    const std::string& linkAttributes) const {
    const int32_t found = FindIcon(flagValue);
    if (found < 0)
        return "";
    const Icon& icon = m_icons[static_cast<size_t>(found)];
    const CStrings strings;
    // A script link loses only its a element; the image is still written. The same flag must
    // decide the opening and the closing tag.
    const bool linked = !icon.HRef.empty() && !IsScriptLink(icon.HRef);
    std::string html;
    if (linked)
        html += "<a href=\"" + strings.HTMLText(icon.HRef) + "\"" + linkAttributes + ">";
    html += "<img alt=\"\" class=\"icon\" src=\"" + strings.HTMLText(icon.File) + "\"";
    if (icon.Width != 0)
        html += " width=\"" + std::to_string(icon.Width) + "\" height=\"" +
                std::to_string(icon.Height) + "\"";
    if (!icon.Title.empty())
        html += " title=\"" + strings.HTMLText(icon.Title) + "\"";
    // Both attribute texts are inserted as they come, so the caller supplies the leading blank and
    // any escaping.
    html += imgAttributes + m_tagClose;
    if (linked)
        html += "</a>";
    return html;
}
