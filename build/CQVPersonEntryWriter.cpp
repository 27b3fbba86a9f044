/*
 * Writes one person's entry to the page document and, when searching is enabled, his search
 * record. The constructor builds the helpers for events, names, families and the family explorer
 * on the same page and loaders, and gives the event list callbacks into this object. An entry then
 * runs in a fixed order: name, lifespan, parents, events, families, buttons, search record.
 * SentenceOf supplies the sentence text both to the callbacks and to WriteEvents. The subject must
 * be loaded before an entry is asked for.
 */
#include "build/CQVPersonEntryWriter.h"

#include "build/CQVBasicEntryEvents.h"
#include "build/CQVBasicSentenceValues.h"
#include "build/CQVFamilyExplorerData.h"
#include "build/CQVFamilyGroups.h"
#include "build/CQVNamesAndParents.h"
#include "build/CQVPersonPageLinks.h"
#include "build/CQVSiteSearch.h"
#include "build/IPersonPageFilter.h"
#include "foundation/Utility.h"
#include "narrative/CQVCitations.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/CTMGSentences.h"
#include "narrative/NarrativeText.h"
#include "platform/base/QVError.h"
#include "tmg/CQVSharedEvent.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"

#include <algorithm>
#include <numeric>

namespace {

// Closes an element when an error passes, so the page document stays well-formed.
class ElementGuard {
public:
    // The name is kept because the closing call needs it again; the attributes matter only for the
    // opening.
    ElementGuard(CStringBuilder& page, std::string name, const std::string& attributes = {})
        : m_page(page), m_name(std::move(name)) {
        m_page.OpenElement(m_name, attributes);
    }
    ~ElementGuard() { m_page.CloseElement(m_name); }
    // A copy would close the same element a second time.
    ElementGuard(const ElementGuard&) = delete;
    ElementGuard& operator=(const ElementGuard&) = delete;

private:
    // Held by reference, so the page has to outlive the guard.
    CStringBuilder& m_page;
    std::string m_name;
};

// Markers the sentence engine leaves (citation points and the like) are not page text.
std::string WithoutMarkers(std::string text) {
    // The cast matters for text outside ASCII: where char is signed, bytes from 128 up are
    // negative and would be removed as markers. Tabs and line breaks (9, 10, 13) are above 6 and
    // stay.
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](char c) { return static_cast<unsigned char>(c) <= 6; }),
               text.end());
    return text;
}

} // namespace

