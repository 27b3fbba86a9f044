/*
 * Writes a person entry's tags as XML elements on the entry's page. XML_WriteTagGroups gathers the
 * person's names and events into the shared event list, sorts them, lets the groups choose theirs
 * and runs the walk, whose calls XmlTagGroupOutput turns into elements. Text the walk has finished
 * comes back through XML_WriteTagSentence; body tags outside narrative go to XML_WriteTag, which
 * picks the sentence form or the field form. The places already shown are remembered from tag to
 * tag, so the order of writing can decide which place text is short.
 */
#include "pages/CQVTagGroupWriter.h"

#include "foundation/CSetLong.h"
#include "foundation/CSetLongSequence.h"
#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "foundation/HtmlLinks.h"
#include "narrative/CQVCitations.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CQVTagGroups.h"
#include "narrative/CTMGSVPlace.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/ITMGPlaceHost.h"
#include "narrative/ITMGSV.h"
#include "narrative/NarrativeText.h"
#include "pages/BuildSettings.h"
#include "pages/CQVEventList.h"
#include "pages/CQVEventSentences.h"
#include "pages/CQVNamesAndParents.h"
#include "pages/CQVTagGroupWalk.h"
#include "pages/IExhibitEntries.h"
#include "pages/ITagGroupOutput.h"
#include "pages/TagGroupPlaceSettings.h"
#include "pages/XmlElementGuard.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"
#include "tmg/TMG_Utilities.h"

#include <optional>

namespace {

std::string Attr(const std::string& name, const std::string& value) {
    return name + "=\"" + NarrativeText::EscapeText(value) + "\"";
}

// Shows a label or role by the site's choice: 0 always, 1 only for birth, death, marriage and
// burial tags, 2 never.
bool ShownByChoice(int32_t choice, int32_t group) {
    if (choice == 0)
        return true;
    if (choice == 1)
        return group == CTMGTagTypes::GroupBirth || group == CTMGTagTypes::GroupDeath ||
               group == CTMGTagTypes::GroupMarriage || group == CTMGTagTypes::GroupBurial;
    return false;
}

} // namespace

// The later members read m_settings, since the argument has been moved from by then; m_settings
// must therefore be declared before them in the class.
CQVTagGroupWriter::CQVTagGroupWriter(Sources sources, Settings settings)
    : m_s(sources), m_settings(std::move(settings)), m_placeFormat(m_settings.PlaceFormat),
      m_nameWraps(CTMGNameLoader::PartsFrom(m_settings.NamePartTemplates)) {}

std::string CQVTagGroupWriter::TagGroupWord(int32_t group) {
    static const char* const words[] = {"",         "name",     "father",  "mother",  "birth",
                                        "death",    "marriage", "divorce", "history", "burial",
                                        "location", "other",    "parent"};
    // Index 0 is a placeholder that is not returned: 4 gives birth, while 0 and 13 both give
    // other.
    if (group >= 1 && group <= 12)
        return words[group];
    return "other";
}

std::string CQVTagGroupWriter::XML_TagGroupWord(const CTMGTag& tag) {
    return tag.IsFSN ? "fsn" : TagGroupWord(tag.TagGroup);
}

std::string CQVTagGroupWriter::TagAttributes(const CTMGTag& tag) const {
    return Attr("t", XML_TagGroupWord(tag)) + " " + Attr("p", tag.Primary ? "1" : "0") + " " +
           Attr("w", tag.Witness ? "1" : "0");
}

// ---- the groups

namespace {

// The tag groups as person-entry XML: a "tag-groups" element per run of groups, a "tag-group"
// element per group with tags. Every element is closed when the output goes, also when an
// error passes.
class XmlTagGroupOutput : public ITagGroupOutput {
public:
    XmlTagGroupOutput(CQVTagGroupWriter& writer, CStringBuilder& page)
        : m_writer(writer), m_page(page) {}

