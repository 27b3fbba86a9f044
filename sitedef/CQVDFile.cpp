/*
 * Merges a site definition file over the values that CQVSiteDocuments holds, reads and edits them
 * by name or XPath, writes them back, and offers them to style sheets as extension functions. A
 * value is sought in the values document first and, for GetValue, then in the definitions, which
 * also mark the passwords. Loading resets the object, merges the sections and hands out item ids;
 * saving works on a copy without passwords. PrepareBuildValues must run before a build's title,
 * dates and credit line are used, since these are kept in members and not read afresh.
 */
#include "sitedef/CQVDFile.h"

#include "foundation/Escape.h"
#include "foundation/ProgramInfo.h"
#include "foundation/XML_Transform.h"
#include "foundation/XML_Utilities.h"
#include "platform/base/Ascii.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/SdfFiles.h"
#include "sitedef/SdfText.h"

#include <cstdio>
#include <functional>

namespace fs = std::filesystem;

namespace {

constexpr const char* Source = "CQVDFile";

// Gives every item the id that opening the saved file gives it ("ui1" on, in the order
// opening meets them: a property's inner properties before its own items, an item before
// the items inside it), so that a saved file reads back as it was written, also after items
// were added, moved or pasted with ids handed out since it was opened.
void NumberItemsAsOpeningDoes(XmlNode values) {
    // One counter runs through the whole document, so ids are unique across sections. An item with
    // two inner items takes ui1, these take ui2 and ui3, and the next item takes ui4.
    int number = 0;
    // A std::function rather than auto, because the lambda calls itself by name.
    std::function<void(XmlNode)> item = [&](XmlNode node) {
        XmlDoc::SetAttr(node, "id", "ui" + std::to_string(++number));
        for (XmlNode inner : XmlDoc::Children(node, "item"))
            item(inner);
    };
    std::function<void(XmlNode)> property = [&](XmlNode node) {
        for (XmlNode inner : XmlDoc::Children(node, "p"))
            property(inner);
        for (XmlNode inner : XmlDoc::Children(node, "item"))
            item(inner);
    };
    // Sections directly under the root and their properties are visited, the same reach that
    // LoadParsed and MergeSection have.
    for (XmlNode section : XmlDoc::Children(values, "s"))
        for (XmlNode node : XmlDoc::Children(section, "p"))
            property(node);
}

// An XPath string literal for any text.
std::string Literal(const std::string& text) {
    // XPath 1.0 has no escape inside a string literal, so the quote character is chosen to be one
    // the text lacks.
    if (text.find('\'') == std::string::npos) {
        return "'" + text + "'";
    }
    if (text.find('"') == std::string::npos) {
        return "\"" + text + "\"";
    }
    // With both kinds of quote in the text, it is cut at the apostrophes and joined again by
    // concat(): a'b"c becomes concat('a',"'",'b"c','').
    std::string out = "concat(";
    size_t start = 0;
    while (true) {
        size_t quote = text.find('\'', start);
        std::string part =
            text.substr(start, quote == std::string::npos ? std::string::npos : quote - start);
        // An empty piece, as before a leading apostrophe or between two in a row, is left out; the
        // apostrophe itself is still added below.
        if (!part.empty()) {
            out += "'" + part + "',";
        }
        if (quote == std::string::npos) {
            break;
        }
        out += "\"'\",";
        start = quote + 1;
    }
    // The empty last argument takes up the comma that the piece before it left behind.
    out += "'')";
    return out;
}

// Turns enabled='1' into [enabled='1'], and passes text that already starts with a bracket through
// unchanged, so a caller may give several predicates in a row. An empty condition adds nothing to
// the path.
std::string Predicate(const std::string& condition) {
    if (condition.empty()) {
        return {};
    }
    return condition.front() == '[' ? condition : "[" + condition + "]";
}

// Fills with zeros on the left but never cuts: Pad(7, 3) gives "007" and Pad(1234, 3) gives
// "1234". Sixteen characters hold any 32-bit int with its sign as long as the width stays small.
std::string Pad(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

// Builds the text from the last digit to the first and adds the sign at the end, so the minus is
// not counted as a digit: -1234567 becomes "-1,234,567".
std::string GroupThousands(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    int count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        // The comma goes in before the next digit and not after the third, so 123456 gets no comma
        // in front. The test for 0 keeps one from the very end.
        if (count > 0 && count % 3 == 0) {
            out.insert(out.begin(), ',');
        }
        out.insert(out.begin(), *it);
        ++count;
    }
    return value < 0 ? "-" + out : out;
}

// Gathers pairs of section name and property name from a section of the definitions and the
// sections inside it. A nested section is listed under its own name, without that of its parent,
// and properties inside other properties are not looked at.
void CollectPasswordNames(XmlNode section, std::vector<std::pair<std::string, std::string>>& out) {
    std::string sectionName = XmlDoc::ChildText(section, "n");
    for (XmlNode p : XmlDoc::Children(section, "p")) {
        if (XmlDoc::Attr(p, "st") == "password") {
            out.emplace_back(sectionName, XmlDoc::ChildText(p, "n"));
        }
    }
    for (XmlNode s : XmlDoc::Children(section, "s")) {
        CollectPasswordNames(s, out);
    }
}

} // namespace

// The documents are kept by pointer and not owned, so they must outlive this object. A revision of
// 0 is left out of the version text: 3, 4, 0 ends in "3.4", while 3, 4, 5 ends in "3.4.5".
CQVDFile::CQVDFile(CQVSiteDocuments& documents) : m_docs(&documents) {
    m_programVersion = "Quorvel " + std::to_string(ProgramInfo::VersionMajor) + "." +
                       std::to_string(ProgramInfo::VersionMinor);
    if (ProgramInfo::VersionRevision > 0) {
        m_programVersion += "." + std::to_string(ProgramInfo::VersionRevision);
    }
}

