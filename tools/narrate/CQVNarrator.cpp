#include "tools/narrate/CQVNarrator.h"

#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/CUnattendedMessageSink.h"
#include "foundation/HtmlLinks.h"
#include "narrative/CQVCitationStack.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CQVTagGroups.h"
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVHPrincipal.h"
#include "narrative/CTMGSVPlace.h"
#include "narrative/CTMGSVSource.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/ICitationHost.h"
#include "narrative/NarrativeText.h"
#include "pages/CQVEventList.h"
#include "pages/CQVEventSentences.h"
#include "pages/CQVTagGroupWalk.h"
#include "pages/ITagGroupOutput.h"
#include "sitebuild/BuildAssembly.h"
#include "sitebuild/BuildParts.h"
#include "sitebuild/CQVBuild.h"
#include "sitebuild/CQVBuildSdfHost.h"
#include "sitebuild/IBuildHost.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVSdfCommands.h"
#include "sitedef/CQVSdfHost.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/IChoiceLists.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>
#include <ostream>
#include <set>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Nobody watches the status line and nobody stops the build.
class QuietBuildHost : public IBuildHost {
public:
    void Status_Show(const std::string&) override {}
    bool PumpEvents() override { return false; }
};

// What the footnote table asks of the build. The narrative makes no source pages, so a source
// has no page to link to, and its texts are shown as the template gives them: addresses are
// neither made links nor hidden, which keeps them readable here.
class NarrateCitationHost : public ICitationHost {
public:
    NarrateCitationHost(std::ostream& messages, CTMGSentenceFormat* format)
        : m_messages(messages), m_format(format) {}
    void LogError(const std::string& text) override { m_messages << "Error: " << text << "\n"; }
    std::string Source_FixURL(const std::string& text) override { return text; }
    std::string Source_Link(int32_t) override { return {}; }
    std::string Source_SuppressEMail(const std::string& text) override { return text; }
    std::string FormatMemo(const std::string& text) override {
        return m_format ? m_format->FormatText(text) : NarrativeText::EscapeText(text);
    }

private:
    std::ostream& m_messages;
    CTMGSentenceFormat* m_format;
};

// The word a group is listed with, by group type: the page's word, and one for a group not
// written, which has none there.
const char* KindWord(int32_t type) {
    if (type == CQVTagGroup::NoOutput)
        return "no output";
    return type >= 0 && type < CQVTagGroup::NoOutput
               ? CQVTagGroup::ClassWords[static_cast<std::size_t>(type)]
               : "body";
}

std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i)
        joined += (i > 0 ? separator : "") + parts[i];
    return joined;
}

// The tag groups as text: a line per group; body groups and narrative panels as paragraphs
// of sentences, one line each, a line that goes on with a paragraph an earlier group of the
// same run began starting with "..."; lists a line per tag, tables a row of cells per tag,
// block panels their cells on one line.
class TextTagGroupOutput : public ITagGroupOutput {
public:
    explicit TextTagGroupOutput(std::ostream& out) : m_out(out) {}

    void Group(const CQVTagGroup& group) override {
        const int32_t type = group.TagGroupType();
        m_out << "Tag group " << group.ID() << " \"" << group.Title() << "\" (" << KindWord(type)
              << (group.ListOutputType() == 1 ? ", entry list" : "") << ")\n";
    }
    void GroupNotWritten(const CQVTagGroup&) override { m_out << "  (not written)\n"; }
    void GroupEmpty(const CQVTagGroup&) override { m_out << "  (no events)\n"; }
    void EndRun() override { m_paragraphOpen = false; }
    void OpenGroup(const CQVTagGroup& group) override {
        m_table = group.TagGroupType() == CQVTagGroup::TablePanel;
        if (group.ShowTitle())
            m_out << "  == " << group.Title() << " ==\n";
    }
    void CloseGroup(const CQVTagGroup&) override { Flush(); }
    void Heading(const CQVTagGroup&, const std::string& title, bool) override {
        Flush();
        if (!title.empty())
            m_out << "  == " << title << " ==\n";
        m_paragraphOpen = false;
    }
    void Headings(const CQVTagGroup& group) override {
        if (!group.Headings().empty())
            m_out << "  " << (m_table ? "| " : "") << Join(group.Headings(), " | ")
                  << (m_table ? " |" : "") << "\n";
    }
    // The text shows body groups as sentences whatever form the site's entries use.
    void Tag(CTMGTag&, bool, bool) override {}
    void Sentence(const CTMGTag&, const std::string& text, bool paragraphStart) override {
        if (paragraphStart || !m_paragraphOpen) {
            Flush();
            m_line = paragraphStart ? text : Preferences::TrimLeadingSpace(text);
        } else {
            if (m_line.empty())
                m_line = "...";
            m_line += text;
        }
        m_paragraphOpen = true;
    }
    void Item(const std::string& text) override { m_out << "  - " << text << "\n"; }
    void Row(const CTMGTag&, const std::vector<std::string>& cells, const std::string&) override {
        if (m_table)
            m_out << "  | " << Join(cells, " | ") << " |\n";
        else
            m_out << "  - " << Join(cells, " | ") << "\n";
    }
    void EndBlock(CQVTagGroup& group) override { m_out << "  " << group.WriteCells() << "\n"; }

private:
    void Flush() {
        if (!m_line.empty())
            m_out << "  " << m_line << "\n";
        m_line.clear();
    }

