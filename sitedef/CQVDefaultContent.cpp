/*
 * Fills a site definition document with its starting user items and builds the list of
 * person-entry sections. AddDefaultContent drives the rest: it inserts pages, links, charts and a
 * gallery through UserItems_Insert, then hands default tag groups to
 * PersonEntry_AddDefaultSections. That method reads a format's section list from a separate XML
 * file, merges in old settings from the document, and copies the finished items into the Person
 * Entry.Sections property. The work goes through the one document given to the constructor, so
 * inserted items influence the names proposed for later ones.
 */
#include "sitedef/CQVDefaultContent.h"

#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/SdfText.h"

#include <cstdio>
#include <set>
#include <utility>

namespace {

// The order matters: an entry's place in this list (Ignore 0, Top 1, Bottom 2) is compared with
// the `pos` attribute of a format section.
constexpr const char* PlacedChoices = "Ignore||Top of Person Entry||Bottom of Person Entry";

// Describes a section whose old setting decides both whether it is shown and at which end of the
// entry it stands.
struct Placed {
    const char* code;
    const char* title;
    const char* setting;
    int fallback;
};
// The last column is the place used when the document lacks the setting: 1 puts the section at the
// top, 0 adds it disabled.
constexpr Placed PlacedSections[] = {
    {"im", "Index Membership", "Format.Index Groups", 1},
    {"cm", "Chart Membership", "Format.Person Entry Chart List", 1},
    {"le", "Last Edited Date", "Format.Last Edited Date", 0},
    {"rf", "Reference Field", "Format.Reference Field", 0},
    {"fl", "Custom Flags", "Format.Custom Flags", 0},
};

// A person section item: `t` "Person Section", `st` the code, `id` "ps" and the number, then
// `title` and `enabled`.
XmlNode AddSection(XmlNode parent, const std::string& code, int number, const std::string& title,
                   bool enabled) {
    XmlNode item = XmlDoc::AppendElement(parent, "item");
    XmlDoc::SetAttr(item, "t", "Person Section");
    XmlDoc::SetAttr(item, "st", code);
    XmlDoc::SetAttr(item, "id", "ps" + std::to_string(number));
    XmlDoc::AppendElement(item, "title", title);
    XmlDoc::AppendElement(item, "enabled", enabled ? "1" : "0");
    return item;
}

// Appends one group as XML text. The strings go in unescaped, so they must already be valid XML
// text. A null filter leaves out the event-filter element; sort may be null only when
// withSelection is false, because it is joined to a string there.
void AddTagGroup(std::string& xml, const char* id, const char* title, const char* filter,
                 bool enabled, const char* sort, bool withSelection) {
    xml += std::string("<item t=\"Tag Group\" id=\"") + id + "\"><title>" + title + "</title>";
    if (filter) {
        xml += std::string("<event-filter>") + filter + "</event-filter>";
    }
    xml += std::string("<enabled>") + (enabled ? "1" : "0") + "</enabled>";
    if (withSelection) {
        xml += std::string("<sort>") + sort +
               "</sort><primary>Both</primary>"
               "<witnessed>Principal Only</witnessed>";
    }
    xml += "<min-events>1</min-events><max-events>99999</max-events>"
           "<exclude-body>1</exclude-body><new-para>1</new-para></item>";
}

} // namespace

// Keeps a pointer to the document without owning it, so the document must outlive this object. The
// format file is not opened until sections are built.
CQVDefaultContent::CQVDefaultContent(CQVDFile& sdf, std::filesystem::path personEntryFile)
    : m_sdf(&sdf), m_personEntryFile(std::move(personEntryFile)) {}

XmlNode CQVDefaultContent::ItemsProperty() const {
    return m_sdf->Documents().FindValueNode("User Items.Items");
}

XmlNode CQVDefaultContent::UserItems_Insert(XmlNode parent, const std::string& itemType,
                                            const std::string& subType, const std::string& title,
                                            const std::string& menu, const std::string& url,
                                            const std::string& image) {
    // Checked before the parent is looked up, so an empty title gives a null node even when the
    // items property is missing. Callers must test the result before adding children to it.
    if (title.empty()) {
        return {};
    }
    // A null parent means the top-level list, so passing on the null result of a skipped insertion
    // would put the child at the top level.
    if (!parent) {
        parent = ItemsProperty();
        if (!parent) {
            throw QVError(-1, "Property User Items.Items not found", "UserItems_Insert");
        }
    }
    XmlNode item = XmlDoc::AppendElement(parent, "item");
    XmlDoc::SetAttr(item, "t", itemType);
    if (!subType.empty()) {
        XmlDoc::SetAttr(item, "st", subType);
    }
    m_sdf->RenumberItemIds(item, false);
    XmlDoc::AppendElement(item, "title", title);
    XmlDoc::AppendElement(item, "menu", menu);
    XmlDoc::AppendElement(item, "url", url);
    XmlDoc::AppendElement(item, "enabled", "1");
    XmlDoc::AppendElement(item, "image", image);
    if (itemType == "SubPage" && subType == "Main Page") {
        XmlDoc::AppendElement(item, "page-set", "Main Page");
    }
    return item;
}