    void EndRun() override { m_run.reset(); }
    void ExhibitsRun(const CQVTagGroup& group) override {
        m_page.Element("tag-groups", "", RunAttributes(group, true));
    }
    void OpenRun(const CQVTagGroup& group) override {
        // The walk asks again while no tag of the run has been counted, for example after a group
        // of headings alone; a second element must not open then.
        if (!m_run)
            m_run.emplace(m_page, "tag-groups", RunAttributes(group, group.AddExhibits()));
    }
    void OpenGroup(const CQVTagGroup& group) override {
        m_group.emplace(m_page, "tag-group", group.PanelAttributes());
        if (group.ShowTitle())
            m_page.Element("title", group.Title());
    }
    void CloseGroup(const CQVTagGroup&) override {
        // The list stands inside the group's element and has to close first.
        m_list.reset();
        m_group.reset();
    }
    void Heading(const CQVTagGroup& group, const std::string& title, bool reopen) override {
        if (reopen)
            m_group->Reopen(group.PanelAttributes());
        if (!title.empty())
            m_page.Element("title", title);
    }
    void Headings(const CQVTagGroup& group) override {
        m_page.Element("headings", group.ListTemplate());
    }
    void OpenList(const CQVTagGroup& group) override {
        m_list.emplace(m_page, "list", Attr("t", "ul"));
        m_page.Element("v", group.Title(), Attr("t", "label"));
    }
    void Tag(CTMGTag& tag, bool continued, bool firstTag) override {
        m_writer.XML_WriteTag(tag, continued, firstTag);
    }
    void Sentence(const CTMGTag& tag, const std::string& text, bool) override {
        m_writer.XML_WriteTagSentence(tag, text);
    }
    void Item(const std::string& text) override { m_page.Element("item", text); }
    void Row(const CTMGTag& tag, const std::vector<std::string>&,
             const std::string& markup) override {
        m_writer.XML_WriteTagSentence(tag, markup);
    }
    void EndBlock(CQVTagGroup& group) override { group.EndPanel(m_page); }

private:
    static std::string RunAttributes(const CQVTagGroup& group, bool exhibits) {
        const char* word = group.TagGroupType() == CQVTagGroup::Body ? "body" : "panel";
        return Attr("t", word) + " " + Attr("id", group.ID()) + " " +
               Attr("pe", exhibits ? "1" : "0");
    }

    CQVTagGroupWriter& m_writer;
    CStringBuilder& m_page;
    // Declared outermost first, so they close innermost first.
    std::optional<XmlElementGuard> m_run;
    std::optional<XmlElementGuard> m_group;
    std::optional<XmlElementGuard> m_list;
};

} // namespace

void CQVTagGroupWriter::XML_WriteTagGroups() {
    CQVEventList& events = *m_s.Context.EventList;
    CTMGPersonLoader& subject = *m_s.Context.EntryPerson;
    // The list is emptied however the groups end.
    struct ClearList {
        CQVEventList& list;
        ~ClearList() { list.Events_Clear(); }
    } clearList{events};
    if (m_s.Dispatcher)
        m_s.Dispatcher->Reset();
    SubjectEventCount = 0;
    if (m_settings.AddParentSentence)
        events.Events_AddParentSentence();
    events.Names_AddForPerson(subject);
    events.Events_LoadForPerson(subject, CQVEventList::AllEvents, subject.Per_No, 0);
    if (VirtualWitnessesActive)
        events.Events_AddVirtualWitnesses(subject.Per_No);
    if (FlagEventCount > 0)
        events.Events_AddFlagEvents();
    SubjectEventCount += events.Count();
    events.Events_Sort();
    if (!m_s.Entry.Groups)
        return;
    // The groups keep positions in this tag list, and the walk reads the same list through them,
    // so nothing may be added or sorted between the two calls.
    m_s.Entry.Groups->SelectEvents(events.Tags(), events.Order(), events.Count(), subject);
    // The walk ends a run only when another enabled group comes, so the last run can still be open
    // when it returns; this object closes it on leaving the scope.
    XmlTagGroupOutput output(*this, *m_s.Entry.Page);
    Walk().Walk(*m_s.Entry.Groups, events.Tags(), subject.Per_No, output);
}