    std::ostream& m_out;
    std::string m_line;
    bool m_paragraphOpen = false;
    bool m_table = false;
};

} // namespace

struct CQVNarrator::Impl : ITagSentenceFormatter {
    Impl(fs::path folder, std::ostream& out) : programFolder(std::move(folder)), messages(out) {}

    fs::path programFolder;
    std::ostream& messages;
    CUnattendedMessageSink sink{messages};
    QuietBuildHost buildHost;
    CQVSiteDocuments documents;
    CQVDFile sdf{documents};
    std::unique_ptr<CQVBuild> build;
    std::unique_ptr<CQVBuildSdfHost> sdfHost;
    CQVNoChoiceLists lists;
    std::unique_ptr<CQVSdfCommands> commands;
    bool projectOpen = false;
    int64_t sentences = 0;
    std::unique_ptr<NarrateCitationHost> citationHost;
    std::unique_ptr<CQVCitationStack> citationStack;
    CQVTagGroups tagGroups;

    // The entry being written: its person, the ID its citation markers link with and its
    // footnote table.
    int32_t subject = 0;
    int32_t pageID = 0;
    CQVCitations* citations = nullptr;

    BuildParts& Helpers() { return *build->Parts(); }
    CQVPeopleFilter& Filter() { return *Helpers().PeopleFilter; }
    CTMGDB& DB() { return *Helpers().In.DB; }

    bool RowShown(CTMGEventLoader& events, int32_t person);

    void SetUpSentences();
    void SetUpCitations();
    void SetUpTagGroups();
    std::vector<CTMGTag> PersonTags(int32_t person);
    std::string FormatSentence(CTMGTag& tag, bool continued, bool isNarrative, bool isFirstTag,
                               int32_t addCitations, int32_t addExhibits) override;
    void ResetSentenceVariables();

    void WriteGroups(std::ostream& out, std::vector<CTMGTag>& tags);
};

// Whether the person's page shows the current row: the person is on the site with full
// details, the event's type is not left out, the event may be shown in the person's entry,
// and every other principal of the event is shown with full details (the event's date and
// place are that principal's details too).
bool CQVNarrator::Impl::RowShown(CTMGEventLoader& events, int32_t person) {
    CQVPeopleFilter& filter = Filter();
    if (!filter.IsIncluded(person) || !filter.HasFullDetails(person))
        return false;
    if (Helpers().UserTagTypes->IsExcluded(events.EType))
        return false;
    if (build->Settings().PrimaryTagsOnly && !events.Primary)
        return false;
    for (int32_t principal : {events.Per1, events.Per2})
        if (principal != 0 && principal != person && !filter.HasFullDetails(principal))
            return false;
    return Helpers().EventList->IncludeEvent(person);
}

// A role without a sentence is the data set's fault: this tool's reader is told, not the
// build log.
void CQVNarrator::Impl::SetUpSentences() {
    Helpers().EventSentences->LogError = [this](const std::string& text) {
        messages << text << "\n";
    };
}

// The entry's footnote tables get the build's loaders and source formatting, the source
// variable handler the footnotes' source templates are filled by, and this tool's host.
void CQVNarrator::Impl::SetUpCitations() {
    BuildParts& helpers = Helpers();
    citationHost = std::make_unique<NarrateCitationHost>(messages, helpers.SentenceFormat.get());
    citationStack = BuildAssembly::NewCitationStack(sdf, [this] {
        BuildParts& h = Helpers();
        CQVCitations::Services s = BuildAssembly::CitationServices(h);
        s.Host = citationHost.get();
        return s;
    });
    if (!helpers.Handlers.SourceHandler)
        messages << "The data set defines no source elements; footnotes show their templates "
                    "unfilled.\n";
}

