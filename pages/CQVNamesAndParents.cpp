#include "pages/CQVNamesAndParents.h"

#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/HtmlLinks.h"
#include "foundation/Utility.h"
#include "narrative/CQVCitations.h"
#include "narrative/CTMGSentenceFormat.h"
#include "pages/BuildSettings.h"
#include "pages/CQVFlagIcons.h"
#include "pages/CQVPersonEntryWriter.h"
#include "pages/IPersonEntryEvents.h"
#include "pages/IPersonPageFilter.h"
#include "pages/XmlElementGuard.h"
#include "platform/base/QVError.h"
#include "platform/base/Text.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGParentChildLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPersonNumbers.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"
#include "tmg/TMG_Utilities.h"

#include <algorithm>

namespace {

std::string Attr(const std::string& name, const std::string& value) {
    return CQVPersonEntryWriter::Attribute(name, value);
}

std::string FiveDigits(int32_t number) {
    return Text::PaddedNumber(number, 5, '0');
}

} // namespace

CQVNamesAndParents::CQVNamesAndParents(Services services, Settings settings)
    : m_s(std::move(services)), m_settings(std::move(settings)),
      m_nameWraps(CTMGNameLoader::PartsFrom(m_settings.NamePartTemplates)) {}

bool CQVNamesAndParents::IsIncluded(int32_t perNo) const {
    return perNo > 0 && m_s.Filter->PersonPage(perNo) > 0;
}

std::string CQVNamesAndParents::EscapedName(CTMGNameLoader& names,
                                            const CTMGNameLoader::Parts& wraps, bool inferred) {
    const CStrings strings;
    const CTMGStyleFormatter::Escape escape = [&strings](std::string_view text) {
        return strings.HTMLText(text);
    };
    return inferred ? names.FormatNameInferredWraps(wraps, 0, escape)
                    : names.FormatNameWraps(wraps, 0, escape);
}

std::string CQVNamesAndParents::FormattedName(bool withWraps) {
    // Names are text: escaped before their printer codes become markup, as in sentences.
    CTMGNameLoader& names = *m_s.Names;
    if (!withWraps)
        return m_s.Sentences->FormatText(CStrings().HTMLText(names.FormatName(0)));
    return m_s.Sentences->FormatText(EscapedName(names, m_nameWraps, false));
}

void CQVNamesAndParents::XML_WriteSubjectName() {
    CStringBuilder& page = *m_s.Page;
    CTMGPersonLoader& subject = *m_s.Subject;
    XmlElementGuard pref(page, "pref",
                         Attr("id", std::to_string(subject.Ref_ID)) + " " +
                             Attr("g", Utility::NormalizeSex(subject.Sex)));
    CTMGNameLoader& names = *m_s.Names;
    names.LoadPrimaryName(subject.Per_No);
    page.Element("n", FormattedName(false));
    if (m_settings.SnSectionOn) {
        if (m_s.Citations)
            m_s.Citations->ClearMarkers();
        if (m_settings.ShowPrimaryNameMemo) {
            names.NNote = TMG_Utilities::CleanMemoParts(names.NNote, m_settings.MemoMode);
            // The name's memo becomes a footnote of its own, formatted as the name's "[M]".
            if (!names.NNote.empty() && m_s.Events->Events_AddName(subject)) {
                IPersonEntryEvents& events = *m_s.Events;
                CTMGTag& tag = events.Events_Tag(events.Events_Count() - 1);
                tag.Sentence = "[M]";
                std::string memo = m_s.Sentences->FormatTag(tag, &subject, false);
                memo.erase(std::remove(memo.begin(), memo.end(), '\x02'), memo.end());
                if (m_s.Citations)
                    m_s.Citations->AddFreeText(memo);
                events.Events_SetCount(events.Events_Count() - 1);
            }
        }
        if (m_s.Citations)
            m_s.Citations->AddCitations("N", names.RecNo);
        m_s.Events->XML_WriteCitationRefs();
    }
    XML_WriteGender(subject.Sex);
    XML_WriteFlagIcons(CQVFlagIcons::PersonName);
}

std::string CQVNamesAndParents::RoleText(int32_t tagType) const {
    const std::string& role = m_s.Names->Role;
    if (role == "00001")
        return m_settings.PrincipalWord;
    if (role == "00002")
        return m_settings.WitnessWord;
    const std::string name = m_s.TagTypes->GetRoleName(tagType, role);
    if (name == "Principal")
        return m_settings.PrincipalWord;
    if (name == "Witness")
        return m_settings.WitnessWord;
    return name;
}

void CQVNamesAndParents::XML_WritePersonRef(int32_t perNo, int32_t eventRecNo, int32_t tagType,
                                            bool primary, int16_t flagIconLocation,
                                            bool showChildren) {
    CTMGNameLoader& names = *m_s.Names;
    std::string role;
    if (eventRecNo < 1) {
        if (!names.LoadPrimaryName(perNo))
            return;
    } else {
        if (!names.LoadNameForEvent(perNo, eventRecNo))
            return;
        role = RoleText(tagType);
    }
    CStringBuilder& page = *m_s.Page;
    XmlElementGuard pref(page, "pref",
                         Attr("p", primary ? "1" : "0") + " " +
                             Attr("id", std::to_string(m_s.PersonNumbers->RefIDFromPerNo(perNo))));
    const std::string href = m_s.PersonHref ? m_s.PersonHref(perNo) : std::string();
    std::string name = FormattedName(true);
    // A link must show its reader something to follow.
    if (!href.empty() && !Preferences::HasVisibleText(name))
        name = m_settings.MissingPerson;
    page.Element("n", name);
    if (!href.empty())
        page.Element("href", href);
    if (!role.empty())
        page.Element("role", role);
    CTMGPersonLoader& relatives = *m_s.Relatives;
    if (relatives.LoadPerson(perNo)) {
        XML_WriteGender(relatives.Sex);
        if (flagIconLocation != 0)
            XML_WriteFlagIcons(flagIconLocation);
    }
    if (!m_settings.ChildrenIndicator.empty() && showChildren && Person_HasChildren(perNo))
        page.Element("children", m_settings.ChildrenIndicator);
}