// Built on first use and kept for later calls. The walk copies the pointers and settings it finds
// then, so a later change to m_settings or to the Sentences pointer would not reach it.
CQVTagGroupWalk& CQVTagGroupWriter::Walk() {
    if (m_walk)
        return *m_walk;
    CQVTagGroupWalk::Sources sources;
    sources.Sentences = m_s.Entry.Sentences;
    if (ITMGSV* dispatcher = m_s.Dispatcher)
        sources.ResetSentenceVariables = [dispatcher] { dispatcher->Reset(); };
    sources.FormatIndent = FormatMemo;
    sources.PlaceHandler = m_s.PlaceHandler;
    sources.PlaceLoader = m_s.Context.Places;
    // The walk gets the address of a member, so a group's place format shows in WriteFieldForm
    // too. It also means that the writer must stay at its address once the walk exists.
    sources.PlaceFormat = &m_placeFormat;
    CQVTagGroupWalk::Settings settings;
    settings.Narrative = m_settings.Narrative;
    settings.RemovePrefix = m_settings.RemovePrefix;
    settings.PeSectionOff = m_settings.PeSectionOff;
    return m_walk.emplace(std::move(sources), settings);
}

// ---- one tag

bool CQVTagGroupWriter::RoleShown(const CTMGTag& tag) const {
    // For a witness the site's choice decides alone. For a principal the role must also say
    // something: an empty label, the label "principal" in any letter case and the role 00001 are
    // left out.
    if (tag.Witness)
        return ShownByChoice(m_settings.ShowRoleOfWitness, tag.TagGroup);
    return ShownByChoice(m_settings.ShowRoleOfPrincipal, tag.TagGroup) &&
           CaseMap::Instance().Upper(tag.RoleLabel) != "PRINCIPAL" && tag.Role != "00001" &&
           !tag.RoleLabel.empty();
}

std::string CQVTagGroupWriter::LabelOf(const CTMGTag& tag) const {
    std::string label = tag.Relation == CTMGTag::RelCoParent ? m_settings.CoParentLabel : tag.Label;
    // An empty label gets no marker, so the marker does not stand alone and XML_WriteTag can test
    // for an empty result.
    if (tag.Primary && !tag.Witness && !label.empty())
        label += m_settings.PrimaryTagMarker;
    return ShownByChoice(m_settings.ShowTagLabel, tag.TagGroup) ? label : std::string();
}

void CQVTagGroupWriter::XML_WriteTag(CTMGTag& tag, bool continued, bool firstTag) {
    CStringBuilder& page = *m_s.Entry.Page;
    XmlElementGuard element(page, "tag", TagAttributes(tag));
    // Markers left from the tag before would otherwise be listed again by XML_WriteCitationRefs.
    if (CQVCitations* citations = m_s.Entry.Sentences->Citations)
        citations->ClearMarkers();
    if (!tag.IsFSN) {
        // A role that reads the same as the tag's label is left out, since it would tell the
        // reader nothing more.
        if (!tag.RoleLabel.empty() && RoleShown(tag) && tag.Label != tag.RoleLabel)
            page.Element("role", tag.RoleLabel);
        const std::string label = LabelOf(tag);
        if (!label.empty())
            page.Element("v", label, Attr("t", "label"));
    }
    // An irregular date is free text from the project.
    const std::string date = m_s.PersonDate
                                 ? CStrings().HTMLText(m_s.PersonDate->FormatTemplate(tag.TagDate))
                                 : std::string();
    // Relationship tags take the field form whatever the detail format; other tags take it just
    // when DetailFormat is 0.
    if (tag.TagType != CTMGTag::KindRelationship && m_settings.DetailFormat != 0)
        WriteSentenceForm(tag, date, firstTag, continued);
    else
        WriteFieldForm(tag, date);
    // Asked for while the tag's element is still open. The kind is tested because the RecNo of a
    // name tag numbers a name record, not an event.
    if (m_s.Context.ExhibitEntries && tag.TagType == CTMGTag::KindEvent && tag.RecNo > 0)
        m_s.Context.ExhibitEntries->Exhibits_GetForEntry(IExhibitEntries::OwnerEvent, tag.RecNo,
                                                         tag.Witness, true);
}