void CQVNarrator::Impl::SetUpTagGroups() {
    XmlNode sections = documents.FindValueNode("Person Entry.Sections");
    if (!sections) {
        messages << "The site has no Person Entry.Sections; entries show no tag groups.\n";
        tagGroups = CQVTagGroups();
        return;
    }
    BuildParts& helpers = Helpers();
    BuildAssembly::LoadTagGroups(tagGroups, sections, helpers, helpers.Loaders.PersonLoader.get(),
                                 this, [this](int32_t level, const std::string& text) {
                                     messages << (level == 2 ? "Error: " : "Warning: ") << text
                                              << "\n";
                                 });
    if (tagGroups.Count() == 0)
        messages << "Person Entry.Sections holds no enabled tag group; entries show no events.\n";
}

// The tags of the person's entry: one per event the person's page shows (the person's first
// row of it), with the row's sentence, parents first and then by sort date.
std::vector<CTMGTag> CQVNarrator::Impl::PersonTags(int32_t person) {
    BuildParts& helpers = Helpers();
    CTMGEventLoader& events = *helpers.Loaders.EventLoader;
    CTMGPersonLoader& people = *helpers.Loaders.PersonLoader;
    const CTMGDB& db = DB();
    std::vector<CTMGTag> tags;
    std::set<int32_t> seen;
    if (!people.LoadPerson(person))
        return tags;
    events.SeekWitnesses("EvByPer", person);
    while (events.NextWitness()) {
        if (!RowShown(events, person) || !seen.insert(events.GNum).second)
            continue;
        CTMGTag tag;
        tag.FieldsFromEventXML(events, *helpers.TagTypes, db.Text.RoleWordPrincipal,
                               db.Text.RoleWordWitness);
        tag.Sentence = helpers.EventSentences->GetSentenceForEvent(people);
        if (!tag.Sentence.empty())
            tags.push_back(std::move(tag));
    }
    // Each key is made once, not at every comparison; equal keys keep the order the rows were
    // read in.
    std::vector<std::string> keys;
    keys.reserve(tags.size());
    for (const CTMGTag& tag : tags)
        keys.push_back(tag.SortKeyByRelation());
    std::vector<std::size_t> order(tags.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        return keys[a] != keys[b] ? keys[a] < keys[b] : a < b;
    });
    std::vector<CTMGTag> sorted;
    sorted.reserve(tags.size());
    for (std::size_t index : order)
        sorted.push_back(std::move(tags[index]));
    return sorted;
}

// The finished sentence of a tag of the entry with its citation markers, as the entry shows
// it. Exhibits are not shown here.
std::string CQVNarrator::Impl::FormatSentence(CTMGTag& tag, bool, bool isNarrative, bool isFirstTag,
                                              int32_t addCitations, int32_t) {
    const BuildSettings& settings = build->Settings();
    CTMGPersonLoader& person = *Helpers().Loaders.PersonLoader;
    person.LoadPerson(subject);
    if (citations)
        citations->ClearMarkers();
    std::string text = Helpers().SentenceFormat->FormatTag(tag, &person, false);
    ++sentences;
    const bool continues = tag.Sentence.starts_with("[+]");
    if (!continues)
        text = std::string(CStrings::Trim(text));
    std::string group;
    if (addCitations == 1 && citations) {
        citations->AddCitations("E", tag.RecNo);
        group = citations->MarkerGroup(pageID);
    }
    text = CQVEventSentences::MergeCitationMarks(text, group, settings.OutputFormat);
    if (!text.empty()) {
        text = CStrings().RemoveCodesUpTo(text, 6);
        if (settings.RemovePrefix)
            text = Preferences::TrimLeadingSpace(text);
    }
    if (isNarrative && !isFirstTag && !continues && !text.empty())
        text = " " + text;
    return text;
}

// The next sentence names the person again instead of a pronoun.
void CQVNarrator::Impl::ResetSentenceVariables() {
    if (auto dispatcher = Helpers().Handlers.Dispatcher)
        dispatcher->Reset();
}

// The groups as the site's entries lay them out, written as text. The walk is the entry
// writer's; body groups always read as sentences here.
void CQVNarrator::Impl::WriteGroups(std::ostream& out, std::vector<CTMGTag>& tags) {
    BuildParts& helpers = Helpers();
    CQVTagGroupWalk::Sources sources;
    sources.Sentences = this;
    sources.ResetSentenceVariables = [this] { ResetSentenceVariables(); };
    sources.FormatIndent = [&helpers](const std::string& indent) {
        return helpers.SentenceFormat->FormatText(indent);
    };
    sources.PlaceHandler = dynamic_cast<CTMGSVPlace*>(helpers.Handlers.PlaceHandler.get());
    sources.PlaceLoader = helpers.Loaders.PlaceLoader.get();
    CQVTagGroupWalk::Settings settings;
    settings.Narrative = true;
    settings.RemovePrefix = build->Settings().RemovePrefix;
    TextTagGroupOutput text(out);
    CQVTagGroupWalk(std::move(sources), settings).Walk(tagGroups, tags, subject, text);
}