// Forgets what belongs to the opened file. The values document, the folders and the members filled
// by PrepareBuildValues are left as they are.
void CQVDFile::Reset() {
    m_loaded = false;
    m_changed = false;
    m_fileSpec.clear();
    m_fileTitle.clear();
    m_folder.clear();
    m_versionMajor = m_versionMinor = m_versionRevision = 0;
    // Counting starts again at 1, which NumberItemsAsOpeningDoes relies on when it predicts the
    // ids of the next load.
    m_itemCounter = 1;
    m_params.reset();
}

// Checks the root element before anything is merged, so well-formed XML of another kind raises an
// error and leaves the values document untouched.
XmlDoc CQVDFile::ParseFile(const fs::path& path) {
    XmlDoc file = XmlDoc::FromFile(path, Source);
    std::string root = XmlDoc::Name(file.Root());
    if (root != "values") {
        throw QVError(-1,
                      "The file '" + path.string() +
                          "' is not a Site Definition File: its root element is '" + root +
                          "', not 'values'.",
                      Source);
    }
    return file;
}

// The reset comes before parsing: when ParseFile throws, the object is left not loaded, without
// the name of the file that was open before.
void CQVDFile::Load(const fs::path& path) {
    Reset();
    XmlDoc file = ParseFile(path);
    LoadParsed(file, path);
}

// Takes a file that is already parsed, and resets again because it can be called without Load. The
// sections are merged into what the values document holds, so a value that the file lacks keeps
// its present content.
void CQVDFile::LoadParsed(const XmlDoc& file, const fs::path& path) {
    Reset();
    XmlNode valuesRoot = m_docs->Values().Root();
    for (XmlNode s : XmlDoc::Children(file.Root(), "s")) {
        MergeSection(valuesRoot, s, true);
    }
    // A file without a stamp keeps the 0.0.0 that Reset set.
    ReadFileVersion(file);
    if (XmlNode misc = XmlDoc::FirstChild(file.Root(), "misc")) {
        XmlDoc::AppendCopy(valuesRoot, misc);
    } else {
        // The root gets a misc element whether or not the file has one.
        XmlDoc::AppendElement(valuesRoot, "misc");
    }
    m_loaded = true;
    SetFileSpec(path.string());
    m_changed = false;
}

// Finds the section by name or creates it, then merges its properties one by one. A section
// without a name is skipped. The search runs over the values document itself, so targetRoot must
// be the root of that document, as it is in LoadParsed.
void CQVDFile::MergeSection(XmlNode targetRoot, XmlNode sourceSection, bool overwrite) {
    std::string name = XmlDoc::ChildText(sourceSection, "n");
    if (name.empty()) {
        return;
    }
    XmlNode section = CQVSiteDocuments::FindSection(m_docs->Values().Root(), name);
    if (!section) {
        section = XmlDoc::AppendElement(targetRoot, "s");
        XmlDoc::AppendElement(section, "n", name);
    }
    for (XmlNode p : XmlDoc::Children(sourceSection, "p")) {
        MergeProperty(section, p, overwrite);
    }
}

// Merges one property and, by recursion, those inside it. An existing value is replaced only when
// overwrite is set, while a missing one is added either way. Properties without a name are
// skipped.
void CQVDFile::MergeProperty(XmlNode target, XmlNode sourceProperty, bool overwrite) {
    std::string name = XmlDoc::ChildText(sourceProperty, "n");
    if (name.empty()) {
        return;
    }
    XmlNode property = CQVSiteDocuments::FindProperty(target, name);
    if (!property) {
        property = XmlDoc::AppendElement(target, "p");
        XmlDoc::AppendElement(property, "n", name);
    }
    std::string value = XmlDoc::ChildText(sourceProperty, "v");
    if (XmlNode v = XmlDoc::FirstChild(property, "v")) {
        if (overwrite) {
            XmlDoc::SetText(v, value);
        }
    } else {
        XmlDoc::AppendElement(property, "v", value);
    }
    for (XmlNode p : XmlDoc::Children(sourceProperty, "p")) {
        MergeProperty(property, p, overwrite);
    }
    // Items have no names to match them by, so the list is replaced as a whole, whatever overwrite
    // says. A source property without items therefore leaves the target with none.
    for (XmlNode item : XmlDoc::Children(property, "item")) {
        XmlDoc::Remove(item);
    }
    // The ids written in the file are not kept: each copy gets new ones from the counter, in
    // document order.
    for (XmlNode item : XmlDoc::Children(sourceProperty, "item")) {
        RenumberItemIds(XmlDoc::AppendCopy(property, item), true);
    }
}

// The item takes its id before those inside it. NumberItemsAsOpeningDoes follows the same order,
// and the two must change together, or a saved file would carry other ids than the next load hands
// out.
void CQVDFile::RenumberItemIds(XmlNode item, bool recursive) {
    XmlDoc::SetAttr(item, "id", NewItemId());
    if (recursive) {
        for (XmlNode child : XmlDoc::Children(item, "item")) {
            RenumberItemIds(child, true);
        }
    }
}

// The counter only moves forward here, so the id of a deleted item is not handed out again before
// the next Reset.
std::string CQVDFile::NewItemId() {
    return "ui" + std::to_string(m_itemCounter++);
}

// The version fields and m_changed are updated after the write. An exception from the write leaves
// them as they were, and the document still counts as changed if it did before.
bool CQVDFile::Save(const fs::path& path) {
    // The stamp and the emptied secrets go into a copy, so the document in memory never holds
    // the stamp and keeps its values whatever happens to the write.
    XmlDoc copy = CopyValuesWithoutSecrets();
    // Only the copy is renumbered. Items in memory keep the ids they were given, so after a move
    // the ids in the file can differ from those in memory.
    NumberItemsAsOpeningDoes(copy.Root());
    // Opening puts "misc" after the file's sections (the theme's sections, added on opening,
    // come later): it is written last, so that the file reads back as it was written.
    if (XmlNode misc = XmlDoc::FirstChild(copy.Root(), "misc")) {
        XmlDoc::AppendCopy(copy.Root(), misc);
        XmlDoc::Remove(misc);
    }
    // ReadFileVersion takes this text apart at its dots on the next load.
    XmlDoc::AppendElement(copy.Root(), "qvversion",
                          std::to_string(ProgramInfo::VersionMajor) + "." +
                              std::to_string(ProgramInfo::VersionMinor) + "." +
                              std::to_string(ProgramInfo::VersionRevision));
    copy.SaveAtomic(path);
    m_versionMajor = ProgramInfo::VersionMajor;
    m_versionMinor = ProgramInfo::VersionMinor;
    m_versionRevision = ProgramInfo::VersionRevision;
    m_changed = false;
    return true;
}

