/*
 * Assembles a person's entry out of parts written by helper objects, which all append to the same
 * page buffer. The constructor builds the helpers in order of need: events, then names, then
 * family explorer data, then families, which use the other three. XML_WritePersonEntry resets the
 * state kept per person (footnotes, event list, places shown, the sentences' subject) and calls
 * XML_WritePersonElement, which writes the sections in page order and then the search record.
 * Footnotes close the entry, because names, events and families can cite sources while they are
 * written. Guard objects close open elements and restore shared state when a part raises.
 */
#include "pages/CQVPersonEntryWriter.h"

#include "foundation/CSetLong.h"
#include "foundation/CSetLongSequence.h"
#include "foundation/CStrings.h"
#include "foundation/Escape.h"
#include "narrative/CQVCitations.h"
#include "pages/BuildSettings.h"
#include "pages/CQVEventList.h"
#include "pages/CQVEventSentences.h"
#include "pages/CQVFamilyExplorerData.h"
#include "pages/CQVFamilyGroups.h"
#include "pages/CQVNamesAndParents.h"
#include "pages/CQVPersonEntryEvents.h"
#include "pages/CQVPersonPageLinks.h"
#include "pages/CQVSiteSearch.h"
#include "pages/CQVTagGroupWriter.h"
#include "pages/IExhibitEntries.h"
#include "pages/IPersonPageFilter.h"
#include "pages/PageBeingWritten.h"
#include "pages/XmlElementGuard.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CQVSharedEvent.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPlaceLoader.h"

namespace {

// Tells the build, for as long as it lasts, that a person's entry or its footnotes are being
// written, so that the errors of sentences name the person; then what was written before.
class WritingScope {
public:
    // Saves the three fields before overwriting them, so scopes can nest: the footnotes' scope
    // runs inside the entry's and hands the entry's values back when it ends. A null record makes
    // the scope do nothing.
    WritingScope(PageBeingWritten* writing, PageBeingWritten::Kind kind, int32_t personID,
                 const CQVCitations* citations = nullptr)
        : m_writing(writing) {
        if (!m_writing)
            return;
        m_what = m_writing->What;
        m_personID = m_writing->PersonID;
        m_citations = m_writing->Citations;
        m_writing->What = kind;
        m_writing->PersonID = personID;
        m_writing->Citations = citations;
    }
    ~WritingScope() {
        if (!m_writing)
            return;
        m_writing->What = m_what;
        m_writing->PersonID = m_personID;
        m_writing->Citations = m_citations;
    }
    // A copy would restore the saved values a second time, at the wrong moment.
    WritingScope(const WritingScope&) = delete;
    WritingScope& operator=(const WritingScope&) = delete;

private:
    PageBeingWritten* m_writing;
    PageBeingWritten::Kind m_what = PageBeingWritten::Kind::Other;
    int32_t m_personID = 0;
    const CQVCitations* m_citations = nullptr;
};

} // namespace