void CQVNamesAndParents::XML_WriteGender(const std::string& sex) {
    const std::string& word = sex == "M"   ? m_settings.Male
                              : sex == "F" ? m_settings.Female
                                           : m_settings.Unknown;
    m_s.Page->Element("gender", word);
}

void CQVNamesAndParents::XML_WriteFlagIcons(int16_t location) {
    if (!m_s.FlagIcons)
        return;
    std::array<std::string, 2> parts;
    if (!m_s.FlagIcons->FlagIcons_GetIcons(parts, location))
        return;
    if (!parts[0].empty())
        m_s.Page->Element("flagicon", parts[0], Attr("loc", "b"));
    if (!parts[1].empty())
        m_s.Page->Element("flagicon", parts[1], Attr("loc", "a"));
}

void CQVNamesAndParents::XML_WriteRelationshipMemo(const std::string& memo, int32_t person) {
    if (memo.empty() || !m_settings.ShowRelationshipMemo || (person != 0 && !IsIncluded(person)))
        return;
    const std::string text =
        m_s.Sentences->FormatText(TMG_Utilities::CleanMemoParts(memo, m_settings.MemoMode));
    if (!text.empty())
        m_s.Page->Element("v", text, Attr("t", "memo"));
}

bool CQVNamesAndParents::Person_HasChildren(int32_t perNo) {
    CTMGParentChildLoader& links = *m_s.ParentChild;
    links.SelectTag("ByParent");
    links.ShowParent = false;
    bool found = false;
    links.SeekKey(perNo, found);
    if (!found)
        return false;
    links.NextRow(found);
    return found;
}

void CQVNamesAndParents::XML_WriteParents(int32_t perNo, int32_t generations, int32_t ahnentafel) {
    IPersonEntryEvents& events = *m_s.Events;
    CStringBuilder& page = *m_s.Page;
    const int32_t remembered = events.Events_Count();
    std::vector<std::pair<int32_t, int32_t>> primaryParents; // parent, Ahnentafel number
    try {
        events.Events_AddParents(perNo);
        for (int32_t position = remembered; position < events.Events_Count(); ++position) {
            CTMGTag& tag = events.Events_Tag(position);
            if (m_settings.OmitNonPrimaryParents && !tag.Primary)
                continue;
            const int32_t parent = tag.Per1;
            CTMGPersonLoader& relatives = *m_s.Relatives;
            const bool loaded = parent > 0 && relatives.LoadPerson(parent);
            const int32_t number = 2 * ahnentafel + (loaded && relatives.Sex == "M" ? 0 : 1);
            if (tag.Primary) {
                if (primaryParents.size() == 2)
                    throw QVError(-1, "More than two primary parents", "XML_WriteParents");
                primaryParents.emplace_back(parent, number);
            }
            XmlElementGuard element(page, "parent",
                                    Attr("ahn", FiveDigits(number)) + " " +
                                        Attr("p", tag.Primary ? "1" : "0"));
            std::string label = tag.Label;
            if (tag.Primary && !m_settings.OmitNonPrimaryParents)
                label += m_settings.PrimaryTagMarker;
            page.Element("v", label, Attr("t", "label"));
            XML_WritePersonRef(parent, 0, 0, false, CQVFlagIcons::NoLocation, false);
            if (parent != 0 && m_s.ParentDate && relatives.LoadPerson(parent))
                events.XML_WriteLifespan(relatives, *m_s.ParentDate, 5);
            XML_WriteRelationshipMemo(tag.Memo, parent);
            if (m_s.Citations) {
                m_s.Citations->ClearMarkers();
                m_s.Citations->AddCitations("F", tag.RecNo);
            }
            events.XML_WriteCitationRefs();
        }
    } catch (...) {
        events.Events_SetCount(remembered);
        throw;
    }
    events.Events_SetCount(remembered);
    if (generations < 2)
        return;
    for (const auto& [parent, number] : primaryParents)
        XML_WriteParents(parent, generations - 1, number);
}

CQVNamesAndParents::Settings CQVNamesAndParents::Settings::From(const BuildSettings& build,
                                                                const CQVDFile& site) {
    Settings settings;
    settings.SnSectionOn = build.SnSectionOn;
    settings.ShowPrimaryNameMemo = build.ShowPrimaryNameMemo;
    settings.NamePartTemplates = build.NamePartTemplates;
    settings.OmitNonPrimaryParents = build.OmitNonPrimaryParents;
    settings.ShowRelationshipMemo = build.ShowRelationshipMemo;
    settings.PrimaryTagMarker = build.PrimaryTagMarker;
    settings.Male = site.GetValue("Gender Strings.Male");
    settings.Female = site.GetValue("Gender Strings.Female");
    settings.Unknown = site.GetValue("Gender Strings.Unknown");
    settings.ChildrenIndicator = site.GetValue("People Strings.Children Indicator");
    settings.PrincipalWord = site.GetValue("Tag Strings.Principal");
    settings.WitnessWord = site.GetValue("Tag Strings.Witness");
    settings.MissingPerson = build.MissingPerson;
    return settings;
}
