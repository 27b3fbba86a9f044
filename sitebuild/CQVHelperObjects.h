#pragma once

#include "pages/BuildSettings.h"
#include "pages/PageBeingWritten.h"
#include "pages/PageFootnotes.h"
#include "platform/files/PathResolver.h"
#include "sitebuild/CQVProjectLoaders.h"
#include "sitebuild/CQVSentenceHandlers.h"
#include "sitebuild/StepServices.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CFileChoice;
class CQVChartBuild;
class CGroupFile;
class CQVCitationStack;
class CQVFlagIcons;
class CQVItemLinks;
class CQVRelationshipSubjects;
class CQVEventList;
class CQVEventSentences;
class CQVExhibitFiles;
class CQVExhibitList;
class CQVPlaceLinks;
class CQVSourceLinks;
class CQVTagGroups;
class CQVThumbnail;
class CQVVirtualWitnesses;
class CQVDFile;
class CQVMemoFormatter;
class CQVNameLifespan;
class CQVFlagEvent;
class CQVPageObjects;
class CScriptPage;
class CQVPeopleFilter;
class CQVScriptHost;
class CQVSharedEvent;
class CSetLong;
class CSetString;
class CStringBuilder;
class CTMGDB;
class CTMGDate;
class IGraphicSource;
class CTMGSentenceFormat;
class CTMGSiteIndex;
class CTranslateAscii;
class CQVNameIndex;
class CTMGTag;
class CTMGTagTypes;
class XmlDoc;
class XmlNode;
struct PageServices;
struct StepOutputs;

// The loaders, formatters, writers, page contexts and work tables that all page writers of one
// build share, made by BuildAssembly right after the build's TMG project was opened;
// HelperObjects_Release lets go of them when the project closes, error or not.
class CQVHelperObjects {
public:
    // What the build gives the set-up.
    struct Context {
        std::shared_ptr<CQVDFile> Site;
        std::shared_ptr<CTMGDB> DB;
        BuildSettings* Settings = nullptr;
        std::filesystem::path OutputFolder; // where the page writers write
        std::string ProgramFolder;          // with a trailing "/"
        std::string UserDataFolder;         // with a trailing "/", or ""
        // The program-wide date formatter of persons.
        std::shared_ptr<CTMGDate> PersonDate;
        // The program's script host, which gets the page objects; may be null.
        CQVScriptHost* ScriptHost = nullptr;
        // The collation table of the build's sort sequence; without it no names are indexed.
        const CTranslateAscii* Collation = nullptr;
        // The site graphics of the build's folders and theme; without them pages show none.
        std::shared_ptr<const IGraphicSource> Graphics;
        // The flag field of the main window's people flag filter, or "".
        std::string PeopleFlagField;
        int32_t PersonPageLimit = 2147483646;
        int16_t* StartupStage = nullptr;
        // Status_Show(text, logIt).
        std::function<void(const std::string&, bool)> Status;
        // A message for the build log: 1 warning, 2 error, other values a note.
        std::function<void(int32_t, const std::string&)> Log;
        // A time-stamped line of the build log, and one more exhibit file copied; either may
        // be empty.
        std::function<void(const std::string&)> LogLine;
        std::function<void()> CountExhibitFile;
        // Which folder of this machine stands for each drive of the project's exhibit paths.
        PathResolver::DriveMap Drives;
        // Reads a news feed: its text, or nothing with the reason in error; may be empty.
        std::function<std::optional<std::string>(const std::string& url, std::string& error)>
            FetchFeed;
        // What the build's steps hand on; the readers of the helper objects look there.
        const StepOutputs* Outputs = nullptr;
    };

    CQVHelperObjects();
    ~CQVHelperObjects();
    CQVHelperObjects(const CQVHelperObjects&) = delete;
    CQVHelperObjects& operator=(const CQVHelperObjects&) = delete;

    // Takes what the build gives the set; raises error -1 without the site, the database or the
    // settings.
    void TakeContext(Context context);
    // Lets go of the set, each step on its own so that one failure does not keep the others.
    void HelperObjects_Release();

    const Context& Ctx() const { return m_context; }

    // ---- the set, in the order it is made
    std::shared_ptr<CTMGTagTypes> TagTypes;
    std::shared_ptr<CTMGTagTypes> UserTagTypes;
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
    CQVSentenceHandlers Handlers;
    std::shared_ptr<CQVMemoFormatter> MemoFormatter;
    std::shared_ptr<PageServices> Services;
    // What the step under way is writing, for the exhibit galleries' links and the sentence
    // errors.
    PageBeingWritten Writing;
    // The footnote table page scripts cite into, which the writers of person, exhibit and
    // gallery pages set while they write.
    PageFootnotes Footnotes;
    // The source numbers and source pages that footnotes link to , and the link and address filters
    // of footnote texts.
    std::shared_ptr<CQVSourceLinks> SourceLinks;
    // The footnote tables of the build's pages, one a level.
    std::shared_ptr<CQVCitationStack> CitationStack;
    // PageContext, ExhibitPageContext, ScriptDatabase and ScriptExhibit; made and attached to
    // the build's script host with the other helper objects. Only the set holds it; the script
    // host and the writers hold the page objects inside.
    std::unique_ptr<CQVPageObjects> PageObjects;
    // The page context of the build's pages; raises error -1 before the helper objects exist.
    std::shared_ptr<CScriptPage> PageContext() const;
    std::shared_ptr<CGroupFile> PageFile;
    std::unique_ptr<CGroupFile> SecondPageFile;
    // The chart state of the build with its work table of chart boxes (made once the page
    // context is whole); person entries read the table for their chart membership.
    std::shared_ptr<CQVChartBuild> Charts;
    // Names with their life dates on the index pages.
    std::shared_ptr<CQVNameLifespan> NameLifespan;
    // The icons of the site's Icon Flag items, and the people that relationship sentences
    // are told from.
    std::shared_ptr<CQVFlagIcons> FlagIcons;
    std::shared_ptr<CQVRelationshipSubjects> Relationships;
    std::unique_ptr<CStringBuilder> PageText;
    // Copies the exhibit files of this build into the exhibit folder, each once.
    std::shared_ptr<CQVExhibitFiles> ExhibitFiles;
    std::unique_ptr<CQVSharedEvent> SharedEvent;
    std::vector<std::unique_ptr<CQVFlagEvent>> FlagEvents;
    // The sentences of events and names, and the event list of the person being written.
    std::unique_ptr<CQVEventSentences> EventSentences;
    std::unique_ptr<CQVEventList> EventList;
    std::shared_ptr<CQVVirtualWitnesses> VirtualWitnesses;
    // The tag groups of person entries.
    std::shared_ptr<CQVTagGroups> TagGroups;
    std::unique_ptr<CStringBuilder> SearchText;
    std::unique_ptr<CSetString> IndexGroups;
    // The build's thumbnail maker: its key counter and folder
    // check start afresh with every build.
    std::shared_ptr<CQVThumbnail> Thumbnail;
    // The exhibits the pages showed, for the exhibit galleries.
    std::shared_ptr<CQVExhibitList> ExhibitList;
    // The link writer of the menus and page items, which the page-set step gives the Site
    // object, and what the steps' writers take besides the page context; made last.
    std::shared_ptr<const CQVItemLinks> ItemLinks;
    StepServices Steps;

private:
    Context m_context;
};