// The event list, the event sentences and the tag group writer are dereferenced here and must be
// given. The callbacks set below capture this object's address, so it has to stay where it was
// built for as long as the helpers and the tag group writer may call them.
CQVPersonEntryWriter::CQVPersonEntryWriter(Sources sources, Words words, Options options)
    : m_s(sources), m_words(std::move(words)), m_options(std::move(options)) {
    m_events = std::make_unique<CQVPersonEntryEvents>(*m_s.Context.EventList, *m_s.Entry.Sentences,
                                                      *m_s.TagGroups);
    // Lifespans the event helper asks for come back to this object, so they follow the same name
    // filter and use the same birth and death words as the subject's own.
    m_events->WriteLifespan = [this](CTMGPersonLoader& person, const CTMGDate& date,
                                     int32_t context) { XML_WriteLifespan(person, date, context); };

    CQVNamesAndParents::Services names;
    names.Page = m_s.Entry.Page;
    names.Subject = m_s.Context.EntryPerson;
    names.Relatives = m_s.Context.Persons;
    names.Names = m_s.Context.Names;
    names.Sentences = m_s.Context.Formatter;
    names.PersonNumbers = m_s.PersonNumbers;
    names.TagTypes = m_s.Context.TagTypes;
    names.ParentChild = m_s.ParentChild;
    names.Filter = m_s.Entry.Filter;
    names.Events = m_events.get();
    names.Citations = m_s.Entry.Citations;
    names.FlagIcons = m_s.FlagIcons;
    names.ParentDate = m_s.ParentDate;
    // Copies the pointer to the links, not the links themselves. Without links the address is
    // empty.
    names.PersonHref = [links = m_s.Context.PersonLinks](int32_t perNo) {
        return links ? links->PersonPage_HREF(perNo) : std::string();
    };
    // Must follow m_events, whose raw pointer it has just been given, and precede m_families,
    // which takes a pointer to it.
    m_names = std::make_unique<CQVNamesAndParents>(names, m_options.Names);
    // Other principals and witnesses of the events are named the same way.
    m_s.TagGroups->XML_WritePersonRef = [this](int32_t person, int32_t recNo, int32_t tagType,
                                               bool primary) {
        m_names->XML_WritePersonRef(person, recNo, tagType, primary, 0, false);
    };

    // m_famExp stays null when there are no family explorer records, and the later steps test for
    // that.
    if (m_s.FamilyExplorer) {
        CQVFamilyExplorerData::Services famExp;
        famExp.Writer = m_s.FamilyExplorer;
        famExp.Relatives = m_s.Context.Persons;
        famExp.Names = m_s.Context.Names;
        famExp.Events = m_s.Context.Events;
        famExp.TagTypes = m_s.Context.TagTypes;
        famExp.PersonNumbers = m_s.PersonNumbers;
        famExp.Filter = m_s.Entry.Filter;
        // A function rather than a number, because the page changes during the build while this
        // object lives on: each call reads the page being written at that moment. The person page
        // links must be given when the family explorer is on.
        famExp.PageBeingWritten = [links = m_s.Context.PersonLinks] {
            return links->PageBeingWritten;
        };
        m_famExp = std::make_unique<CQVFamilyExplorerData>(famExp);
    }

    CQVFamilyGroups::Services families;
    families.Page = m_s.Entry.Page;
    families.Subject = m_s.Context.EntryPerson;
    families.Relatives = m_s.Context.Persons;
    families.EventLoader = m_s.Context.Events;
    families.PersonNumbers = m_s.PersonNumbers;
    families.Sentences = m_s.Context.Formatter;
    families.Filter = m_s.Entry.Filter;
    families.Events = m_events.get();
    families.Names = m_names.get();
    families.SharedEvent = m_s.SharedEvent;
    families.Search = m_s.Entry.Search;
    // Null when the family explorer is off.
    families.FamilyExplorer = m_famExp.get();
    families.Citations = m_s.Entry.Citations;
    families.Principal = m_s.Principal;
    families.SpouseDate = m_s.SpouseDate;
    families.ChildDate = m_s.ChildDate;
    m_families = std::make_unique<CQVFamilyGroups>(families, m_options.Families);
}

CQVPersonEntryWriter::~CQVPersonEntryWriter() = default;

std::string CQVPersonEntryWriter::Attribute(const std::string& name, const std::string& value) {
    // Values come from settings as well as numbers: one quote or ampersand must not break
    // the page document.
    return name + "=\"" + Escape::XmlAttribute(value) + "\"";
}