// Reuses an existing `enabled` element, so changing the state of an item made by UserItems_Insert
// does not leave it with two.
void CQVDefaultContent::Item_SetEnabled(XmlNode item, const std::string& value) {
    XmlNode enabled = XmlDoc::FirstChild(item, "enabled");
    if (!enabled) {
        enabled = XmlDoc::AppendElement(item, "enabled");
    }
    XmlDoc::SetText(enabled, value);
    m_sdf->SetChanged(true);
}

std::string CQVDefaultContent::Items_ProposeName() const {
    XmlNode items = ItemsProperty();
    // Selects items at any depth, so charts nested under a page count too and their names are
    // avoided.
    auto all = m_sdf->Documents().Values().Select(items, ".//item");
    std::set<std::string> used;
    for (XmlNode item : all) {
        used.insert(XmlDoc::ChildText(item, "url"));
    }
    // The search ends because n items can occupy at most n names, while the loop can try n + 1 and
    // beyond. With 5 items it starts at ui06 and moves to ui07 if ui06 is taken; from 100 on the
    // name simply grows to three digits.
    for (size_t n = all.size() + 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "ui%02zu", n);
        if (!used.count(name)) {
            return name;
        }
    }
}

std::string CQVDefaultContent::TagGroups_DefaultXML(bool bmdbFirstEnabled, bool sortByTagGroup) {
    std::string xml;
    // The filtered group is written ahead of the unfiltered Body group, although its id is tg2;
    // PersonEntry_AddDefaultSections keeps this order when it copies them.
    AddTagGroup(xml, "tg2", "BMDB First", "BMDB Only", bmdbFirstEnabled,
                sortByTagGroup ? "By Tag Group and Date" : "Date", true);
    AddTagGroup(xml, "tg1", "Body", nullptr, true, nullptr, false);
    return xml;
}