CQVNarrator::CQVNarrator(fs::path programFolder, std::ostream& messages)
    : m_impl(std::make_unique<Impl>(std::move(programFolder), messages)) {}

CQVNarrator::~CQVNarrator() {
    CloseProject();
}

bool CQVNarrator::OpenSite(const fs::path& sdfPath) {
    Impl& d = *m_impl;
    CQVBuild::Environment environment;
    environment.ProgramFolder = d.programFolder;
    // The sentence language must be the TMG key ("ENGLISH"), or witnesses' own sentences,
    // which name their language that way, are not found.
    environment.ReadProgramIni();
    d.build = std::make_unique<CQVBuild>(d.sdf, d.buildHost, d.sink, environment);
    d.sdfHost = std::make_unique<CQVBuildSdfHost>(d.sink);
    d.sdfHost->Build = d.build.get();
    CQVSdfCommands::Settings settings;
    settings.ProgramFolder = d.programFolder;
    settings.LanguageKeys = environment.LanguageKeys;
    settings.LanguageNames = environment.LanguageNames;
    d.commands =
        std::make_unique<CQVSdfCommands>(d.documents, d.sdf, *d.sdfHost, d.lists, settings);
    if (!d.commands->SDF_File_Open(fs::absolute(sdfPath).string()))
        return false;
    d.build->SetFolders(d.commands->InputFolder(), d.commands->OutputFolder());
    d.build->SetProjectPath(d.sdf.GetValue("Database.Database"));
    d.build->SetDatasetID(d.commands->DataSetId());
    return true;
}

CQVDFile& CQVNarrator::Site() {
    return m_impl->sdf;
}

bool CQVNarrator::OpenProject() {
    Impl& d = *m_impl;
    if (!d.build)
        return false;
    try {
        if (!d.build->Options_Load() || !d.build->Project_Open(true)) {
            d.messages << "The TMG project of the site could not be opened.\n";
            return false;
        }
        d.projectOpen = true;
        d.sentences = 0;
        d.SetUpSentences();
        d.SetUpCitations();
        d.SetUpTagGroups();
    } catch (const QVError& error) {
        d.messages << error.Description() << " (" << error.Source() << ")\n";
        const bool opened = d.projectOpen;
        CloseProject();
        if (!opened)
            d.build->Project_Close();
        return false;
    }
    return true;
}

void CQVNarrator::CloseProject() {
    Impl& d = *m_impl;
    // The groups, tables and host hold the build's loaders: they go first.
    d.tagGroups = CQVTagGroups();
    d.citationStack.reset();
    d.citationHost.reset();
    if (d.build && d.projectOpen)
        d.build->Project_Close();
    d.projectOpen = false;
}

int32_t CQVNarrator::HighPerson() const {
    return m_impl->projectOpen ? m_impl->Filter().HighValue : 0;
}

int64_t CQVNarrator::SentenceCount() const {
    return m_impl->sentences;
}

std::string CQVNarrator::PersonNarrative(int32_t person) {
    Impl& d = *m_impl;
    if (!d.projectOpen)
        return {};
    BuildParts& helpers = d.Helpers();
    CTMGPersonLoader& people = *helpers.Loaders.PersonLoader;
    if (person < 1 || person > d.Filter().HighValue || !people.LoadPerson(person))
        return {};
    const int32_t pageID = people.Ref_ID;
    std::ostringstream out;
    out << "Person " << person << " (ID " << pageID << ")";
    if (!d.Filter().IsIncluded(person)) {
        out << ": excluded\n";
        return out.str();
    }
    if (!d.Filter().HasFullDetails(person)) {
        out << ": limited\n";
        return out.str();
    }
    out << "\n";

    std::vector<CTMGTag> tags = d.PersonTags(person);
    std::vector<int32_t> order(tags.size());
    std::iota(order.begin(), order.end(), 0);
    CQVCitations& citations = d.citationStack->GetContext();
    d.subject = person;
    d.pageID = pageID;
    d.citations = &citations;
    try {
        people.LoadPerson(person);
        d.tagGroups.SelectEvents(tags, order, static_cast<int32_t>(order.size()), people);
        if (auto principal =
                std::dynamic_pointer_cast<CTMGSVHPrincipal>(helpers.Handlers.PrincipalHandler))
            principal->ResetNamedPeople();
        d.WriteGroups(out, tags);
        if (citations.Count() > 0) {
            out << "Footnotes\n";
            for (int32_t i = 0; i < citations.Count(); ++i)
                out << "  " << i + 1 << ". " << citations.CitationText(i) << "\n";
        }
    } catch (...) {
        d.citations = nullptr;
        d.citationStack->ReleaseContext();
        throw;
    }
    d.citations = nullptr;
    d.citationStack->ReleaseContext();
    return out.str();
}
