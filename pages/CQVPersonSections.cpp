/*
 * Writes the configured sections of a person's entry into the entry's page XML. The enabled
 * sections and the custom indexes are read once, at construction; PersonEntry_WriteSections then
 * goes through the sections in their order for whichever person the shared EntryPerson holds, so
 * that person must be loaded first. Fields and lists are built in a scratch builder and gathered
 * into groups by m_groups, while other sections close the open group and go straight to the page.
 * A field or list with no content leaves nothing in the XML, not even its label.
 */
#include "pages/CQVPersonSections.h"

#include "foundation/CSetString.h"
#include "narrative/CQVPersonSectionSettings.h"
#include "narrative/CTMGSentenceFormat.h"
#include "pages/BuildSettings.h"
#include "pages/CQVPersonEntryWriter.h"
#include "pages/CQVRelationshipSubjects.h"
#include "pages/CScriptPerson.h"
#include "pages/CustomIndexGroups.h"
#include "pages/IPersonPageFilter.h"
#include "pages/IPersonSectionMembership.h"
#include "pages/XmlElementGuard.h"
#include "platform/base/Ascii.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"
#include "templating/CQVScriptHost.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGPersonLoader.h"

#include <algorithm>
#include <chrono>

namespace {

// The type that marks a person section. A section of any other type is written as a reference to a
// tag group.
const char* const PersonSection = "Person Section";

} // namespace

CQVPersonSections::CQVPersonSections(Sources sources, Options options)
    : m_s(std::move(sources)), m_options(std::move(options)) {
    m_groups.SetGroupByKind(m_options.GroupByKind);
    if (m_s.Context.EntryPerson)
        m_scriptPerson = std::make_shared<CScriptPerson>(*m_s.Context.EntryPerson);
    // Without a site definition there are no sections and no custom indexes, so an entry gets
    // nothing from here.
    if (!m_s.Site)
        return;
    const XmlDoc& values = m_s.Site->Documents().Values();
    // Only items enabled with "1" are taken. Their nodes are kept as well, because the text of a
    // literal and the clear setting are read from them for each entry.
    for (const XmlNode& item :
         values.Select(values.Root(), "/*/s[n='Person Entry']/p[n='Sections']/item[enabled='1']")) {
        m_sections.push_back(Section{XmlDoc::Attr(item, "t"), XmlDoc::Attr(item, "st"),
                                     XmlDoc::Attr(item, "id"), item});
    }
    // ReadCustomIndex uses the formatter and the options, so both must be set by now.
    for (const XmlNode& item : CustomIndexGroups::Items(values))
        m_customIndexes.push_back(ReadCustomIndex(item));
}

CQVPersonSections::~CQVPersonSections() = default;

// Keeps the sections in their configured order while joining neighbours into groups. With a
// reference field, a literal and a last edited field, the literal closes the group of the first,
// and the last one starts another.
void CQVPersonSections::PersonEntry_WriteSections() {
    CStringBuilder& page = *m_s.Entry.Page;
    // One builder serves all the sections. It has to be empty at the start of each round: either
    // the section wrote nothing, or the text was appended to the group and cleared.
    CStringBuilder scratch;
    try {
        for (const Section& section : m_sections) {
            if (!m_groups.IsGroupable(section.Type, section.Kind)) {
                m_groups.Close(page);
                WriteDirect(section);
                continue;
            }
            WriteFieldOrList(section, scratch);
            // A section that has nothing to say leaves the open group open.
            if (scratch.Length() == 0)
                continue;
            // The old group is closed only now that the new section is known to have content.
            if (m_groups.NeedsNewGroup(section.Kind)) {
                m_groups.Close(page);
                m_groups.StartGroup(section.Kind);
            }
            m_groups.Append(scratch);
            scratch.Clear();
        }
        m_groups.Close(page);
    } catch (...) {
        // The half-made group belongs to this entry only; the next one starts clean.
        CStringBuilder discarded;
        m_groups.Close(discarded);
        throw;
    }
}

// Writes sections that stand alone. A tag group is only referred to by its id, and a kind other
// than "lit" and "clr" becomes an empty element that carries the kind.
void CQVPersonSections::WriteDirect(const Section& section) {
    CStringBuilder& page = *m_s.Entry.Page;
    if (section.Type != PersonSection)
        page.Element("s", "",
                     CQVPersonEntryWriter::Attribute("t", "tg") + " " +
                         CQVPersonEntryWriter::Attribute("ref", section.Id));
    else if (section.Kind == "lit")
        page.Element("s", PersonSection_RunText(section.Item),
                     CQVPersonEntryWriter::Attribute("t", "lit"));
    else if (section.Kind == "clr")
        page.Element("s", PersonSection_Clear(section.Item),
                     CQVPersonEntryWriter::Attribute("t", "lit"));
    else
        page.Element("s", "", CQVPersonEntryWriter::Attribute("t", section.Kind));
}