void CQVDefaultContent::PersonEntry_AddDefaultSections(const std::string& formatName,
                                                       const std::string& tagGroupsXML) {
    XmlNode target = m_sdf->Documents().Values().SelectFirst(
        XmlNode(), "/values/s[n='Person Entry']/p[n='Sections']");
    if (!target) {
        throw QVError(-1, "Property Person Entry.Sections not found",
                      "PersonEntry_AddDefaultSections");
    }
    // A Subject Name item marks the sections as already built, and the call then returns before it
    // takes any old setting. Other items do not stop the build.
    for (XmlNode item : XmlDoc::Children(target, "item")) {
        if (XmlDoc::Attr(item, "st") == "sn") {
            return;
        }
    }
    XmlDoc formats = XmlDoc::FromFile(m_personEntryFile, "XML_LoadFile");
    // XPath 1.0 has no escape inside string literals, so a name containing an apostrophe is put in
    // double quotes instead.
    auto sections =
        formats.Select(XmlNode(), "//format[name=" +
                                      std::string(formatName.find('\'') == std::string::npos
                                                      ? "'" + formatName + "'"
                                                      : "\"" + formatName + "\"") +
                                      "]/section");
    // Also reached when the format exists but has no sections.
    if (sections.empty()) {
        sections = formats.Select(XmlNode(), "//format[name='Default']/section");
    }
    // Tag groups come as XML text (items copied from an old file, or the defaults).
    XmlDoc groups = XmlDoc::FromString("<parent>" + tagGroupsXML + "</parent>",
                                       "PersonEntry_AddDefaultSections");
    // Sections are built as elements, so titles and old values need no escaping.
    XmlDoc built = XmlDoc::WithRoot("parent");
    // Items are collected in a separate document and copied over after the loop, so an exception
    // inside the loop leaves no partial list in the target.
    XmlNode parent = built.Root();
    // Counts format sections, not items added: a section that adds nothing still uses up its
    // number, so the ps ids can have gaps.
    int number = 0;
    for (XmlNode section : sections) {
        ++number;
        std::string code = XmlDoc::Attr(section, "code");
        std::string pos = XmlDoc::Attr(section, "pos", "1");
        // A missing attribute means enabled; a value other than "1" means disabled. Several
        // branches below ignore this and let an old setting decide.
        bool enabled = XmlDoc::Attr(section, "enabled", "1") == "1";
        if (code == "sn") {
            AddSection(parent, code, number, "Subject Name", enabled);
        } else if (code == "ls") {
            XmlNode item = AddSection(parent, code, number, "Gender, ID, Lifespan", enabled);
            XmlDoc::AppendElement(item, "show-gender", m_sdf->TakeValue("Format.Show Gender", "1"));
            XmlDoc::AppendElement(item, "show-id", m_sdf->TakeValue("Format.Show TMG ID", "0"));
        } else if (code == "lit") {
            // A value other than "1" selects the bottom text, unlike the placed sections below,
            // which tell "2" from other values.
            bool top = pos == "1";
            std::string setting =
                top ? "Person Pages.Extra Person Top" : "Person Pages.Extra Person Bottom";
            // The raw value is fetched only when the property exists and is not empty. An empty
            // result gives a disabled item with no `text` child.
            std::string raw = m_sdf->PropertyExists(setting) && !m_sdf->GetValue(setting).empty()
                                  ? m_sdf->GetRawValue(setting)
                                  : std::string();
            XmlNode item =
                AddSection(parent, code, number,
                           top ? "Literal - Person Top" : "Literal - Person Bottom", !raw.empty());
            if (!raw.empty()) {
                // The stored markup is kept as markup inside `text`.
                XmlDoc text = XmlDoc::FromString("<text>" + raw + "</text>", "PersonEntry");
                XmlDoc::AppendCopy(item, text.Root());
            }
            // The returned value is dropped, so the call is made for its effect on the setting. It
            // must stay after the reads above.
            m_sdf->TakeValue(setting);
        } else if (code == "fex") {
            // One format section yields two items here and uses two numbers: as the fourth section
            // it gives ps4 and ps5, and the next one gets ps6. The pedigree link starts disabled
            // whatever the setting says.
            bool on = m_sdf->TakeValue("Format.Show Pop-Up Pedigree", "1") == "1";
            AddSection(parent, code, number, "Family Explorer", on);
            ++number;
            AddSection(parent, "dp", number, "Pedigree Link", false);
        } else if (code == "pe") {
            AddSection(parent, code, number, "Person Exhibits", enabled);
        } else if (code == "ps") {
            AddSection(parent, code, number, "Parent Section", enabled);
        } else if (code == "rl") {
            // Worked out before TakeValue is called on the same setting below; the section is on
            // only when subject IDs are present.
            bool on = m_sdf->PropertyExists("Relationships.Subject IDs") &&
                      !m_sdf->GetValue("Relationships.Subject IDs").empty();
            XmlNode item = AddSection(parent, code, number, "Relationships", on);
            XmlDoc::AppendElement(item, "subject-ids",
                                  m_sdf->TakeValue("Relationships.Subject IDs"));
        } else if (code == "tg") {
            // The groups keep their own ids and enabled states; the section's number and `enabled`
            // attribute are not applied to them.
            for (XmlNode group : XmlDoc::Children(groups.Root(), "item")) {
                XmlDoc::AppendCopy(parent, group);
            }
        } else if (code == "fs") {
            XmlNode item = AddSection(parent, code, number, "Family Sections", enabled);
            // Strips the "For " prefix, so "For All Spouses" is stored as "All Spouses".
            std::string spouses = SdfText::ReplaceAll(
                m_sdf->TakeValue("Format.Family Section", "For All Spouses"), "For ", "");
            XmlDoc::AppendElement(item, "spouses", spouses);
            XmlDoc::AppendElement(item, "note-event",
                                  m_sdf->TakeValue("Format.FamilySectionNote", "Ignore"));
            XmlDoc::AppendElement(item, "marriage-tags",
                                  m_sdf->TakeValue("Format.Repeat Marriage Tags", "Never"));
            XmlDoc::AppendElement(item, "heading-format", XmlDoc::Attr(section, "heading"));
        } else if (code == "cs") {
            AddSection(parent, code, number, "Citation List", true);
        } else {
            // A code missing from the table matches no row and adds nothing.
            for (const Placed& placed : PlacedSections) {
                if (code != placed.code) {
                    continue;
                }
                int place = placed.fallback;
                if (m_sdf->PropertyExists(placed.setting)) {
                    place = SdfText::ListIndex(PlacedChoices, m_sdf->GetValue(placed.setting), 0);
                }
                // Values other than "1" and "2" become 0, which can match only an ignored section.
                int position = pos == "2" ? 2 : (pos == "1" ? 1 : 0);
                // A format may list the same code at both ends. With the setting at Bottom, place
                // is 2 and only the pos 2 entry adds an item; with Ignore, place is 0 and the pos
                // 1 entry adds a disabled one, so the user can still find and enable it.
                if (position == place || (place == 0 && position == 1)) {
                    AddSection(parent, code, number, placed.title, place != 0);
                    m_sdf->TakeValue(placed.setting);
                }
            }
        }
    }
    for (XmlNode item : XmlDoc::Children(parent, "item")) {
        XmlDoc::AppendCopy(target, item);
    }
}