XmlNode CQVDFile::ValueNode(const std::string& name) const {
    return m_docs->FindValueNode(name);
}

// The list comes from the definition; the value comes from the site's values or, failing that,
// from the definition's default. The fallback is for a missing list or a missing value only. A
// value that the list does not contain is left to ListIndex.
int CQVDFile::GetChoiceIndex(const std::string& name, int fallback) const {
    XmlNode definition = m_docs->FindDefinition(name);
    XmlNode x = XmlDoc::FirstChild(definition, "x");
    XmlNode v = XmlDoc::FirstChild(ValueNode(name), "v");
    if (!v) {
        v = XmlDoc::FirstChild(definition, "v");
    }
    if (!x || !v) {
        return fallback;
    }
    return SdfText::ListIndex(XmlDoc::Text(x), XmlDoc::Text(v), 0);
}

std::string CQVDFile::GetChoiceList(const std::string& name) const {
    return XmlDoc::ChildText(m_docs->FindDefinition(name), "x");
}

// Returns the inner XML of the value, with its markup, where GetValue returns the text. There is
// no step to the definition's default: a property without a value gives "".
std::string CQVDFile::GetRawValue(const std::string& name) const {
    XmlNode v = XmlDoc::FirstChild(ValueNode(name), "v");
    if (!v) {
        return {};
    }
    return SdfText::CrLf(XmlDoc::InnerXml(v));
}

// Splits a name such as "fs.heading-format" at the dot, then looks for the Person Section item
// whose st attribute is "fs" and reads its child "heading-format". The first such item decides,
// even when it lacks the child; then the fallback is returned. A name that cannot be split gives
// "" and not the fallback.
std::string CQVDFile::GetPEValue(const std::string& peProperty, const std::string& fallback) const {
    std::string subtype;
    std::string child;
    if (!SdfText::SplitAtDot(peProperty, subtype, child)) {
        return {};
    }
    XmlNode sections = ValueNode("Person Entry.Sections");
    for (XmlNode item : XmlDoc::Children(sections, "item")) {
        if (XmlDoc::Attr(item, "t") == "Person Section" && XmlDoc::Attr(item, "st") == subtype) {
            XmlNode value = XmlDoc::FirstChild(item, child);
            return value ? XmlDoc::Text(value) : fallback;
        }
    }
    return fallback;
}

// Any index other than 1 comes down to 0, so callers have just two cases to handle.
int CQVDFile::GetHeadingFormat() const {
    std::string value = GetPEValue("fs.heading-format", "");
    return SdfText::ListIndex("Family N: ...||Children of ...", value, 0) == 1 ? 1 : 0;
}

// An existing but empty v element counts as a value and hides the definition's default. An unknown
// name also gives ""; PropertyExists tells the two apart for the values document.
std::string CQVDFile::GetValue(const std::string& name) const {
    if (XmlNode v = XmlDoc::FirstChild(ValueNode(name), "v")) {
        return SdfText::CrLf(XmlDoc::Text(v));
    }
    if (XmlNode v = XmlDoc::FirstChild(m_docs->FindDefinition(name), "v")) {
        return SdfText::CrLf(XmlDoc::Text(v));
    }
    return {};
}

// Changes existing properties only: an unknown name is ignored without an error, unlike in
// SaveListSelection. A property that has no v element yet gets one.
void CQVDFile::SetValue(const std::string& name, const std::string& value) {
    XmlNode p = ValueNode(name);
    if (!p) {
        return;
    }
    XmlNode v = XmlDoc::FirstChild(p, "v");
    if (!v) {
        v = XmlDoc::AppendElement(p, "v");
    }
    XmlDoc::SetText(v, value);
}

std::string CQVDFile::SystemStyleValue(const std::string& key) const {
    return GetValue("System-system-" + key);
}

// With the theme "Plain" and the key "k" the name looked up is "Theme-Plain-k". The theme is read
// on each call, so a newly chosen theme takes effect at once.
std::string CQVDFile::ThemeStyleValue(const std::string& key) const {
    return GetValue("Theme-" + GetValue("Styles.Theme") + "-" + key);
}

std::string CQVDFile::CustomStyleValue(const std::string& styleType, const std::string& styleId,
                                       const std::string& key) const {
    return GetValue(styleType + "-" + styleId + "-" + key);
}

// Rewrites the property as one inner property per entry, with the value 1 or 0. An unknown
// property is an error here, since the selection would otherwise be lost unnoticed.
void CQVDFile::SaveListSelection(const std::string& name, const std::vector<CQVListEntry>& list) {
    XmlNode p = ValueNode(name);
    if (!p) {
        throw QVError(-1, "Property " + name + " not found", Source);
    }
    std::string section;
    std::string property;
    SdfText::SplitAtDot(name, section, property);
    // Everything under the property goes, its name and its own value included. The name must be
    // put back first, because lookups find a property by it.
    for (XmlNode child : XmlDoc::ChildNodes(p)) {
        XmlDoc::Remove(child);
    }
    XmlDoc::AppendElement(p, "n", property);
    for (const CQVListEntry& entry : list) {
        XmlNode sub = XmlDoc::AppendElement(p, "p");
        XmlDoc::AppendElement(sub, "n", entry.Text);
        XmlDoc::AppendElement(sub, "v", entry.Selected ? "1" : "0");
    }
}