// The build order follows the dependencies: the event list first, then the names that use it, then
// the family explorer, and last the families, which take plain pointers to all three. This object
// owns the helpers, so those pointers hold as long as it does.
CQVPersonEntryWriter::CQVPersonEntryWriter(Sources sources, Words words, Options options)
    : m_s(sources), m_words(std::move(words)), m_options(std::move(options)) {
    CQVBasicEntryEvents::Sources list;
    list.Subject = m_s.Subject;
    list.Relatives = m_s.Others;
    list.Names = m_s.Names;
    list.Events = m_s.Events;
    list.ParentChild = m_s.ParentChild;
    list.TagTypes = m_s.TagTypes;
    list.Filter = m_s.Filter;
    list.PrincipalWord = m_words.Principal;
    list.WitnessWord = m_words.Witness;
    m_eventList = std::make_unique<CQVBasicEntryEvents>(list);
    // The callbacks capture this object's address, so it must stay in place while the event list
    // is in use. The flags the list passes along are ignored here.
    m_eventList->Sentence = [this](CTMGTag& tag, bool, bool, bool) { return SentenceOf(tag); };
    m_eventList->WriteTag = [this](CTMGTag& tag, bool, bool) { WriteTag(tag); };
    m_eventList->WriteLifespan = [this](CTMGPersonLoader& person, const CTMGDate& date,
                                        int32_t context) {
        XML_WriteLifespan(person, date, context);
    };
    m_eventList->WriteCitationRefs = [this] {
        if (!m_s.Citations)
            return;
        // Read at the time of the call, since the subject changes between entries while the
        // callback stays the same.
        const int32_t refId = m_s.Subject->Ref_ID;
        const CSetLong& marked = m_s.Citations->MarkerNumbers();
        // Marker numbers count from 0 and the page from 1: item 0 is written as n="1". The p
        // attribute is left out when the subject has no Ref_ID of at least 1.
        for (int32_t i = 0; i < marked.Count(); ++i)
            m_s.Page->Element("cref", "",
                              Attribute("n", std::to_string(marked.Item(i) + 1)) +
                                  (refId >= 1 ? " " + Attribute("p", std::to_string(refId)) : ""));
    };

    CQVNamesAndParents::Services names;
    names.Page = m_s.Page;
    names.Subject = m_s.Subject;
    names.Relatives = m_s.Others;
    names.Names = m_s.Names;
    names.Sentences = m_s.Sentences;
    names.PersonNumbers = m_s.PersonNumbers;
    names.TagTypes = m_s.TagTypes;
    names.ParentChild = m_s.ParentChild;
    names.Filter = m_s.Filter;
    names.Events = m_eventList.get();
    names.Citations = m_s.Citations;
    names.FlagIcons = m_s.FlagIcons;
    names.ParentDate = m_s.ParentDate;
    // Copies the pointer instead of capturing this object; without links the address is empty.
    names.PersonHref = [links = m_s.Links](int32_t perNo) {
        return links ? links->PersonPage_HREF(perNo) : std::string();
    };
    CQVNamesAndParents::Settings nameSettings;
    nameSettings.SnSectionOn = m_options.SnSectionOn;
    nameSettings.ShowPrimaryNameMemo = m_options.ShowPrimaryNameMemo;
    nameSettings.NamePartTemplates = m_options.NamePartTemplates;
    nameSettings.OmitNonPrimaryParents = m_options.OmitNonPrimaryParents;
    nameSettings.ShowRelationshipMemo = m_options.ShowRelationshipMemo;
    nameSettings.PrimaryTagMarker = m_words.PrimaryTagMarker;
    nameSettings.Male = m_words.Male;
    nameSettings.Female = m_words.Female;
    nameSettings.Unknown = m_words.Unknown;
    nameSettings.ChildrenIndicator = m_words.ChildrenIndicator;
    nameSettings.PrincipalWord = m_words.Principal;
    nameSettings.WitnessWord = m_words.Witness;
    nameSettings.MemoMode = m_options.MemoMode;
    m_names = std::make_unique<CQVNamesAndParents>(names, nameSettings);

    // Needs both the option and the writer. Otherwise m_famExp stays null, which the families
    // receive as it is and which the methods below test before using it.
    if (m_options.FamExpEnabled && m_s.FamilyExplorer) {
        CQVFamilyExplorerData::Services famExp;
        famExp.Writer = m_s.FamilyExplorer;
        famExp.Relatives = m_s.Others;
        famExp.Names = m_s.Names;
        famExp.Events = m_s.Events;
        famExp.TagTypes = m_s.TagTypes;
        famExp.PersonNumbers = m_s.PersonNumbers;
        famExp.Filter = m_s.Filter;
        famExp.PageBeingWritten = m_s.PageBeingWritten;
        m_famExp = std::make_unique<CQVFamilyExplorerData>(famExp);
    }

    CQVFamilyGroups::Services families;
    families.Page = m_s.Page;
    families.Subject = m_s.Subject;
    families.Relatives = m_s.Others;
    families.EventLoader = m_s.Events;
    families.PersonNumbers = m_s.PersonNumbers;
    families.Sentences = m_s.Sentences;
    families.Filter = m_s.Filter;
    families.Events = m_eventList.get();
    families.Names = m_names.get();
    families.SharedEvent = m_s.SharedEvent;
    families.Search = m_s.Search;
    families.FamilyExplorer = m_famExp.get();
    families.Citations = m_s.Citations;
    families.SpouseDate = m_s.SpouseDate;
    families.ChildDate = m_s.ChildDate;
    CQVFamilyGroups::Settings familySettings;
    familySettings.AllSpouses = m_options.AllSpouses;
    familySettings.MarriageTagThreshold = m_options.MarriageTagThreshold;
    familySettings.ShowRelationshipMemo = m_options.ShowRelationshipMemo;
    familySettings.UseHeadingSentence = m_options.UseHeadingSentence;
    familySettings.HeadingSentence = m_options.HeadingSentence;
    familySettings.MemoMode = m_options.MemoMode;
    m_families = std::make_unique<CQVFamilyGroups>(families, familySettings);
}

// Defined here, where the helper headers are included: a unique_ptr needs the complete type to
// delete its object.
CQVPersonEntryWriter::~CQVPersonEntryWriter() = default;