// Order matters here: proposed names depend on the items already inserted, and charts need their
// page first.
void CQVDefaultContent::AddDefaultContent() {
    auto insert = [&](XmlNode parent, const char* type, const char* subType,
                      const std::string& title, const std::string& url, const char* image,
                      bool enabled) {
        XmlNode item = UserItems_Insert(parent, type, subType, title, "MenuBar", url, image);
        // An item left out for an empty title is not disabled, and its children are left out.
        if (item && !enabled) {
            Item_SetEnabled(item, "0");
        }
        return item;
    };
    // The titles of these first pages come from the document's own strings, so an empty string
    // there leaves the page out.
    insert(XmlNode(), "SubPage", "Main Page", m_sdf->GetValue("Page Strings.Main Page Name"),
           "index", "home", true);
    insert(XmlNode(), "Link", "Locked", m_sdf->GetValue("Page Strings.Surname Index Name"),
           "surname_index", "surnameindex", true);
    insert(XmlNode(), "Link", "Locked", m_sdf->GetValue("Page Strings.Master Index Name"),
           "master_index", "masterindex", false);
    XmlNode charts = insert(XmlNode(), "SubPage", "", m_sdf->GetValue("Chart Strings.List Header"),
                            Items_ProposeName(), "charts", false);
    // Without this test a missing charts page would send the charts to the top-level list through
    // the null parent.
    if (charts) {
        // The project's first person stands in as each chart's subject until the user chooses
        // one, and box charts get the boxes the chart dialog gives a new chart: the dialog
        // keeps OK disabled without them, and the chart makers read no box as 0 pixels.
        auto chart = [&](const char* subType, const char* title, bool boxes) {
            // The name is proposed before the item is appended, so the new item does not count
            // itself.
            XmlNode item =
                insert(charts, "Chart", subType, title, Items_ProposeName(), "none", false);
            if (!item)
                return;
            XmlDoc::AppendElement(item, "subjectid", "1");
            if (!boxes)
                return;
            static constexpr std::pair<const char*, const char*> Boxes[] = {
                {"box-width", "160"},
                {"box-height", "16"},
                {"row-leading", "12"},
                {"connector-width", "6"},
                {"connector-offset", "6"}};
            for (const auto& [name, pixels] : Boxes)
                XmlDoc::AppendElement(item, name, pixels);
        };
        chart("Descendant", "Descendant Chart (Box)", true);
        chart("Indented Descendant", "Descendant Chart (Indented)", false);
        chart("Pedigree (Comp)", "Pedigree Chart (Box)", true);
        chart("Indented Pedigree", "Pedigree Chart (Indented)", false);
    }
    XmlNode notable =
        insert(XmlNode(), "SubPage", "", "Notable People", Items_ProposeName(), "none", false);
    // As for the charts: the link dialog keeps OK disabled without a TMG ID.
    insert(notable, "Person Link", "", "<put name here and ID below>", "1", "", false);
    insert(notable, "Person Link", "", "<put name here and ID below>", "1", "", false);
    // The title is a fixed non-empty text, so the node is not null and needs no test before
    // children are added.
    XmlNode gallery =
        insert(XmlNode(), "Exhibit Gallery", "", "Images", Items_ProposeName(), "photos", true);
    XmlDoc::AppendElement(gallery, "record-type", "Person");
    XmlDoc::AppendElement(gallery, "primary", "Primary Only");

    // With both arguments false, the BMDB First group is present but disabled and sorted by Date,
    // which leaves Body as the enabled group.
    PersonEntry_AddDefaultSections("Default", TagGroups_DefaultXML(false, false));
}