void CQVPersonEntryWriter::XML_WritePersonEntry() {
    // Read before anything can fail, so both error messages below can name the person.
    const int32_t refId = m_s.Context.EntryPerson->Ref_ID;
    // Declared outside the try block, so the record still names this person while the handlers
    // below call LogError. A footnote scope opened further in has already been undone by then.
    const WritingScope writing(m_s.Entry.Writing, PageBeingWritten::Kind::PersonEntry, refId);
    try {
        // Footnotes number from 1 in each entry and link to anchors of this person.
        if (m_s.Entry.Citations)
            m_s.Entry.Citations->ResetForID(refId);
        if (m_s.Context.EventList)
            m_s.Context.EventList->Events_Clear();
        // Assigns an empty set to the caller's object instead of pointing elsewhere, so others
        // holding the same pointer also see it emptied.
        if (m_s.Entry.PlacesShown)
            *m_s.Entry.PlacesShown = CSetLong();
        // Set before any section is written, since event sentences need to know whose entry they
        // are in. They take both numbers: Per_No, which the loaders and the filter use, and
        // Ref_ID, which messages and anchors show.
        if (m_s.Entry.Sentences) {
            m_s.Entry.Sentences->CurrentPerson = m_s.Context.EntryPerson->Per_No;
            m_s.Entry.Sentences->CurrentRefID = refId;
        }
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
    CStringBuilder& page = *m_s.Entry.Page;
    CTMGPersonLoader& subject = *m_s.Context.EntryPerson;
    const bool searching = m_s.Entry.Search && m_s.Entry.Search->Enabled();
    // Opens the search record before the sections run, because the family writer shares this
    // search writer and may add to the record as it goes.
    if (searching)
        m_s.Entry.Search->StartPerson(subject.Ref_ID);
    page.Append("\r\n");
    {
        // The inner block ends the element before the search record is made. The guard also closes
        // it when a section raises, in which case the search steps below are skipped.
        XmlElementGuard ppe(page, "ppe");
        if (WriteSections)
            WriteSections();
        WriteSubjectName();
        if (m_s.SubjectDate && m_s.SubjectDate->LifespanOption() != 0)
            XML_WriteLifespan(subject, *m_s.SubjectDate, IPersonPageFilter::PrincipalBdb);
        PersonPage_WritePersonExhibits();
        // Two conditions: the filter must let the subject be named as a child, and the parents
        // section must be on.
        if (m_s.Entry.Filter->ShowName(subject.Per_No, IPersonPageFilter::ChildName) &&
            m_options.PsSectionOn)
            WriteParents();
        if (m_s.TagGroups)
            m_s.TagGroups->XML_WriteTagGroups();
        // Must come before the button: this call starts the explorer's data for the subject and
        // collects the relatives that the button then counts.
        WriteFamilies();
        WriteFamilyExplorerButton();
        if (m_options.PedigreeEnabled && m_options.OutputFormat == 0) {
            // The element carries the page suffix, for example ext=".htm". Icon and text are
            // separate options, so it can also hold neither.
            XmlElementGuard dp(page, "dp", Attribute("ext", m_options.PageSuffix));
            if (m_options.PedigreeShowIcon)
                page.Element("dp-icon", "");
            if (m_options.PedigreeShowText && !m_words.PedigreeButtonText.empty())
                page.Element("dp-text", m_words.PedigreeButtonText);
        }
        // Last inside the element, when the sections above have entered their citations in the
        // table.
        XML_WriteCitations();
    }
    if (!searching)
        return;
    // A parent enters the search record if the subject may be named as a child and that parent may
    // be named as a parent. A number of 0 or less means no parent is recorded.
    if (m_s.Entry.Search->Parents() &&
        m_s.Entry.Filter->ShowName(subject.Per_No, IPersonPageFilter::ChildName)) {
        if (subject.Father > 0 &&
            m_s.Entry.Filter->ShowName(subject.Father, IPersonPageFilter::ParentName))
            m_s.Entry.Search->AddParent(false, subject.Father);
        if (subject.Mother > 0 &&
            m_s.Entry.Filter->ShowName(subject.Mother, IPersonPageFilter::ParentName))
            m_s.Entry.Search->AddParent(true, subject.Mother);
    }
    // Comes after the relatives have been added, since it writes the record they belong to.
    m_s.Entry.Search->WriteRecord(subject, IPersonPageFilter::PrincipalBdb);
    if (WriteSearchText)
        WriteSearchText(m_s.Entry.Search->Output().Text());
    // Emptied even when no callback took the text, so one person's record does not run into the
    // next. The callback must copy whatever it wants to keep.
    m_s.Entry.Search->Output().Clear();
}

void CQVPersonEntryWriter::WriteSubjectName() {
    m_names->XML_WriteSubjectName();
}

void CQVPersonEntryWriter::XML_WriteLifespan(CTMGPersonLoader& person, const CTMGDate& date,
                                             int32_t nameContext) {
    // Repeats the option test made for the subject, because the event helper calls this for other
    // people with dates of its own. The context says in which role the person is named, and the
    // filter decides by it.
    if (date.LifespanOption() == 0 || !m_s.Entry.Filter->ShowName(person.Per_No, nameContext))
        return;
    // An irregular date is free text from the project.
    const std::string text = CStrings().HTMLText(
        date.FormatLifespan(m_words.Born, person.PBirth, m_words.Died, person.PDeath));
    // A lifespan with nothing to show leaves no empty element behind.
    if (!text.empty())
        m_s.Entry.Page->Element("lifespan", text);
}

void CQVPersonEntryWriter::PersonPage_WritePersonExhibits() {
    if (m_s.Context.ExhibitEntries)
        m_s.Context.ExhibitEntries->Exhibits_GetForEntry(
            IExhibitEntries::OwnerPerson, m_s.Context.EntryPerson->Per_No, false, true);
}

void CQVPersonEntryWriter::WriteParents() {
    m_names->XML_WriteParents(m_s.Context.EntryPerson->Per_No, m_options.ParentDepth, 1);
}

void CQVPersonEntryWriter::WriteFamilies() {
    // Relatives and families are collected afresh for every subject, also when the family
    // section is off, so that one person's siblings never reach the next one's data.
    if (m_famExp)
        m_famExp->StartSubject();
    if (!m_options.FsSectionOn)
        return;
    CTMGPersonLoader& subject = *m_s.Context.EntryPerson;
    // Drops the events gathered for the tag groups, so the family section starts from an empty
    // list.
    m_events->Events_Clear();
    // The family-note event type is passed along so the search for co-parents can take it into
    // account; -1 stands for no such type.
    const CSetLong coParents = subject.GetCoParents(
        *m_s.Context.Events, *m_s.Context.TagTypes, true,
        static_cast<int16_t>(m_s.SharedEvent ? m_s.SharedEvent->EventType : -1));
    m_families->XML_WriteFamilies(coParents);
}

void CQVPersonEntryWriter::WriteFamilyExplorerButton() {
    if (!m_famExp)
        return;
    // With a count of 0 or 1 there is no family to explore, so the button appears from two people
    // on.
    const int32_t count = m_famExp->FamExp_CountPeople(0, m_s.Context.EntryPerson->Per_No);
    if (count <= 1)
        return;
    CStringBuilder& page = *m_s.Entry.Page;
    // The id is made from Ref_ID, so buttons on a page with several people stay distinct: person
    // 12 gets id="fex12".
    XmlElementGuard fex(page, "fex",
                        Attribute("id", "fex" + std::to_string(m_s.Context.EntryPerson->Ref_ID)));
    if (m_options.FamExpShowIcon)
        page.Element("fex-icon", "");
    if (m_options.FamExpShowText)
        page.Element("fex-text", m_words.FamExpButtonText);
}

void CQVPersonEntryWriter::XML_WriteCitations() {
    if (!m_s.Entry.Citations)
        return;
    CQVCitations& citations = *m_s.Entry.Citations;
    CStringBuilder& page = *m_s.Entry.Page;
    const int32_t refId = m_s.Context.EntryPerson->Ref_ID;
    // Nested in the entry's scope and given the footnote table, so an error in a footnote's
    // sentence can be traced to its citation.
    const WritingScope writing(m_s.Entry.Writing, PageBeingWritten::Kind::Footnotes, refId,
                               &citations);
    // Begins with a space because it is joined to the number attribute: the third footnote of
    // person 12 gets n="3" p="12". A Ref_ID below 1 leaves p out.
    const std::string person = refId >= 1 ? " " + Attribute("p", std::to_string(refId)) : "";
    // Places inside footnotes are written in full.
    const bool savedOmitted = m_s.Context.Places && m_s.Context.Places->PartsOmitted();
    // Puts the place loader's setting back on leaving the method, also when a footnote raises.
    // Otherwise the next places would be written in full as well.
    struct Restore {
        CTMGPlaceLoader* places;
        bool omitted;
        ~Restore() {
            if (places)
                places->SetPartsOmitted(omitted);
        }
    } restore{m_s.Context.Places, savedOmitted};
    if (m_s.Context.Places)
        m_s.Context.Places->SetPartsOmitted(false);
    // The count is read again on each pass, so a citation added while an earlier footnote is being
    // written still gets its own. Numbers shown start at 1, the table's index at 0.
    for (int32_t k = 0; k < citations.Count(); ++k) {
        const std::string number = Attribute("n", std::to_string(k + 1));
        // Output format 1 takes the number and the text alone, without the person attribute or
        // exhibits.
        if (m_options.OutputFormat == 1) {
            page.Element("cit", citations.CitationText(k), number);
            continue;
        }
        // Without exhibit entries the citation's exhibits are not looked up, and the footnote
        // takes the plain form below.
        const CSetLongSequence* exhibits =
            m_s.Context.ExhibitEntries ? citations.Exhibits(k) : nullptr;
        if (!exhibits || exhibits->Count() == 0) {
            // The footnote text is the element's whole content.
            page.Element("cit", citations.CitationText(k), number + person);
            continue;
        }
        // The footnote text, then the citation's exhibits as elements of their own. The text
        // follows the tag at once, so it is the element's first child: a line end between
        // them (as an indented element opens) would be the first text a format finds, and the
        // footnote would show the exhibits alone.
        page.Append("<cit " + number + person + ">" +
                    CStrings().XMLText(citations.CitationText(k)));
        // Created after the opening tag is written, so the closing tag follows exactly when there
        // is one to close, even if the exhibits raise. It runs at the end of each pass, before the
        // next footnote opens.
        struct CloseCit {
            CStringBuilder& page;
            ~CloseCit() { page.Append("</cit>\r\n"); }
        } close{page};
        m_s.Context.ExhibitEntries->Exhibits_Markup(IExhibitEntries::OwnerCitation, *exhibits,
                                                    false, true);
    }
}

CQVPersonEntryWriter::Words CQVPersonEntryWriter::Words::From(const BuildSettings& build,
                                                              const CQVDFile& site) {
    Words words;
    // The space separates the word from the date: "b." becomes "b. ", the same form as the
    // defaults.
    words.Born = site.GetValue("Date Strings 1.Born Abbreviation") + " ";
    words.Died = site.GetValue("Date Strings 1.Died Abbreviation") + " ";
    words.PedigreeButtonText = build.PedigreeButtonText;
    words.FamExpButtonText = build.FamExpButtonText;
    return words;
}

CQVPersonEntryWriter::Options CQVPersonEntryWriter::Options::From(const BuildSettings& build,
                                                                  const CQVDFile& site,
                                                                  int16_t memoMode) {
    Options options;
    options.PsSectionOn = build.PsSectionOn;
    options.OutputFormat = build.OutputFormat;
    options.PedigreeEnabled = build.PedigreeEnabled;
    options.PedigreeShowIcon = build.PedigreeShowIcon;
    options.PedigreeShowText = build.PedigreeShowText;
    options.PageSuffix = build.PageSuffix;
    options.ParentDepth = build.ParentDepth;
    options.FsSectionOn = build.FsSectionOn;
    options.FamExpShowIcon = build.FamExpShowIcon;
    options.FamExpShowText = build.FamExpShowText;
    options.Names = CQVNamesAndParents::Settings::From(build, site);
    // Must follow the line above, which replaces the whole Names settings and would overwrite the
    // memo mode.
    options.Names.MemoMode = memoMode;
    options.Families = CQVFamilyGroups::Settings::From(build, site);
    return options;
}