std::string CQVPersonEntryWriter::Attribute(const std::string& name, const std::string& value) {
    // Values come from settings as well as numbers: one quote or ampersand must not break
    // the page document.
    std::string text = name + "=\"";
    // One pass over the value, so the ampersands that the escapes bring in are not escaped again.
    // The attribute name itself is written as given.
    for (char c : value) {
        switch (c) {
        case '&':
            text += "&amp;";
            break;
        case '<':
            text += "&lt;";
            break;
        case '>':
            text += "&gt;";
            break;
        case '"':
            text += "&quot;";
            break;
        default:
            text += c;
        }
    }
    return text + "\"";
}

std::string CQVPersonEntryWriter::TagGroupWord(int32_t group) {
    static const char* const words[] = {"",         "name",     "father",  "mother",  "birth",
                                        "death",    "marriage", "divorce", "history", "burial",
                                        "location", "other",    "parent"};
    // The empty first word lets the group number serve as the index: 4 gives "birth" and 12 gives
    // "parent". Zero, negative numbers and anything above 12 get the same word as group 11.
    if (group >= 1 && group <= 12)
        return words[group];
    return "other";
}

// Standard exceptions and QVError stop here, so a failing person ends only his own entry and the
// caller can go on to the next. By the time a handler runs, the guards have closed their elements;
// what was written before the error stays on the page. LogError may be unset, and then nothing is
// reported.
void CQVPersonEntryWriter::XML_WritePersonEntry() {
    const int32_t refId = m_s.Subject->Ref_ID;
    try {
        XML_WritePersonElement();
    } catch (const QVError& error) {
        if (LogError)
            LogError("Error writing person entry for ID# " + std::to_string(refId) + ":\r\n" +
                     error.Source() + " " + error.Description());
    } catch (const std::exception& error) {
        if (LogError)
            LogError("Error writing person entry for ID# " + std::to_string(refId) + ":\r\n" +
                     error.what());
    }
}

void CQVPersonEntryWriter::XML_WritePersonElement() {
    CStringBuilder& page = *m_s.Page;
    CTMGPersonLoader& subject = *m_s.Subject;
    const bool searching = m_s.Search && m_s.Search->Enabled();
    // Has to come before the writing below, because WriteSubjectName already adds names to this
    // search record.
    if (searching)
        m_s.Search->StartPerson(subject.Ref_ID);
    // Set before the first sentence is formatted; otherwise the variables would still speak of the
    // previous person.
    if (m_s.BasicValues)
        m_s.BasicValues->Subject = subject.Per_No;
    page.Append("\r\n");
    {
        ElementGuard ppe(page, "ppe");
        WriteSubjectName();
        if (m_s.SubjectDate && m_s.SubjectDate->LifespanOption() != 0)
            XML_WriteLifespan(subject, *m_s.SubjectDate, IPersonPageFilter::PrincipalBdb);
        if (m_s.Filter->ShowName(subject.Per_No, IPersonPageFilter::ChildName) &&
            m_options.PsSectionOn)
            WriteParents();
        // The events of people whose details are limited are not shown.
        if (m_s.Filter->HasFullDetails(subject.Per_No))
            WriteEvents();
        WriteFamilies();
        WriteFamilyExplorerButton();
        if (m_options.PedigreeEnabled && m_options.OutputFormat == 0) {
            ElementGuard dp(page, "dp", Attribute("ext", m_options.PageSuffix));
            if (m_options.PedigreeShowIcon)
                page.Element("dp-icon", "");
            if (m_options.PedigreeShowText && !m_words.PedigreeButtonText.empty())
                page.Element("dp-text", m_words.PedigreeButtonText);
        }
    }
    if (!searching)
        return;
    // A parent reaches the search data only if the filter shows the subject as a child and that
    // parent as a parent. The flag passed to AddParent is false for the father and true for the
    // mother.
    if (m_s.Search->Parents() &&
        m_s.Filter->ShowName(subject.Per_No, IPersonPageFilter::ChildName)) {
        if (subject.Father > 0 &&
            m_s.Filter->ShowName(subject.Father, IPersonPageFilter::ParentName))
            m_s.Search->AddParent(false, subject.Father);
        if (subject.Mother > 0 &&
            m_s.Filter->ShowName(subject.Mother, IPersonPageFilter::ParentName))
            m_s.Search->AddParent(true, subject.Mother);
    }
    // Comes last, when names and parents have been added.
    m_s.Search->WriteRecord(subject, IPersonPageFilter::PrincipalBdb);
    if (WriteSearchText)
        WriteSearchText(m_s.Search->Output().Text());
    // Cleared whether or not a WriteSearchText handler took the text, so that the next person's
    // record does not follow this one in the buffer.
    m_s.Search->Output().Clear();
}

