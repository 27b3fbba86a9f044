/*
 * Works out where a person's entry lives and builds addresses, links and search parameters from
 * it. The people filter gives the page for a person's Per_No, the settings turn the page into a
 * group folder and file name, and the Ref_ID becomes the anchor on the page. PageHref joins these
 * for both the plain addresses and the links. PageBeingWritten decides whether PersonPage_Link
 * gives a short same-page anchor or a full address, and PersonPage_PageLink overrides it for the
 * length of one call. Lookups by Ref_ID move the borrowed person loader, and a missing caption
 * moves the name loader too.
 */
#include "pages/CQVPersonPageLinks.h"

#include "foundation/HtmlLinks.h"
#include "narrative/CTMGSentenceFormat.h"
#include "pages/BuildSettings.h"
#include "pages/CQVNamesAndParents.h"
#include "pages/IPersonPageFilter.h"
#include "platform/base/QVError.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPersonNumbers.h"

#include <cstdlib>

// The name parts are read from m_settings, not from the parameter, which has been moved from by
// then. This relies on m_settings being declared before m_nameWraps in the class.
CQVPersonPageLinks::CQVPersonPageLinks(Settings settings, const IPersonPageFilter& filter,
                                       CTMGPersonNumbers& personNumbers, CTMGPersonLoader& persons,
                                       CTMGNameLoader& names)
    : m_settings(std::move(settings)), m_filter(filter), m_personNumbers(personNumbers),
      m_persons(persons), m_names(names),
      m_nameWraps(CTMGNameLoader::PartsFrom(m_settings.NamePartTemplates)) {
    // A group size of 0 would divide by zero for every page; the settings refuse it, and a
    // caller that bypasses them still gets one page per group rather than a crash.
    if (m_settings.PersonPagesPerGroup < 1)
        m_settings.PersonPagesPerGroup = 1;
}

int32_t CQVPersonPageLinks::PersonPage_GroupIndex(int32_t page) const {
    // Whole-number division: with 100 pages per group, page 99 is in group 0, page 100 in group 1
    // and page 250 in group 2.
    return page / m_settings.PersonPagesPerGroup;
}

std::string CQVPersonPageLinks::PersonPage_GroupFolder(int32_t page) const {
    if (!m_settings.UsePersonPageGroups)
        return {};
    return "g" + std::to_string(PersonPage_GroupIndex(page)) + "/";
}

std::string CQVPersonPageLinks::PageHref(int32_t page, int32_t refId) const {
    // The URL prefix names where the site lives, so the group folder follows it.
    std::string href = m_settings.URLPrefix + PersonPage_GroupFolder(page) +
                       PersonPage_FileBase(page) + m_settings.PageSuffix;
    // With one person per page the file alone is enough. Otherwise page 250 in groups of 100
    // gives, for Ref_ID 12, the prefix followed by "g2/p250.htm#i12".
    if (m_settings.PeoplePerPage >= 2)
        href += "#i" + std::to_string(refId);
    return href;
}

std::string CQVPersonPageLinks::PersonPage_HREF(int32_t person) {
    // Checked before the output format, so a number out of range is logged in all formats.
    if (person < 1 || person > m_filter.HighValue()) {
        if (LogError)
            LogError("Invalid ID# " + std::to_string(person));
        return {};
    }
    if (m_settings.OutputFormat != 0)
        return {};
    // The filter gives 0 or less for a person without a page.
    const int32_t page = m_filter.PersonPage(person);
    if (page <= 0)
        return {};
    return PageHref(page, m_personNumbers.RefIDFromPerNo(person));
}

// Leaves m_persons on the person found. An unknown Ref_ID gives an empty address and logs nothing
// here.
std::string CQVPersonPageLinks::PersonPage_HREF_by_RefID(int32_t refId) {
    if (!m_persons.LoadPersonByID(refId))
        return {};
    return PersonPage_HREF(m_persons.Per_No);
}

