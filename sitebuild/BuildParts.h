#pragma once

#include "foundation/ProgramIniSettings.h"
#include "pages/PageBeingWritten.h"
#include "pages/PageFootnotes.h"
#include "pages/PageWriterContext.h"
#include "platform/files/PathResolver.h"
#include "sitebuild/BuildStepParts.h"
#include "sitebuild/CQVProjectLoaders.h"
#include "sitebuild/CQVSentenceHandlers.h"
#include "sitebuild/StepOutputs.h"
#include "sitebuild/StepServices.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct BuildSettings;
class CGroupFile;
class CImageUtility;
class CLogHTML;
class CQVBuild;
class CQVBuildWorkers;
class CQVChartBuild;
class CQVCitationStack;
class CQVDFile;
class CQVEventList;
class CQVEventSentences;
class CQVExhibitFiles;
class CQVExhibitList;
class CQVFlagEvent;
class CQVFlagIcons;
class CQVItemLinks;
class CQVMemoFormatter;
class CQVNameIndex;
class CQVNameLifespan;
class CQVPageObjects;
class CQVPeopleFilter;
class CQVPersonEntryFormat;
class CQVPersonPagesBuild;
class CQVPlaceLinks;
class CQVRelationshipSubjects;
class CQVScriptHost;
class CQVSharedEvent;
class CQVSourceLinks;
class CQVStyles;
class CQVTagGroups;
class CQVThumbnail;
class CQVVirtualWitnesses;
class CSetLong;
class CSetString;
class CStringBuilder;
class CTMGDB;
class CTMGDate;
class CTMGSentenceFormat;
class CTMGSiteIndex;
class CTMGTagTypes;
class CTranslateAscii;
class IBuildContext;
class IExhibitEntries;
class IGraphicSource;
class IMessageSink;
struct PageServices;

// What the build gives its parts (BuildParts).
struct BuildInputs {
    // The build as its writers see it: log, status line, counts, settings and folders.
    IBuildContext* Build = nullptr;
    // The driver, which the person pages' step drives (several processes, page counts).
    CQVBuild* Driver = nullptr;
    std::shared_ptr<CQVDFile> Site; // outlives the build; held without owning it
    std::shared_ptr<CTMGDB> DB;
    BuildSettings* Settings = nullptr;
    std::filesystem::path OutputFolder;
    // The folder of the output folder that the pages go into: "site/" on mobile media,
    // else "".
    std::string SiteFolder;
    std::filesystem::path InputFolder;
    std::string ProgramFolder;  // with a trailing "/"
    std::string UserDataFolder; // with a trailing "/", or ""
    // Where the site's thumbnails are kept from build to build.
    std::filesystem::path ThumbnailCache;
    // The program-wide date formatter of persons.
    std::shared_ptr<CTMGDate> PersonDate;
    // The program's script host, which gets the page objects.
    CQVScriptHost* ScriptHost = nullptr;
    // The collation table of the build's sort sequence; without it no names are indexed.
    const CTranslateAscii* Collation = nullptr;
    // The program's image facts, reset for each build.
    std::shared_ptr<CImageUtility> Images;
    // The program's style sheets, which the style sheet, support file and page-set steps
    // use; may be null.
    CQVStyles* Styles = nullptr;
    // The site graphics of the build's folders and theme; without them pages show none.
    std::shared_ptr<const IGraphicSource> Graphics;
    // The flag field of the main window's people flag filter, or "".
    std::string PeopleFlagField;
    int32_t PersonPageLimit = 2147483646;
    int16_t* StartupStage = nullptr;
    // The build's count of script errors.
    int32_t* ScriptErrors = nullptr;
    // Status_Show(text, logIt).
    std::function<void(const std::string&, bool)> Status;
    // A message for the build log: 1 warning, 2 error, other values a note.
    std::function<void(int32_t, const std::string&)> Log;
    // A time-stamped line of the build log, and one more exhibit file copied.
    std::function<void(const std::string&)> LogLine;
    std::function<void()> CountExhibitFile;
    // The build log itself, for the flag icons' table of icons; may be null.
    CLogHTML* BuildLog = nullptr;
    // Where the flag icons ask about unknown flags.
    IMessageSink* Messages = nullptr;
    // Which folder of this machine stands for each drive of the project's exhibit paths.
    PathResolver::DriveMap Drives;
    // Reads a news feed: its text, or nothing with the reason in error; may be empty.
    std::function<std::optional<std::string>(const std::string& url, std::string& error)> FetchFeed;
    // The local time the site's files carry (GENDEX.txt); the system clock's when empty.
    std::function<std::tm()> LocalClock;
    // The person-entry format the build's settings chose.
    CQVPersonEntryFormat* Format = nullptr;
    // The build's work in other processes.
    CQVBuildWorkers* Workers = nullptr;
    // Sentence-variable handlers put in place of the program's own, kind by kind.
    SentenceHandlerSet SentenceOverrides;
    // From this TMG major version on the site's subject role rule is not applied.
    int32_t ForceSubjectRoleVersion = ProgramIniSettings::DefaultForceSubjectRoleVersion;
    // An exhibit writer put in place of the build's own for the pages' exhibits; none
    // but in tests.
    std::shared_ptr<IExhibitEntries> ExhibitEntries;
};