void CQVPersonEntryWriter::WriteSubjectName() {
    CTMGPersonLoader& subject = *m_s.Subject;
    // The helpers share one event list, so it is cleared before the name section and again before
    // the families.
    m_eventList->Events_Clear();
    m_names->XML_WriteSubjectName();
    // The names of the person feed the search data: the primary name first.
    if (m_s.Search && m_s.Search->Enabled()) {
        CTMGNameLoader& names = *m_s.Names;
        // This walk moves the name loader that the helpers share; later steps must not count on
        // the name that was loaded before.
        names.SeekPerson(subject.Per_No);
        while (names.NextForPerson()) {
            if (names.Primary)
                m_s.Search->AddName(names, 0, true);
            else if (m_s.Search->NonPrimaryNames())
                m_s.Search->AddName(names, 0, false);
        }
    }
}

void CQVPersonEntryWriter::XML_WriteLifespan(CTMGPersonLoader& person, const CTMGDate& date,
                                             int32_t nameContext) {
    // The option is tested here as well as in XML_WritePersonElement, because the event list also
    // calls in through its callback with a person and date of its own.
    if (date.LifespanOption() == 0 || !m_s.Filter->ShowName(person.Per_No, nameContext))
        return;
    const std::string text =
        date.FormatLifespan(m_words.Born, person.PBirth, m_words.Died, person.PDeath);
    if (!text.empty())
        m_s.Page->Element("lifespan", text);
}

void CQVPersonEntryWriter::WriteParents() {
    m_names->XML_WriteParents(m_s.Subject->Per_No, m_options.ParentDepth, 1);
}

void CQVPersonEntryWriter::WriteFamilies() {
    // Relatives and families are collected afresh for every subject, also when the family
    // section is off, so that one person's siblings never reach the next one's data.
    if (m_famExp)
        m_famExp->StartSubject();
    if (!m_options.FsSectionOn)
        return;
    CTMGPersonLoader& subject = *m_s.Subject;
    m_eventList->Events_Clear();
    // Without a shared event, -1 is passed as its type.
    const CSetLong coParents = subject.GetCoParents(
        *m_s.Events, *m_s.TagTypes, true,
        static_cast<int16_t>(m_s.SharedEvent ? m_s.SharedEvent->EventType : -1));
    m_families->XML_WriteFamilies(coParents);
}

void CQVPersonEntryWriter::WriteFamilyExplorerButton() {
    if (!m_famExp)
        return;
    // Must follow WriteFamilies, which calls StartSubject for this person and hands the families
    // the same explorer object; counted earlier, the data would not be his.
    const int32_t count = m_famExp->FamExp_CountPeople(0, m_s.Subject->Per_No);
    if (count <= 1)
        return;
    CStringBuilder& page = *m_s.Page;
    // The Ref_ID keeps the ids of several entries apart: person 42 gets "fex42".
    ElementGuard fex(page, "fex", Attribute("id", "fex" + std::to_string(m_s.Subject->Ref_ID)));
    if (m_options.FamExpShowIcon)
        page.Element("fex-icon", "");
    if (m_options.FamExpShowText)
        page.Element("fex-text", m_words.FamExpButtonText);
}

void CQVPersonEntryWriter::WriteTag(CTMGTag& tag) {
    // Built before the element is opened, so that a tag without text leaves no empty element
    // behind.
    const std::string sentence = SentenceOf(tag);
    if (sentence.empty())
        return;
    ElementGuard element(*m_s.Page, "tag",
                         Attribute("t", tag.IsFSN ? "fsn" : TagGroupWord(tag.TagGroup)) + " " +
                             Attribute("p", tag.Primary ? "1" : "0") + " " +
                             Attribute("w", tag.Witness ? "1" : "0"));
    m_s.Page->Element("v", sentence, Attribute("t", "sentence"));
}

