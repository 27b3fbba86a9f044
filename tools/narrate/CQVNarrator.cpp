#include "tools/narrate/CQVNarrator.h"

#include "build/CQVBuild.h"
#include "build/CQVBuildSdfHost.h"
#include "build/CQVEventSentences.h"
#include "build/CQVHelperObjects.h"
#include "build/IBuildHost.h"
#include "foundation/CStrings.h"
#include "foundation/CUnattendedMessageSink.h"
#include "foundation/CaseMap.h"
#include "foundation/HtmlLinks.h"
#include "narrative/CQVCitationStack.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/CTMGSentences.h"
#include "narrative/NarrativeText.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVFactory.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVSdfCommands.h"
#include "sitedef/CQVSdfHost.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/IChoiceLists.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"
#include "tmg/TMG_Utilities.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <ostream>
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

// One person's row of an event, as it stood when the event's rows were read.
struct Row {
    int32_t Person = 0;
    std::string RoleName;
    CTMGTag Tag;
    bool Shown = false;
};

} // namespace

struct CQVNarrator::Impl {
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

    CQVHelperObjects& Helpers() { return build->HelperObjects(); }
    CQVPeopleFilter& Filter() { return *Helpers().Ctx().Factory->Peek<CQVPeopleFilter>(); }
    CTMGDB& DB() { return *Helpers().Ctx().DB; }

    std::string SentenceForEvent(CTMGEventLoader& events, CTMGPersonLoader& person);
    bool IncludeEvent(CTMGEventLoader& events, int32_t person);
    bool RowShown(CTMGEventLoader& events, int32_t person);
    std::string FormatSentence(const CTMGTag& tag, CTMGPersonLoader& person,
                               CQVCitations& citations, int32_t pageID);
    std::vector<Row> EventRows(int32_t event);
};

// The template of the current row for the person: the row's own sentence in the sentence
// language, else the tag type's sentence of the row's role; then the person's gender and
// living alternatives.
std::string CQVNarrator::Impl::SentenceForEvent(CTMGEventLoader& events, CTMGPersonLoader& person) {
    const std::string& language = build->Settings().SentenceLanguage;
    std::string text;
    if (!events.WSentence.empty()) {
        CTMGSentences own;
        own.LoadSentences(events.WSentence, "", "");
        text = own.GetRolesText(language);
    }
    if (text.empty()) {
        // The build parsed the tag types' sentences for the sentence language.
        if (!CQVEventSentences::RoleSentence(*Helpers().TagTypes, events.EType, events.Role,
                                             text)) {
            const CTMGTagTypes& types = *Helpers().TagTypes;
            messages << "Role " << types.GetRoleName(events.EType, events.Role) << "/"
                     << events.Role << " not found for event " << types.GetName(events.EType)
                     << " and person " << person.Ref_ID << "\n";
            return {};
        }
        if (std::size_t women = text.find("$!&"); women != std::string::npos)
            text = person.Sex == "F" ? text.substr(women + 3) : text.substr(0, women);
    }
    if (std::size_t living = text.find("||"); living != std::string::npos && living > 0)
        text = person.Living == "N" ? text.substr(0, living) : text.substr(living + 2);
    return TMG_Utilities::CleanMemoText(text, DB().Text.MemoMode);
}

// Whether the current event may be shown in the entry of the person.
bool CQVNarrator::Impl::IncludeEvent(CTMGEventLoader& events, int32_t person) {
    CQVPeopleFilter& filter = Filter();
    const int32_t group = Helpers().UserTagTypes->GetGroup(events.EType);
    bool include = events.Per1 == 0 || filter.ShowNameForGroup(events.Per1, group);
    if (include && events.Per2 != 0)
        include = filter.ShowNameForGroup(events.Per2, group);
    if (!include)
        return false;
    if (person == events.Per1 || person == events.Per2)
        return true;
    return build->Settings().IncludeWitnessedEvents &&
           filter.ShowName(person, CQVPeopleFilter::Witness);
}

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
    return IncludeEvent(events, person);
}