// The text goes into the link as it stands, so the caller must pass it already escaped. When no
// link can be made, the text comes back unchanged.
std::string CQVPersonPageLinks::PersonPage_Link(int32_t person, const std::string& text) {
    if (m_settings.OutputFormat != 0)
        return text;
    const int32_t page = m_filter.PersonPage(person);
    const int32_t refId = m_personNumbers.RefIDFromPerNo(person);
    if (page <= 0)
        return text;
    // A person without a name still gets a link a reader can see and follow.
    const std::string& caption =
        Preferences::HasVisibleText(text) || m_settings.MissingPerson.empty()
            ? text
            : m_settings.MissingPerson;
    // The anchor is used here even with one person per page, where PageHref would leave it out.
    if (page == PageBeingWritten)
        return "<a href=\"#i" + std::to_string(refId) + "\">" + caption + "</a>";
    const std::string target =
        m_settings.SiteIsFramed && IndexFrameLinkMode ? " target=\"qvmain\"" : "";
    return "<a" + target + " href=\"" + PageHref(page, refId) + "\">" + caption + "</a>";
}

std::string CQVPersonPageLinks::PersonPage_PageLink(int32_t refId, const std::string& caption) {
    const int32_t remembered = PageBeingWritten;
    // No page has the number -1, so the link comes out as a full address even for someone on the
    // page now being written.
    PageBeingWritten = -1;
    std::string result;
    try {
        // The sign is a switch: 12 gives a link to person 12, -12 just that person's name. If
        // nobody is found, the result is empty.
        if (m_persons.LoadPersonByID(std::abs(refId))) {
            const int32_t perNo = m_persons.Per_No;
            std::string text = caption;
            // If there is no primary name either, the text stays empty, and PersonPage_Link can
            // then fall back on the missing-person caption.
            if (text.empty() && m_names.LoadPrimaryName(perNo)) {
                text = CQVNamesAndParents::EscapedName(m_names, m_nameWraps, false);
                if (SentenceFormat)
                    text = SentenceFormat->FormatText(text);
            }
            result = refId < 1 ? text : PersonPage_Link(perNo, text);
        }
    } catch (...) {
        // The caller's page must be put back on failure too, or later links to people on that page
        // would lose their short form.
        PageBeingWritten = remembered;
        throw;
    }
    PageBeingWritten = remembered;
    return result;
}

std::string CQVPersonPageLinks::PersonPage_PageLink_Current() {
    return PersonPage_PageLink(CurrentRefID, "");
}

// Points to the top of the page, without a person's anchor.
std::string CQVPersonPageLinks::FirstPersonPageHREF() const {
    const int32_t first = m_filter.FirstPage();
    return m_settings.URLPrefix + PersonPage_GroupFolder(first) + PersonPage_FileBase(first) +
           m_settings.PageSuffix;
}

std::string CQVPersonPageLinks::PersonPage_GetUrlParametersForSearch(int32_t refId,
                                                                     bool leaveIdOut) {
    // Only the person's number is needed: the index answers it without reading his record.
    if (refId < 1)
        return {};
    const int32_t perNo = m_personNumbers.PerNoFromRefID(refId);
    const int32_t page = perNo > 0 ? m_filter.PersonPage(perNo) : 0;
    if (page <= 0)
        return {};
    // The comma after the group is written even without groups, so the fields keep their places:
    // "2,250,12" with groups, ",250,12" without, and "2,250" when the ID is left out.
    std::string text = m_settings.UsePersonPageGroups ? std::to_string(PersonPage_GroupIndex(page))
                                                      : std::string();
    text += "," + std::to_string(page);
    if (!leaveIdOut)
        text += "," + std::to_string(refId);
    return text;
}

std::string CQVPersonPageLinks::EmbeddedMarker(int32_t, const std::string&) {
    return {};
}

CQVPersonPageLinks::Settings CQVPersonPageLinks::Settings::From(const BuildSettings& build) {
    Settings settings;
    settings.PeoplePerPage = build.PeoplePerPage;
    settings.UsePersonPageGroups = build.UsePersonPageGroups;
    // Copied as it is; the constructor raises a value below 1 to 1.
    settings.PersonPagesPerGroup = build.PersonPagesPerGroup;
    settings.OutputFormat = build.OutputFormat;
    settings.SiteIsFramed = build.SiteIsFramed;
    settings.URLPrefix = build.URLPrefix;
    settings.PageSuffix = build.PageSuffix;
    settings.NamePartTemplates = build.NamePartTemplates;
    settings.MissingPerson = build.MissingPerson;
    return settings;
}