// Picks the sentence in steps: the tag's own, then the one its tag type has for the role, then a
// general one of that type. The choice is stored in tag.Sentence, so a second call with the same
// tag goes straight to formatting. An empty result tells the callers to leave the tag out.
std::string CQVPersonEntryWriter::SentenceOf(CTMGTag& tag) {
    if (tag.Sentence.find("[L=") != std::string::npos) {
        // A witness's own sentence memo: the site's language, else its first language.
        CTMGSentences memo;
        memo.LoadSentences(tag.Sentence, "", "");
        auto byRole = memo.GetSentencesByRole(m_options.SentenceLanguage);
        if (byRole.empty() && !memo.Languages.empty())
            byRole = memo.GetSentencesByRole(memo.Languages.front().Language);
        // Takes the first entry whatever the tag's role. If the memo yields none, the sentence
        // becomes empty and the tag type's sentences below take over.
        tag.Sentence = byRole.empty() ? std::string() : byRole.front().second;
    }
    if (tag.Sentence.empty()) {
        // Each tag type is parsed once and kept, even when it has no sentences. The key is the
        // type alone, so the entries hold only while SentenceLanguage stays the same.
        auto found = m_sentences.find(tag.TagTType);
        if (found == m_sentences.end()) {
            CTMGSentences memo;
            memo.LoadSentences(m_s.TagTypes->GetSentence(tag.TagTType), "", "");
            auto byRole = memo.GetSentencesByRole(m_options.SentenceLanguage);
            if (byRole.empty() && !memo.Languages.empty())
                byRole = memo.GetSentencesByRole(memo.Languages.front().Language);
            found = m_sentences.emplace(tag.TagTType, std::move(byRole)).first;
        }
        const auto& byRole = found->second;
        // Only the tag's role is upper-cased, so the match relies on upper-case names in byRole:
        // "Bride" finds "BRIDE".
        const std::string role = NarrativeText::AsciiUpper(tag.Role);
        auto match = std::find_if(byRole.begin(), byRole.end(),
                                  [&](const auto& entry) { return entry.first == role; });
        // With no entry for the role, a witness takes the second sentence if there is one, and
        // everyone else the first. If the type has a single sentence, the witness gets that too.
        if (match != byRole.end())
            tag.Sentence = match->second;
        else if (!byRole.empty())
            tag.Sentence = tag.Witness && byRole.size() > 1 ? byRole[1].second : byRole[0].second;
    }
    if (tag.Sentence.empty())
        return {};
    return WithoutMarkers(m_s.Sentences->FormatTag(tag, m_s.Subject, false));
}

// Works in three passes: collect the person's events into tags, sort them by group key, then write
// those that yield a sentence.
void CQVPersonEntryWriter::WriteEvents() {
    CTMGEventLoader& events = *m_s.Events;
    const int32_t perNo = m_s.Subject->Per_No;
    std::size_t count = 0;
    events.SeekWitnesses("EvByPer", perNo);
    while (events.NextWitness()) {
        if (m_s.TagTypes->IsExcluded(events.EType))
            continue;
        // Tag objects are reused from person to person and m_tags only grows, so count and not
        // m_tags.size() tells how many are current. After a person with 30 events, one with 5
        // fills the first 5 and the rest hold old data.
        if (count == m_tags.size())
            m_tags.push_back(std::make_unique<CTMGTag>());
        CTMGTag& tag = *m_tags[count++];
        tag.FieldsFromEventXML(events, *m_s.TagTypes, m_words.Principal, m_words.Witness);
        // Assigned for every event, because SentenceOf leaves its chosen sentence in the tag
        // object that is being reused.
        tag.Sentence = events.WSentence;
    }
    m_eventList->EventCount = static_cast<int32_t>(count);
    // Sorting positions leaves the tags where they are, and each key is built once instead of at
    // every comparison.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::vector<std::string> keys(count);
    for (std::size_t i = 0; i < count; ++i)
        keys[i] = m_tags[i]->SortKeyByGroup();
    // Stable, so events with equal keys keep the order they were read in: keys b, a, b give the
    // order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

    CStringBuilder& page = *m_s.Page;
    const std::string groupId = m_options.BodyGroupId;
    // Written even for a person without events, then with pe="1" and no tag-group inside.
    ElementGuard groups(page, "tag-groups",
                        Attribute("t", "body") + " " + Attribute("id", groupId) + " " +
                            Attribute("pe", count == 0 ? "1" : "0"));
    if (count == 0)
        return;
    // Declared after the outer guard and therefore destroyed before it, which closes the two
    // elements in the right order.
    ElementGuard group(page, "tag-group", Attribute("t", "body") + " " + Attribute("gid", groupId));
    for (std::size_t index : order) {
        CTMGTag& tag = *m_tags[index];
        // Asked for before the guard below opens the element, so an event without text is skipped
        // without a trace on the page.
        const std::string sentence = SentenceOf(tag);
        if (sentence.empty())
            continue;
        ElementGuard element(page, "tag",
                             Attribute("t", TagGroupWord(tag.TagGroup)) + " " +
                                 Attribute("p", tag.Primary ? "1" : "0") + " " +
                                 Attribute("w", tag.Witness ? "1" : "0"));
        page.Element("v", sentence, Attribute("t", "sentence"));
    }
}