std::vector<Row> CQVNarrator::Impl::EventRows(int32_t event) {
    CTMGEventLoader& events = *Helpers().EventLoader;
    CTMGPersonLoader& person = *Helpers().PersonLoader;
    const CTMGDB& db = DB();
    std::vector<Row> rows;
    events.SeekWitnesses("ByGNum", event);
    while (events.NextWitness()) {
        Row row;
        row.Person = events.EPer;
        row.Tag.FieldsFromEventXML(events, *Helpers().TagTypes, db.Text.RoleWordPrincipal,
                                   db.Text.RoleWordWitness);
        row.RoleName = row.Tag.RoleLabel.empty() ? events.Role : row.Tag.RoleLabel;
        row.Shown = RowShown(events, row.Person) && person.LoadPerson(row.Person);
        if (row.Shown) {
            row.Tag.Sentence = SentenceForEvent(events, person);
            row.Shown = !row.Tag.Sentence.empty();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The finished sentence of a tag with its citation markers, as a person entry shows it.
std::string CQVNarrator::Impl::FormatSentence(const CTMGTag& tag, CTMGPersonLoader& person,
                                              CQVCitations& citations, int32_t pageID) {
    const BuildSettings& settings = build->Settings();
    citations.ClearMarkers();
    std::string text = Helpers().SentenceFormat->FormatTag(tag, &person, false);
    ++sentences;
    if (!tag.Sentence.starts_with("[+]"))
        text = std::string(CStrings::Trim(text));
    citations.AddCitations("E", tag.RecNo);
    const std::string group = citations.MarkerGroup(pageID);
    text = text.empty() ? group : NarrativeText::ReplaceAll(text, "\x02", group);
    if (CaseMap::Instance().LowerSameLength(text).find("<sup>") != std::string::npos) {
        text = NarrativeText::ReplaceAllNoCase(text, "</sup><sup>", ",");
        text = NarrativeText::ReplaceAllNoCase(text, "</sup> <sup>", ",");
    }
    if (settings.OutputFormat == 1) {
        text = NarrativeText::ReplaceAllNoCase(text, "<sup>", "<");
        text = NarrativeText::ReplaceAllNoCase(text, "</sup>", ">");
    }
    if (!text.empty()) {
        text = CStrings().RemoveCodesUpTo(text, 6);
        if (settings.RemovePrefix)
            text = Preferences::TrimLeadingSpace(text);
    }
    return text;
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
    d.build = std::make_unique<CQVBuild>(d.sdf, d.buildHost, d.sink, environment);
    d.sdfHost = std::make_unique<CQVBuildSdfHost>(d.sink);
    d.sdfHost->Build = d.build.get();
    CQVSdfCommands::Settings settings;
    settings.ProgramFolder = d.programFolder;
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
    } catch (const QVError& error) {
        d.messages << error.Description() << " (" << error.Source() << ")\n";
        d.build->Project_Close();
        return false;
    }
    d.projectOpen = true;
    d.sentences = 0;
    return true;
}

void CQVNarrator::CloseProject() {
    Impl& d = *m_impl;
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
    CQVHelperObjects& helpers = d.Helpers();
    CTMGPersonLoader& people = *helpers.PersonLoader;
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

    // The events the person's page shows, in the order of the person's rows.
    CTMGEventLoader& events = *helpers.EventLoader;
    std::vector<int32_t> shownEvents;
    events.SeekWitnesses("EvByPer", person);
    while (events.NextWitness())
        if (d.RowShown(events, person) &&
            std::find(shownEvents.begin(), shownEvents.end(), events.GNum) == shownEvents.end())
            shownEvents.push_back(events.GNum);

    auto stack = helpers.Ctx().Factory->Peek<CQVCitationStack>();
    CQVCitations& citations = stack->GetContext();
    try {
        for (int32_t event : shownEvents) {
            std::vector<Row> rows = d.EventRows(event);
            if (rows.empty())
                continue;
            out << "Event " << event << ": " << rows.front().Tag.Label << "\n";
            for (Row& row : rows) {
                out << "  " << row.RoleName << " " << row.Person << ": ";
                if (row.Shown && people.LoadPerson(row.Person))
                    out << d.FormatSentence(row.Tag, people, citations, pageID) << "\n";
                else
                    out << "-\n";
            }
        }
        if (citations.Count() > 0) {
            out << "Footnotes\n";
            for (int32_t i = 0; i < citations.Count(); ++i)
                out << "  " << i + 1 << ". " << citations.CitationText(i) << "\n";
        }
    } catch (...) {
        stack->ReleaseContext();
        throw;
    }
    stack->ReleaseContext();
    return out.str();
}