// The objects one build's writers share, made by BuildAssembly::Assemble right after the
// build's TMG project was opened and held by the build until the project closes. They are made
// in the order they are declared here, each from those above it, so that going they let go of
// a user before what it uses: the page objects' hold on the program's script host before the
// page objects, the loaders before the project. The steps take theirs through the objects of
// their rows (Rows); tests and tools may look at any.
class BuildParts {
public:
    // Raises error -1 without the build, its site, database or settings.
    explicit BuildParts(BuildInputs inputs);
    ~BuildParts();
    BuildParts(const BuildParts&) = delete;
    BuildParts& operator=(const BuildParts&) = delete;

    const BuildInputs In;

    // ---- the parts, in the order they are made
    std::shared_ptr<CTMGTagTypes> TagTypes;
    std::shared_ptr<CTMGTagTypes> UserTagTypes;
    // The build's thumbnail maker: its key counter and folder check start afresh with every
    // build.
    std::shared_ptr<CQVThumbnail> Thumbnail;
    // The project's loaders; the exhibit loader joins them after the citation stack, the DNA
    // loader after the page objects.
    CQVProjectLoaders Loaders;
    std::unique_ptr<CSetLong> PlacesShown;
    std::unique_ptr<CTMGSiteIndex> SiteIndex;
    // Enters the names of the person entries into SiteIndex.
    std::unique_ptr<CQVNameIndex> NameIndex;
    std::shared_ptr<CQVPeopleFilter> PeopleFilter;
    int32_t PeopleRecords = 0;
    // Place links of sentences and entries (made before the sentence handlers, which use it).
    std::unique_ptr<CQVPlaceLinks> PlaceLinks;
    std::shared_ptr<CTMGSentenceFormat> SentenceFormat;
    std::shared_ptr<CQVVirtualWitnesses> VirtualWitnesses;
    CQVSentenceHandlers Handlers;
    std::shared_ptr<CQVMemoFormatter> MemoFormatter;
    // The source numbers and source pages that footnotes link to, and the link and address
    // filters of footnote texts.
    std::shared_ptr<CQVSourceLinks> SourceLinks;
    // The footnote tables of the build's pages, one a level.
    std::shared_ptr<CQVCitationStack> CitationStack;
    // The footnote table page scripts cite into, which the writers of person, exhibit and
    // gallery pages set while they write.
    PageFootnotes Footnotes;
    // What the step under way is writing, for the exhibit galleries' links and the sentence
    // errors.
    PageBeingWritten Writing;
    // What page scripts call on the build.
    std::shared_ptr<PageServices> Services;
    // PageContext, ExhibitPageContext, ScriptDatabase and ScriptExhibit, attached to the
    // build's script host.
    std::unique_ptr<CQVPageObjects> PageObjects;
    // The build's hold on the program's script host, which outlives it: letting go resets the
    // host, so that it keeps none of the build's page objects, site object or error log (the
    // host's Exhibit object holds the exhibit loader, whose tables belong to the project).
    struct ScriptHostHold {
        CQVScriptHost* Host = nullptr;
        ~ScriptHostHold();
    } ScriptHost;
    std::shared_ptr<CGroupFile> PageFile;
    std::unique_ptr<CGroupFile> SecondPageFile;
    // The icons of the site's Icon Flag items, the custom index groups of person entries, and
    // the people that relationship sentences are told from.
    std::shared_ptr<CQVFlagIcons> FlagIcons;
    std::unique_ptr<CSetString> IndexGroups;
    std::shared_ptr<CQVRelationshipSubjects> Relationships;
    std::unique_ptr<CStringBuilder> PageText;
    // Copies the exhibit files of this build into the exhibit folder, each once.
    std::shared_ptr<CQVExhibitFiles> ExhibitFiles;
    // The exhibits the pages showed, for the exhibit galleries.
    std::shared_ptr<CQVExhibitList> ExhibitList;
    std::unique_ptr<CQVSharedEvent> SharedEvent;
    std::vector<std::unique_ptr<CQVFlagEvent>> FlagEvents;
    // The sentences of events and names, and the event list of the person being written.
    std::unique_ptr<CQVEventSentences> EventSentences;
    std::unique_ptr<CQVEventList> EventList;
    // The tag groups of person entries.
    std::shared_ptr<CQVTagGroups> TagGroups;
    std::unique_ptr<CStringBuilder> SearchText;
    // The person pages with their links, search data and exhibit writer; their entry writers
    // are made last, over the whole page context.
    std::unique_ptr<CQVPersonPagesBuild> PersonPages;
    // Names with their life dates on the index pages.
    std::shared_ptr<CQVNameLifespan> NameLifespan;
    // What every page writer of the build shares.
    PageWriterContext PageContext;
    // The chart state of the build with its work table of chart boxes; person entries read
    // the table for their chart membership.
    std::shared_ptr<CQVChartBuild> Charts;
    // The link writer of the menus and page items.
    std::shared_ptr<const CQVItemLinks> ItemLinks;
    // What the user items, custom pages and custom indexes take besides the page context.
    StepServices Steps;
    // What the build's steps hand on to the steps after them.
    StepOutputs Outputs;
    // The objects of the step table's writers.
    std::unique_ptr<const BuildStepParts> Rows;
};