// Writes nothing for an unknown kind, or when the object a kind needs is not there; the caller
// takes the empty scratch as a section to skip.
void CQVPersonSections::WriteFieldOrList(const Section& section, CStringBuilder& scratch) {
    CTMGPersonLoader& person = *m_s.Context.EntryPerson;
    const std::string& kind = section.Kind;
    if (kind == "rl") {
        if (m_s.Relationships && m_s.Relationships->RelationshipSubjects().Count() > 0 &&
            m_s.Context.Formatter)
            m_s.Relationships->PersonSection_WriteRelationships(scratch, person,
                                                                *m_s.Context.Formatter);
    } else if (kind == "im") {
        if (m_s.IndexGroups && m_s.IndexGroups->Count() > 0)
            PersonSection_WriteCustomIndexes(scratch);
    } else if (kind == "cm") {
        if (m_s.Membership)
            m_s.Membership->Charts_WriteMembership(scratch, person.Per_No, "");
    } else if (kind == "le") {
        if (m_s.SiteActivityDate) {
            const std::string date = Date_FormatLastEdited(*m_s.SiteActivityDate, person.Last_Edit);
            // The date goes into the date place of the field, while the reference below goes into
            // the memo place, so the two come out as different "v" elements.
            if (!date.empty())
                PersonSection_WriteField(scratch, "le", m_options.LastEditedLabel, date, "");
        }
    } else if (kind == "rf") {
        if (!person.Reference.empty())
            PersonSection_WriteField(scratch, "rf", m_options.ReferenceLabel, "", person.Reference);
    } else if (kind == "fl") {
        // Flags are shown only for people the filter gives full details.
        if (m_s.Entry.Filter && m_s.Entry.Filter->HasFullDetails(person.Per_No))
            WriteFlags(scratch);
    }
}

void CQVPersonSections::WriteFlags(CStringBuilder& scratch) {
    CTMGPersonLoader& person = *m_s.Context.EntryPerson;
    int count = 0;
    person.FlagCount(count);
    // A blank flag is trimmed to "", and PersonSection_WriteField then leaves it out together with
    // its label.
    for (int i = FirstUserFlag(count); i < count; ++i)
        PersonSection_WriteField(scratch, "fl", person.FlagLabel(i), "",
                                 std::string(CStrings::Trim(person.FlagValue(i))));
}

// TMG's own flags come first in the person table, up to the descendant interest flag; the
// flags after it are the user's. Flag fields are padded with blanks: a blank flag is unset.
// Every entry reads the same table, so the place is sought once.
int CQVPersonSections::FirstUserFlag(int count) {
    if (!m_firstUserFlag) {
        // If the field is not found, the result stays at count and the loop in WriteFlags writes
        // no flag. With DESC_INT at index 8 of 12 the result is 9, and flags 9, 10 and 11 are
        // written.
        m_firstUserFlag = count;
        for (int i = 0; i < count; ++i) {
            if (Ascii::EqualsNoCase(m_s.Context.EntryPerson->FlagFieldName(i), "DESC_INT")) {
                m_firstUserFlag = i + 1;
                break;
            }
        }
    }
    return *m_firstUserFlag;
}

std::string CQVPersonSections::PersonSection_RunText(XmlNode item) {
    std::string text = XmlDoc::ChildText(item, "text");
    // Plain text is returned without starting the script host. Text with script marks is also
    // returned as it stands when there is no host or no page object to run it with.
    if (text.find("<%") == std::string::npos || !m_s.ScriptHost || !m_s.Context.Page)
        return text;
    return m_s.ScriptHost->Script_RunPageFully(m_s.Context.Page, std::move(text), m_scriptPerson,
                                               "Person");
}

std::string CQVPersonSections::PersonSection_Clear(XmlNode item) {
    return CQVPersonSectionSettings::ClearElement(XmlDoc::ChildText(item, "clear"));
}

void CQVPersonSections::PersonSection_WriteField(CStringBuilder& builder, const std::string& kind,
                                                 const std::string& label, const std::string& date,
                                                 const std::string& memo) {
    // Judges date and memo together: a lone "?" counts as no content, but date "1900" with memo
    // "?" gives "1900?" and is written. The label alone never makes a field.
    const std::string joined = date + memo;
    if (joined.empty() || joined == "?")
        return;
    // The guard closes the "field" element when it goes out of scope, so the label, date and memo
    // must be written while it lives.
    XmlElementGuard field(builder, "field", CQVPersonEntryWriter::Attribute("t", kind));
    if (!label.empty())
        builder.Element("v", label, CQVPersonEntryWriter::Attribute("t", "label"));
    if (!date.empty())
        builder.Element("v", date, CQVPersonEntryWriter::Attribute("t", "date"));
    if (!memo.empty())
        builder.Element("v", memo, CQVPersonEntryWriter::Attribute("t", "memo"));
}