void CQVTagGroupWriter::WriteSentenceForm(CTMGTag& tag, const std::string& date, bool firstTag,
                                          bool continued) {
    CStringBuilder& page = *m_s.Entry.Page;
    if (!date.empty())
        page.Element("v", date, Attr("t", "date"));
    std::string sentence =
        m_s.Context.Formatter->FormatTag(tag, m_s.Context.EntryPerson, continued);
    // In narrative the sentences run on, so each needs a space before it, except a first tag and
    // one that continues the sentence before.
    if (!sentence.empty() && m_settings.Narrative && !firstTag &&
        !CQVTagGroupWalk::Continues(tag.Sentence))
        sentence = " " + sentence;
    // Has to come before PlaceCitationMarks, which puts the marks into the sentence. It runs for
    // an empty sentence too, whose citations are then written as cref elements.
    m_s.Entry.Sentences->Citations_AddForTag(tag);
    if (sentence.empty()) {
        XML_WriteCitationRefs();
        return;
    }
    sentence = CStrings().RemoveCodesUpTo(m_s.Entry.Sentences->PlaceCitationMarks(sentence), 6);
    if (m_settings.RemovePrefix)
        sentence = Preferences::TrimLeadingSpace(sentence);
    page.Element("v", sentence, Attr("t", "sentence"));
}

// Writes the tag as separate fields: first what its kind calls for, then place, memo and citation
// references, which do not depend on the kind. Only name and event tags write a date here.
void CQVTagGroupWriter::WriteFieldForm(CTMGTag& tag, const std::string& date) {
    CStringBuilder& page = *m_s.Entry.Page;
    const int32_t subject = m_s.Context.EntryPerson->Per_No;
    if (tag.TagType == CTMGTag::KindName) {
        if (!date.empty())
            page.Element("v", date, Attr("t", "date"));
        if (m_s.Context.Names->LoadNameByRecNo(tag.RecNo)) {
            const std::string name = m_s.Context.Formatter->FormatText(
                CQVNamesAndParents::EscapedName(*m_s.Context.Names, m_nameWraps, true));
            if (!name.empty())
                page.Element("v", name, Attr("t", "name"));
        }
    } else if (tag.TagType == CTMGTag::KindEvent) {
        if (!date.empty())
            page.Element("v", date, Attr("t", "date"));
        // The subject is not listed in its own entry and 0 is passed over: with subject 7, Per1 7
        // and Per2 12, only 12 gets a reference.
        for (int32_t other : {tag.Per1, tag.Per2})
            if (other != 0 && other != subject && XML_WritePersonRef)
                XML_WritePersonRef(other, tag.RecNo, tag.TagTType, true);
        // On a witness tag Per1 and Per2 are still written, but the event's witnesses are not.
        if (!tag.Witness)
            XML_WriteWitnesses(tag.RecNo);
    }
    if (CTMGPlaceLoader::IsPlaceNumber(tag.PlaceNum) && m_s.Context.Places) {
        CTMGPlaceLoader& places = *m_s.Context.Places;
        // The loader is shared, so its flag is put back on both ways out; otherwise this tag's
        // choice would carry over to later users.
        const bool savedShort = places.UseShortPlace;
        // Format 1 is short each time, 2 and above only once the place has been shown: with format
        // 2, place 15 comes in full first and short from then on. Format 0 gives the long text.
        places.UseShortPlace =
            m_placeFormat == 1 || (m_placeFormat >= 2 && m_s.Entry.PlacesShown &&
                                   m_s.Entry.PlacesShown->Contains(tag.PlaceNum));
        std::string text;
        try {
            if (places.LoadPlace(tag.PlaceNum))
                text = m_s.PlaceLinks ? m_s.PlaceLinks->PlaceFormatWithLink(places, false, false)
                                      : CTMGSVPlace::PlaceText(places, false, false);
        } catch (...) {
            places.UseShortPlace = savedShort;
            throw;
        }
        places.UseShortPlace = savedShort;
        if (!text.empty())
            page.Element("v", text,
                         Attr("t", "place") + " " + Attr("id", std::to_string(tag.PlaceNum)));
        // Added only after the test above, or a place would count as shown at its first
        // appearance.
        if (m_s.Entry.PlacesShown)
            m_s.Entry.PlacesShown->AddUnique(tag.PlaceNum);
        if (m_s.PlaceLinks)
            m_s.PlaceLinks->PlaceReference(tag.PlaceNum);
    }
    if (!m_settings.HideMemos) {
        const std::string memo = TMG_Utilities::CleanMemoParts(tag.Memo, m_settings.MemoMode);
        const std::string text =
            m_s.Context.Formatter->FormatTextForTag(&tag, m_s.Context.EntryPerson, memo);
        if (!text.empty())
            page.Element("v", text, Attr("t", "memo"));
    }
    // The references written next list the markers of this tag's citations, so the two calls go in
    // this order.
    m_s.Entry.Sentences->Citations_AddForTag(tag);
    XML_WriteCitationRefs();
}