// Merges the saved selection into the caller's list. Entries are matched by text without regard to
// case, saved entries the list lacks are added at its end, and list entries that were never saved
// keep the state they came with.
void CQVDFile::LoadListSelection(const std::string& name, std::vector<CQVListEntry>& list) const {
    XmlNode p = ValueNode(name);
    if (!p) {
        throw QVError(-1, "Property " + name + " not found", Source);
    }
    for (XmlNode sub : XmlDoc::Children(p, "p")) {
        std::string text = XmlDoc::ChildText(sub, "n");
        XmlNode v = XmlDoc::FirstChild(sub, "v");
        // An entry saved without a value counts as selected.
        bool selected = !v || XmlDoc::Text(v) == "1";
        CQVListEntry* entry = nullptr;
        for (CQVListEntry& candidate : list) {
            if (SdfText::EqualsNoCase(candidate.Text, text)) {
                entry = &candidate;
                break;
            }
        }
        if (!entry) {
            list.push_back({text, false});
            // The pointer is taken after push_back, which may move the vector's elements, and is
            // used in this pass only.
            entry = &list.back();
        }
        entry->Selected = selected;
    }
}

// "data/site.xml" gives the folder "data/" and the title "site"; a bare "site.xml" gives an empty
// folder, so that folder plus file name is a usable path in both cases.
void CQVDFile::SetFileSpec(const std::string& path) {
    m_fileSpec = path;
    fs::path p(path);
    m_folder = p.has_parent_path() ? p.parent_path().string() + "/" : std::string();
    m_fileTitle = p.stem().string();
}

bool CQVDFile::PropertyExists(const std::string& name) const {
    return static_cast<bool>(ValueNode(name));
}

// Adds the child to each match without looking for one of that name, so running it twice gives
// two. The result is the number of nodes matched.
int CQVDFile::AddChildToNodes(const std::string& xpath, const std::string& childName,
                              const std::string& text) {
    auto nodes = m_docs->Values().Select(XmlNode(), xpath);
    for (XmlNode node : nodes) {
        XmlDoc::AppendElement(node, childName, text);
    }
    return static_cast<int>(nodes.size());
}

// The matches are collected before the first removal. Nodes inside other matches are counted too:
// an item and its inner item make 2.
int CQVDFile::DeleteNodes(const std::string& xpath) {
    auto nodes = m_docs->Values().Select(XmlNode(), xpath);
    // Last first, so a node inside another is freed before its ancestor.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        XmlDoc::Remove(*it);
    }
    return static_cast<int>(nodes.size());
}

// Reads a value and removes its property from the document. A missing property gives the fallback,
// but a name that cannot be split into section and property gives "".
std::string CQVDFile::TakeValue(const std::string& name, const std::string& fallback) {
    std::string section;
    std::string property;
    if (!SdfText::SplitAtDot(name, section, property)) {
        return {};
    }
    if (!PropertyExists(name)) {
        return fallback;
    }
    // The value must be read first, since the deletion takes the node that holds it. Literal lets
    // names with quotes in them go into the path.
    std::string value = GetValue(name);
    DeleteNodes("//s[n=" + Literal(section) + "]/p[n=" + Literal(property) + "]");
    return value;
}

int CQVDFile::DeleteSection(const std::string& sectionName) {
    return DeleteNodes("//s[n=" + Literal(sectionName) + "]");
}

int CQVDFile::SetAttributeOnNodes(const std::string& xpath, const std::string& attribute,
                                  const std::string& value) {
    auto nodes = m_docs->Values().Select(XmlNode(), xpath);
    for (XmlNode node : nodes) {
        XmlDoc::SetAttr(node, attribute, value);
    }
    return static_cast<int>(nodes.size());
}

int CQVDFile::SetTextOfNodes(const std::string& xpath, const std::string& text) {
    auto nodes = m_docs->Values().Select(XmlNode(), xpath);
    for (XmlNode node : nodes) {
        XmlDoc::SetText(node, text);
    }
    return static_cast<int>(nodes.size());
}

// The source may be a default from the definitions, while the target must exist in the values
// document; otherwise SetValue does nothing.
void CQVDFile::CopyValue(const std::string& fromName, const std::string& toName) {
    SetValue(toName, GetValue(fromName));
}

// Finds items at any depth below a section. An empty type leaves out the type test and matches
// items of all types; the condition is added as a further predicate.
std::vector<XmlNode> CQVDFile::ItemsOf(const std::string& itemType, const std::string& sectionName,
                                       const std::string& condition) const {
    std::string xpath = "/values/s[n=" + Literal(sectionName) + "]//item";
    if (!itemType.empty()) {
        xpath += "[@t=" + Literal(itemType) + "]";
    }
    xpath += Predicate(condition);
    return m_docs->Values().Select(XmlNode(), xpath);
}

int CQVDFile::AddChildToItems(const std::string& itemType, const std::string& childName,
                              const std::string& text, const std::string& sectionName,
                              const std::string& condition) {
    auto items = ItemsOf(itemType, sectionName, condition);
    for (XmlNode item : items) {
        auto nodes = XmlDoc::ChildNodes(item);
        // The new child goes right behind the item's first node. An item with fewer than two nodes
        // has nothing to insert before, so there it is appended, which gives the same place.
        if (nodes.size() >= 2) {
            XmlDoc::InsertElementBefore(nodes[1], childName, text);
        } else {
            XmlDoc::AppendElement(item, childName, text);
        }
    }
    return static_cast<int>(items.size());
}

// Renames by adding a new element with the old text and removing the old one. The element thereby
// moves to the end of its item, and only its text is carried over, not attributes or inner
// elements.
int CQVDFile::RenameItemChildren(const std::string& itemType, const std::string& childName,
                                 const std::string& newName, const std::string& sectionName) {
    int count = 0;
    for (XmlNode item : ItemsOf(itemType, sectionName, "")) {
        for (XmlNode child : XmlDoc::Children(item, childName)) {
            XmlDoc::AppendElement(item, newName, XmlDoc::Text(child));
            XmlDoc::Remove(child);
            ++count;
        }
    }
    return count;
}