// The outer loop follows the order of the index groups, so the lists come out in that order
// whatever the order of the indexes themselves.
void CQVPersonSections::PersonSection_WriteCustomIndexes(CStringBuilder& builder) {
    if (!m_s.Membership || !m_s.IndexGroups)
        return;
    for (int32_t g = 0; g < m_s.IndexGroups->Count(); ++g) {
        const std::string& group = m_s.IndexGroups->Item(g);
        bool listed = false;
        for (const CustomIndex& index : m_customIndexes) {
            if (index.Group != group ||
                !m_s.Membership->CustomIndex_PassesFlagFilter(index.Item, *m_s.Context.EntryPerson))
                continue;
            // The list is opened by the first index that passes the person's flag filter and takes
            // its label from it. A group in which none passes leaves no empty list.
            if (!listed) {
                builder.OpenElement("list", CQVPersonEntryWriter::Attribute("t", "im"));
                builder.Element("v", index.Label, CQVPersonEntryWriter::Attribute("t", "label"));
                listed = true;
            }
            // CustomIndexHRef returns the address already encoded for XML, so it is put between
            // the quotes as it is. Links with codes are formatted here, for the person at hand;
            // the others were made at construction.
            std::string attributes =
                "href=\"" + (index.LinkHasCodes ? CustomIndexHRef(index.Link) : index.HRef) + "\"";
            if (!index.Target.empty())
                attributes += " " + CQVPersonEntryWriter::Attribute("target", index.Target);
            builder.Element("item", index.Text, attributes);
        }
        if (listed)
            builder.CloseElement("list");
    }
}

// Nothing of an index depends on the person but a link that holds sentence codes.
CQVPersonSections::CustomIndex CQVPersonSections::ReadCustomIndex(XmlNode item) const {
    CustomIndex index;
    index.Item = item;
    index.Label = XmlDoc::ChildText(item, "group");
    // Indexes are matched to their group by this key, not by the label, which is kept for display.
    index.Group = CustomIndexGroups::Key(index.Label);
    index.Text = XmlDoc::ChildText(item, "link-text");
    if (index.Text.empty())
        index.Text = XmlDoc::ChildText(item, "title");
    index.Target = XmlDoc::ChildText(item, "target");
    index.Link = XmlDoc::ChildText(item, "link-url");
    // The address is sought in three places: the item's link-url, its own url, then the url of its
    // parent. The frame target is supplied only when link-url is empty and no target was given.
    if (index.Link.empty()) {
        // The index's own page opens in the index frame of a framed site.
        if (index.Target.empty() && m_options.SiteIsFramed)
            index.Target = "qvindex";
        index.Link = XmlDoc::ChildText(item, "url");
        if (index.Link.empty())
            index.Link = XmlDoc::ChildText(XmlDoc::Parent(item), "url");
    }
    // A '[' is taken as the sign of sentence codes. Any other link is the same for everybody, so
    // its address is worked out once, here.
    index.LinkHasCodes = index.Link.find('[') != std::string::npos;
    if (!index.LinkHasCodes)
        index.HRef = CustomIndexHRef(index.Link);
    return index;
}

// The order matters: codes are filled in first, then the address is fitted to the site, and the
// encoding comes last so that it covers the finished address. Without a formatter the link is used
// as it stands.
std::string CQVPersonSections::CustomIndexHRef(const std::string& link) const {
    const std::string formatted =
        m_s.Context.Formatter ? m_s.Context.Formatter->FormatText(link) : link;
    return CStrings().XMLEncode(modQuorvel::SiteHRef(formatted, m_options.Links), true);
}

std::string CQVPersonSections::Date_FormatLastEdited(const CTMGDate& dateFormat,
                                                     std::string_view value) {
    // The length is tested first because the digit test reads eight characters. Digits alone also
    // mean that std::stoi below cannot throw. Anything after the eighth character is ignored.
    if (value.size() < 8 ||
        !std::all_of(value.begin(), value.begin() + 8, [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    auto number = [&](std::size_t at, std::size_t length) {
        return std::stoi(std::string(value.substr(at, length)));
    };
    const std::chrono::year_month_day day{std::chrono::year(number(0, 4)),
                                          std::chrono::month(static_cast<unsigned>(number(4, 2))),
                                          std::chrono::day(static_cast<unsigned>(number(6, 2)))};
    // Turns away dates that the calendar does not have: "20240229" passes, "20230229" gives "".
    if (!day.ok())
        return {};
    // A date that cannot be formatted costs only this field: the caller leaves out an empty date,
    // and the entry goes on.
    try {
        return dateFormat.FormatTemplate(CTMGDate::TMGValue("3", day, day));
    } catch (...) {
        return {};
    }
}

// SiteIsFramed and the Links values are used as early as the constructor, when the custom indexes
// are read, so they must be complete before the object is made.
CQVPersonSections::Options CQVPersonSections::Options::From(const BuildSettings& build,
                                                            const CQVDFile& site) {
    Options options;
    options.LastEditedLabel = site.GetValue("People Strings.Last Edited Label");
    options.ReferenceLabel = site.GetValue("People Strings.Reference Label");
    options.SiteIsFramed = build.SiteIsFramed;
    options.GroupByKind = build.FieldsListsByKind;
    options.Links.tagClose = build.TagClose;
    options.Links.urlPrefix = build.URLPrefix;
    options.Links.pageSuffix = build.PageSuffix;
    options.Links.linkExtensions = build.LinkExtensions;
    return options;
}