// Takes text that the walk has already formatted, so it adds neither label, role nor date and
// leaves the citation markers alone.
void CQVTagGroupWriter::XML_WriteTagSentence(const CTMGTag& tag, const std::string& text) {
    XmlElementGuard element(*m_s.Entry.Page, "tag", TagAttributes(tag));
    m_s.Entry.Page->Element("v", text, Attr("t", "sentence"));
}

void CQVTagGroupWriter::XML_WriteWitnesses(int32_t recNo) {
    CTMGEventLoader& events = *m_s.Context.Events;
    if (!events.LoadEvent(recNo) || !XML_WritePersonRef)
        return;
    // Copied before the loop, since GoWitnessRecord moves the same loader to other records.
    const int32_t eventType = events.EType;
    const CSetLongSequence rows = events.GetWitnessRecords(recNo);
    for (int32_t i = 0; i < rows.Count(); ++i) {
        if (!events.GoWitnessRecord(rows.Item(i)) || !events.Witness)
            continue;
        const int32_t witness = events.EPer;
        if (m_s.Context.Filter->ShowName(witness, CQVPeopleFilter::Witness))
            XML_WritePersonRef(witness, recNo, eventType, false);
    }
}

void CQVTagGroupWriter::XML_WriteCitationRefs() {
    const CQVCitations* citations = m_s.Entry.Sentences->Citations;
    if (!citations)
        return;
    const int32_t refId = m_s.Entry.Sentences->CurrentRefID;
    const CSetLong& marked = citations->MarkerNumbers();
    for (int32_t i = 0; i < marked.Count(); ++i) {
        // Marker numbers count from 0 but are written from 1: marker 0 becomes n 1.
        std::string attributes = Attr("n", std::to_string(marked.Item(i) + 1));
        if (refId >= 1)
            attributes += " " + Attr("p", std::to_string(refId));
        m_s.Entry.Page->Element("cref", "", attributes);
    }
}

// Copies field by field, so a setting added to the struct has to be added here too, or it keeps
// its default. The co-parent label comes from the site's strings and the memo mode from the
// caller, not from the build settings.
CQVTagGroupWriter::Settings CQVTagGroupWriter::Settings::From(const BuildSettings& build,
                                                              const CQVDFile& site,
                                                              int16_t memoMode) {
    Settings settings;
    settings.Narrative = build.Narrative;
    settings.RemovePrefix = build.RemovePrefix;
    settings.DetailFormat = build.DetailFormat;
    settings.PlaceFormat = build.PlaceFormat;
    settings.PeSectionOff = build.PeSectionOff;
    settings.AddParentSentence = build.AddParentSentence;
    settings.ShowTagLabel = build.ShowTagLabel;
    settings.ShowRoleOfPrincipal = build.ShowRoleOfPrincipal;
    settings.ShowRoleOfWitness = build.ShowRoleOfWitness;
    settings.PrimaryTagMarker = build.PrimaryTagMarker;
    settings.HideMemos = build.HideMemos;
    settings.NamePartTemplates = build.NamePartTemplates;
    settings.CoParentLabel = site.GetValue("Tag Strings.CoParent Tag");
    settings.MemoMode = memoMode;
    return settings;
}