// The count is of removed children, not of items: one item with two such children adds 2.
int CQVDFile::DeleteItemChildren(const std::string& itemType, const std::string& childName,
                                 const std::string& sectionName, const std::string& condition) {
    int count = 0;
    for (XmlNode item : ItemsOf(itemType, sectionName, condition)) {
        for (XmlNode child : XmlDoc::Children(item, childName)) {
            XmlDoc::Remove(child);
            ++count;
        }
    }
    return count;
}

// The old text is compared as a whole and without regard to case, and the new text is written
// exactly as given.
int CQVDFile::ReplaceItemChildText(const std::string& itemType, const std::string& childName,
                                   const std::string& oldText, const std::string& newText,
                                   const std::string& sectionName) {
    int count = 0;
    for (XmlNode item : ItemsOf(itemType, sectionName, "")) {
        for (XmlNode child : XmlDoc::Children(item, childName)) {
            if (SdfText::EqualsNoCase(XmlDoc::Text(child), oldText)) {
                XmlDoc::SetText(child, newText);
                ++count;
            }
        }
    }
    return count;
}

void CQVDFile::ReadFileVersion(const XmlDoc& loaded) {
    XmlNode stamp = XmlDoc::FirstChild(loaded.Root(), "qvversion");
    if (!stamp) {
        return;
    }
    std::string text = XmlDoc::Text(stamp);
    int* targets[3] = {&m_versionMajor, &m_versionMinor, &m_versionRevision};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // The third part takes all the text that is left, further dots included.
        size_t dot = i < 2 ? text.find('.', start) : std::string::npos;
        std::string part =
            text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        long long number = 0;
        // A part that is not a whole number from 0 to 9999 is passed over and its field keeps its
        // value, while the parts after it are still read.
        if (SdfText::ParseWhole(part, number) && number >= 0 && number <= 9999) {
            *targets[i] = static_cast<int>(number);
        }
        // A stamp with fewer parts, such as "3.4", leaves the remaining fields alone.
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
}

// The fixed width lets versions be compared as text: 2.9.0 becomes "0002.009.000" and sorts before
// "0002.010.000", where the plain forms would sort the other way round. This holds while minor and
// revision stay below 1000.
std::string CQVDFile::FileVersionString() const {
    return Pad(m_versionMajor, 4) + "." + Pad(m_versionMinor, 3) + "." + Pad(m_versionRevision, 3);
}

std::string CQVDFile::FileVersionText() const {
    return std::to_string(m_versionMajor) + "." + std::to_string(m_versionMinor) + "." +
           std::to_string(m_versionRevision);
}

// True for a newer file as well as an older one. A file without a stamp counts as 0.0.0.
bool CQVDFile::VersionDiffers() const {
    return m_versionMajor != ProgramInfo::VersionMajor ||
           m_versionMinor != ProgramInfo::VersionMinor ||
           m_versionRevision != ProgramInfo::VersionRevision;
}

int CQVDFile::CountUserItemsOfType(const std::string& itemType, bool enabledOnly,
                                   bool topLevelOnly) const {
    return static_cast<int>(SelectUserItems(itemType, enabledOnly, topLevelOnly, "").size());
}

// Selects items of one type from the user items, either those directly in the list or those at any
// depth.
std::vector<XmlNode> CQVDFile::SelectUserItems(const std::string& itemType, bool enabledOnly,
                                               bool topLevelOnly,
                                               const std::string& extraCondition) const {
    std::string xpath = "/values/s[n='User Items']/p[n='Items']";
    xpath += topLevelOnly ? "/item" : "//item";
    xpath += "[@t=" + Literal(itemType) + "]";
    if (enabledOnly) {
        // The item itself must be enabled, and no item around it may be switched off. An enclosing
        // item without an enabled element does not count as off, because XPath's != is false when
        // there is no node to compare.
        xpath += "[enabled='1'][not(ancestor::item[enabled!='1'])]";
    }
    xpath += Predicate(extraCondition);
    return m_docs->Values().Select(XmlNode(), xpath);
}

// Applies the rule of SelectUserItems to one node by climbing through the items around it, and
// stops at the first parent that is not an item. The item itself needs enabled to be 1, while an
// enclosing one is tested only if it has the element. A null node gives true.
bool CQVDFile::IsUserItemEnabled(XmlNode item) {
    for (XmlNode node = item; node && node.Name() == "item"; node = XmlDoc::Parent(node)) {
        XmlNode enabled = XmlDoc::FirstChild(node, "enabled");
        if ((node == item || enabled) && XmlDoc::ChildText(node, "enabled") != "1")
            return false;
    }
    return true;
}

XmlNode CQVDFile::UserItemsElement() const {
    return m_docs->Values().SelectFirst(XmlNode(), "/*/s[n='User Items']/p[n='Items']");
}

// Finds an item whose url is the address as given or the address with the suffix added: "family"
// with ".htm" matches both "family" and "family.htm". Apostrophes are taken out of the address
// before the search.
XmlNode CQVDFile::UserItem_FindByUrl(const std::string& url, const std::string& suffix) const {
    std::string address = url;
    std::erase(address, '\'');
    return m_docs->Values().SelectFirst(
        XmlNode(), "/*/s[n='User Items']/p[n='Items']//item[url=" + Literal(address) +
                       " or url=" + Literal(address + suffix) + "]");
}

// The mark stands in the definition and not beside the value, so a property without a definition
// is never a secret.
bool CQVDFile::IsSecret(const std::string& name) const {
    return XmlDoc::Attr(m_docs->FindDefinition(name), "st") == "password";
}

// A password answers "" just as an unknown name does, so a style sheet cannot tell the two apart.
std::string CQVDFile::ScriptGetValue(const std::string& name) const {
    return IsSecret(name) ? std::string() : GetValue(name);
}

// Gives Save and Transform a copy in which the values of password properties are empty. The list
// of them comes from the definitions, so a new password property is covered as soon as its
// definition is marked.
XmlDoc CQVDFile::CopyValuesWithoutSecrets() const {
    XmlDoc copy = m_docs->Values().Clone();
    // An empty document still yields a root element, because Save adds its stamp to one.
    if (copy.IsEmpty()) {
        return XmlDoc::WithRoot("values");
    }
    std::vector<std::pair<std::string, std::string>> secrets;
    for (XmlNode s : XmlDoc::Children(m_docs->Definitions().Root(), "s")) {
        CollectPasswordNames(s, secrets);
    }
    for (const auto& [section, property] : secrets) {
        XmlNode s = CQVSiteDocuments::FindSection(copy.Root(), section);
        XmlNode v = XmlDoc::FirstChild(CQVSiteDocuments::FindProperty(s, property), "v");
        XmlDoc::SetText(v, "");
    }
    return copy;
}

// Tests a document given by the caller, using the definitions of this one, and stops at the first
// password property with text in it.
bool CQVDFile::HoldsSecrets(const XmlDoc& values) const {
    std::vector<std::pair<std::string, std::string>> secrets;
    for (XmlNode s : XmlDoc::Children(m_docs->Definitions().Root(), "s")) {
        CollectPasswordNames(s, secrets);
    }
    for (const auto& [section, property] : secrets) {
        XmlNode s = CQVSiteDocuments::FindSection(values.Root(), section);
        XmlNode v = XmlDoc::FirstChild(CQVSiteDocuments::FindProperty(s, property), "v");
        if (!XmlDoc::Text(v).empty()) {
            return true;
        }
    }
    return false;
}

// ---- the Site object ----

std::string CQVDFile::CloseBuild(const std::string& buildInformation) const {
    // The credit line is the one last made by PrepareBuildValues; before that there is nothing to
    // add.
    return buildInformation + m_creditLine;
}

std::string CQVDFile::Capitalize(const std::string& text) {
    if (text.empty()) {
        return text;
    }
    return SdfFiles::UpperFirst(text);
}

std::string CQVDFile::GetTextOnly(const std::string& text) {
    return SdfFiles::StripTags(text);
}

// Callers take an empty path to mean that the name leads outside the input folder, and must test
// for it before using the path.
fs::path CQVDFile::ResolveInputFile(const std::string& fileName) const {
    return SdfFiles::ConfinedPath(m_inputFolder, fileName);
}

bool CQVDFile::InputFileExists(const std::string& fileSpec) const {
    fs::path path = SdfFiles::ConfinedPath(m_inputFolder, fileSpec);
    // With an error code the file test does not throw, so a path that cannot be examined counts as
    // a missing file.
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool CQVDFile::OutputFileExists(const std::string& fileSpec) const {
    fs::path path = SdfFiles::ConfinedPath(m_outputFolder, fileSpec);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// Adds the surrounding quotes itself, so an attribute is written as its name and an equals sign
// followed directly by the result.
std::string CQVDFile::QuoteValue(const std::string& text) {
    return "\"" + Escape::AmpersandsAndQuotes(text) + "\"";
}

// The key is put into lower case before the search, so entries of m_staticContent must be stored
// under lower-case keys.
std::string CQVDFile::StaticContent(const std::string& key) const {
    auto it = m_staticContent.find(SdfText::LowerCase(key));
    return it == m_staticContent.end() ? std::string() : it->second;
}

// Drops prefix and suffix together with an empty middle: "(", "1900", ")" gives "(1900)", but with
// nothing inside there is no result at all rather than "()".
std::optional<std::string> CQVDFile::Wrapper(const std::string& prefix, const std::string& inside,
                                             const std::string& suffix) {
    if (inside.empty()) {
        return std::nullopt;
    }
    return prefix + inside + suffix;
}

double CQVDFile::GetFileDate(const std::string& fileName) const {
    return SdfFiles::FileDate(ResolveInputFile(fileName));
}

std::string CQVDFile::GetFileDateString(const std::string& fileName,
                                        const std::string& format) const {
    fs::path path = ResolveInputFile(fileName);
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) {
        return {};
    }
    return SdfFiles::FormatDate(SdfFiles::FileDate(path), format);
}

// Without a sink the text is dropped. The callers carry on with an empty result either way.
void CQVDFile::ReportError(const std::string& text) const {
    if (m_errorSink) {
        m_errorSink(text);
    }
}

// Every failure gives "", so a page is still made without the included text. A name outside the
// input folder is reported even for an optional file, a missing file only when it is not optional,
// and a read error in both cases.
std::string CQVDFile::IncludeFile(const std::string& fileName, bool optional) const {
    fs::path path = ResolveInputFile(fileName);
    if (path.empty()) {
        ReportError("Include file outside the input folder: " + fileName);
        return {};
    }
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        if (!optional) {
            ReportError("Include file not found: " + fileName);
        }
        return {};
    }
    try {
        bool utf8 = false;
        std::string text = SdfFiles::ReadTextFile(path, &utf8);
        if (utf8 && m_noteSink)
            m_noteSink("Include file " + fileName + " read as UTF-8.");
        return text;
    } catch (const QVError& e) {
        ReportError(e.Description());
        return {};
    }
}

std::string CQVDFile::Include(const std::string& fileName) const {
    return IncludeFile(fileName, false);
}

std::string CQVDFile::IncludeOptional(const std::string& fileName) const {
    return IncludeFile(fileName, true);
}

// Gives "" for a name that was not set as well as when there is no table at all, before
// LoadUserItems or after ReleaseUserItems.
std::string CQVDFile::Param(const std::string& name) const {
    if (!m_params) {
        return {};
    }
    auto it = m_params->find(name);
    return it == m_params->end() ? std::string() : it->second;
}

void CQVDFile::SetParam(const std::string& name, const std::string& value) {
    // The table is created on first use, so setting a parameter does not depend on LoadUserItems
    // having run.
    if (!m_params) {
        m_params.emplace();
    }
    (*m_params)[name] = value;
}

// Starts with an empty table and discards parameters set earlier.
void CQVDFile::LoadUserItems() {
    m_params.emplace();
}

void CQVDFile::ReleaseUserItems() {
    m_params.reset();
}

// Copies the values a build shows into members. Later edits of the document do not reach them
// until this is called again, and Reset does not clear them.
void CQVDFile::PrepareBuildValues() {
    m_buildTitle = Item("Site.Title");
    m_buildSubTitle = Item("Site.SubTitle");
    m_buildDate = Item("Build.Date");
    m_buildTime = Item("Build.Time");
    m_buildCount = Item("Build.Count");
    m_framed = SdfText::EqualsNoCase(Item("Default Layout.Frames"), "none");
    long long count = 0;
    // A count such as 12345 is shown as "12,345"; text that is not a whole number stays as it is.
    if (SdfText::ParseWhole(m_buildCount, count)) {
        m_buildCount = GroupThousands(count);
    }

    // Emptied first, so that a missing or unusable address does not leave the link of an earlier
    // call in place.
    m_hiddenEMailURL.clear();
    std::string address = SdfText::Trim(Item("Compiler.EMail Address"));
    size_t at = address.find('@');
    // Text is needed on both sides of the first "@": "a@b" passes, while "@b" and "a@" leave the
    // link empty.
    if (at != std::string::npos && at != 0 && at + 1 != address.size()) {
        // Characters that could end the script string or the attribute are dropped as well as
        // apostrophes, so no address can change what the link does.
        auto clean = [](std::string part) {
            std::string out;
            for (char c : part) {
                if (c != '\'' && c != '"' && c != '\\' && c != '<' && c != '>') {
                    out += c;
                }
            }
            return out;
        };
        // The two halves go in as separate arguments, so the address does not stand in the page in
        // one piece. Only the opening of the link is made; whoever uses it adds the text and the
        // end.
        m_hiddenEMailURL = "<a href=\"JavaScript:hemlink('" + clean(address.substr(0, at)) + "','" +
                           clean(address.substr(at + 1)) + "');\">";
    }
    MakeCreditLine();
}

// Builds the credit from the program version, the site language and the theme's own credit. Minor
// and revision are padded to two digits and a revision of 0 is left out: 3, 4, 5 gives "v3.04.05"
// and 3, 4, 0 gives "v3.04".
void CQVDFile::MakeCreditLine() {
    std::string version =
        "v" + std::to_string(ProgramInfo::VersionMajor) + "." + Pad(ProgramInfo::VersionMinor, 2);
    if (ProgramInfo::VersionRevision != 0) {
        version += "." + Pad(ProgramInfo::VersionRevision, 2);
    }
    std::string language = Ascii::Upper(Item("Language.Site Language"));
    // Tests the start of the name only, so a language with something after it, such as "French
    // (Canada)", is still recognised. A language that matches none of the words keeps the English
    // opening.
    auto begins = [&](const char* word) { return language.rfind(word, 0) == 0; };
    std::string opening = "Page created by ";
    bool productFirst = false;
    if (begins("DANISH")) {
        opening = "Siden er bygget med ";
    } else if (begins("NEDERLANDS") || begins("DUTCH")) {
        opening = "Deze pagina werd gemaakt met ";
    } else if (begins("FRENCH")) {
        // The literal is split because a hex escape runs on as long as hex digits follow: the next
        // letter, an "e", would be read as part of \xA9.
        opening = "Page cr\xC3\xA9\xC3\xA9"
                  "e par ";
        // In this word order the product comes before the author, joined by "de"; Portuguese uses
        // the same order.
        productFirst = true;
    } else if (begins("GERMAN")) {
        opening = "Diese Seite wurde erstellt mit ";
    } else if (begins("ITALIAN")) {
        opening = "Queste pagine sono state generate da ";
    } else if (begins("NORWEGIAN")) {
        opening = "Denne siden er laget med ";
    } else if (begins("PORTUGUESE")) {
        opening = "Esta p\xC3\xA1gina foi criada com ";
        productFirst = true;
    }
    // Names are linked only to addresses the program's settings give: a site must not send its
    // visitors to an address that nobody chose for it.
    auto link = [](const std::string& address, const std::string& text) {
        return address.empty() ? text : "<a href=" + QuoteValue(address) + ">" + text + "</a>";
    };
    auto authorLink = [&](const char* text) { return link(m_creditAuthorURL, text); };
    const std::string productLink = link(m_creditProductURL, "Quorvel");
    std::string phrase =
        productFirst ? opening + productLink + " " + " " + version + " de " + authorLink("Harvelin")
                     : opening + authorLink("Harvelin's") + " " + productLink + " " + " " + version;
    m_creditLine = "<div id=\"credit\">" + phrase + ".";
    std::string credit = Item("Styles.Theme Credit");
    if (!credit.empty()) {
        m_creditLine += " &nbsp;|&nbsp; " + credit;
    }
    m_creditLine += "</div>";
}

// Applies a style sheet to an input file or, when xmlFile is empty, to the site's own values. Both
// files must lie in the input folder. Failures are reported and give "", so a page that calls this
// goes on without the part.
std::string CQVDFile::Transform(const std::string& xmlFile, const std::string& xslFile,
                                const XsltExtensionObject* extension) {
    try {
        XmlDocument loaded;
        if (!xmlFile.empty()) {
            fs::path path = ResolveInputFile(xmlFile);
            if (path.empty()) {
                ReportError("Transform file outside the input folder: " + xmlFile);
                return {};
            }
            // The XML file is loaded before the style sheet's name is looked at, so a faulty one
            // is reported even when no style sheet is given.
            loaded = XML_Utilities::XML_LoadFile(path, true);
        }
        if (xslFile.empty()) {
            return {};
        }
        fs::path stylePath = ResolveInputFile(xslFile);
        if (stylePath.empty()) {
            ReportError("Transform file outside the input folder: " + xslFile);
            return {};
        }
        XmlDocument style = XML_Utilities::XML_LoadFile(stylePath, true);
        // Style sheets see the site's values, but never its passwords.
        XmlDoc values;
        if (xmlFile.empty()) {
            values = CopyValuesWithoutSecrets();
        }
        // Both documents are declared outside the branches because the transform reads whichever
        // one is chosen here.
        const XmlDocument& source = xmlFile.empty() ? values.Document() : loaded;
        // Without an extension of the caller's, this object serves as one, and the style sheet can
        // call the functions that RegisterMembers adds.
        return XML_Transform::XML_TransformDoc(source, style, extension ? extension : this, "user");
    } catch (const QVError& e) {
        ReportError(e.Description());
        return {};
    }
}

namespace {

// Reads a number argument of a style sheet. Text that is no whole number is tried as a decimal and
// cut towards zero, so "12.7" gives 12 and "-12.7" gives -12; text without a leading number gives
// 0.
int32_t Whole(const std::string& text) {
    long long number = 0;
    if (SdfText::ParseWhole(text, number)) {
        return static_cast<int32_t>(number);
    }
    try {
        return static_cast<int32_t>(std::stod(text));
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

// Registers the functions a style sheet can call on the site. They hold a pointer to this object
// and read its members when called, so the object must outlive the extensions, and values prepared
// after registration are still seen.
void CQVDFile::RegisterMembers(XsltExtensions& extensions, const std::string& namespaceUri) const {
    // document() in a site's style sheets reads the site's own files and the program's data.
    extensions.AddReadableFolder(m_inputFolder.empty() ? fs::path("/nonexistent") : m_inputFolder);
    for (const auto& folder : m_dataFolders) {
        extensions.AddReadableFolder(folder);
    }
    // Style sheets hold a const view; the few members that change state (SetParam) act on the
    // same document object.
    auto* self = const_cast<CQVDFile*>(this);
    auto add = [&](const char* name, XsltFunction function) {
        extensions.Register(namespaceUri, name, std::move(function));
    };
    add("GetPEValue",
        [=](auto a) -> XsltValue { return self->GetPEValue(XsltText(a, 0), XsltText(a, 1)); });
    // XPath knows one number type, a double, so whole numbers are converted here and in MaxOf and
    // MinOf.
    add("GetHeadingFormat",
        [=](auto) -> XsltValue { return static_cast<double>(self->GetHeadingFormat()); });
    // GetValue and Item both go through ScriptGetValue, which keeps passwords out of the pages. A
    // new function that reads values by name must do the same.
    add("GetValue", [=](auto a) -> XsltValue { return self->ScriptGetValue(XsltText(a, 0)); });
    add("Item", [=](auto a) -> XsltValue { return self->ScriptGetValue(XsltText(a, 0)); });
    add("SystemStyleValue",
        [=](auto a) -> XsltValue { return self->SystemStyleValue(XsltText(a, 0)); });
    add("ThemeStyleValue",
        [=](auto a) -> XsltValue { return self->ThemeStyleValue(XsltText(a, 0)); });
    add("CustomStyleValue", [=](auto a) -> XsltValue {
        return self->CustomStyleValue(XsltText(a, 0), XsltText(a, 1), XsltText(a, 2));
    });
    add("ProgramVersion", [=](auto) -> XsltValue { return self->ProgramVersion(); });
    add("Title", [=](auto) -> XsltValue { return self->Title(); });
    add("SubTitle", [=](auto) -> XsltValue { return self->SubTitle(); });
    add("BuildDate", [=](auto) -> XsltValue { return self->BuildDate(); });
    add("BuildTime", [=](auto) -> XsltValue { return self->BuildTime(); });
    add("BuildCount", [=](auto) -> XsltValue { return self->BuildCount(); });
    add("HiddenEMailURL", [=](auto) -> XsltValue { return self->HiddenEMailURL(); });
    add("CloseBuild", [=](auto a) -> XsltValue { return self->CloseBuild(XsltText(a, 0)); });
    add("Capitalize", [=](auto a) -> XsltValue { return Capitalize(XsltText(a, 0)); });
    add("GetTextOnly", [=](auto a) -> XsltValue { return GetTextOnly(XsltText(a, 0)); });
    add("InputFileExists",
        [=](auto a) -> XsltValue { return self->InputFileExists(XsltText(a, 0)); });
    add("OutputFileExists",
        [=](auto a) -> XsltValue { return self->OutputFileExists(XsltText(a, 0)); });
    add("IsXHTML", [=](auto) -> XsltValue { return self->IsXHTML(); });
    add("IsHTML", [=](auto) -> XsltValue { return self->IsHTML(); });
    add("IsFramed", [=](auto) -> XsltValue { return self->IsFramed(); });
    add("MaxOf", [=](auto a) -> XsltValue {
        return static_cast<double>(MaxOf(Whole(XsltText(a, 0)), Whole(XsltText(a, 1))));
    });
    add("MinOf", [=](auto a) -> XsltValue {
        return static_cast<double>(MinOf(Whole(XsltText(a, 0)), Whole(XsltText(a, 1))));
    });
    add("MarkOfTheWeb", [=](auto) -> XsltValue { return self->MarkOfTheWeb(); });
    add("QuoteValue", [=](auto a) -> XsltValue { return QuoteValue(XsltText(a, 0)); });
    add("StaticContent", [=](auto a) -> XsltValue { return self->StaticContent(XsltText(a, 0)); });
    // A missing result becomes "", since the style sheet expects a value.
    add("Wrapper", [=](auto a) -> XsltValue {
        return Wrapper(XsltText(a, 0), XsltText(a, 1), XsltText(a, 2)).value_or("");
    });
    add("GetFileDateString", [=](auto a) -> XsltValue {
        return self->GetFileDateString(XsltText(a, 0), XsltText(a, 1));
    });
    add("Include", [=](auto a) -> XsltValue { return self->Include(XsltText(a, 0)); });
    add("IncludeOptional",
        [=](auto a) -> XsltValue { return self->IncludeOptional(XsltText(a, 0)); });
    add("Param", [=](auto a) -> XsltValue { return self->Param(XsltText(a, 0)); });
    // The function must return something, and "" adds nothing to the page where the call is
    // written out.
    add("SetParam", [=](auto a) -> XsltValue {
        self->SetParam(XsltText(a, 0), XsltText(a, 1));
        return std::string();
    });
    add("Transform",
        [=](auto a) -> XsltValue { return self->Transform(XsltText(a, 0), XsltText(a, 1)); });
}
