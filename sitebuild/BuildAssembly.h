#pragma once

#include "narrative/CQVCitationStack.h"
#include "narrative/CQVTagGroups.h"
#include "sitebuild/BuildParts.h"
#include "sitebuild/CQVPersonPagesBuild.h"

#include <filesystem>
#include <functional>
#include <memory>

struct BuildSettings;
class CQVDFile;
class CQVGraphicFileChoice;
class CQVNameLifespan;
class CQVChartBuild;
class CQVPersonPageLinks;
class CTMGDate;
class CQVPeopleFilter;
class CQVStyles;
class CQVVirtualWitnesses;
class CTMGDB;
class CTMGEventLoader;
class CTMGNameLoader;
class CTMGPersonLoader;
class CTMGPlaceLoader;
class CTMGRepositoryLoader;
class CTMGSentenceFormat;
class CTMGTag;
class CTMGTagTypes;
class IPersonPageFilter;
class ITagSentenceFormatter;
class ITMGPlaceHost;

// Where a build's objects are made: Assemble makes every object the build holds (BuildParts),
// right after its TMG project was opened, from what the build gives it, in the order they depend
// on each other, and gives each its parts as it is made:
//
//   tag types -> image facts and thumbnails -> project loaders -> exhibit loader -> people filter
//   and name index -> sentence engine (place links, handlers, memo formatter) -> citations and
//   source links -> page objects and page files -> flag icons, relationship subjects -> exhibit
//   files, event list and the other person-entry parts -> person pages (their own loaders,
//   links and search data, the exhibit writer) -> the page scripts' person and exhibit links ->
//   lifespans -> the one page context -> chart state -> item links -> the steps' services
//   (StepServices) -> the person pages' entry writers -> the objects of the step table's rows
//
// Each object gets the objects it uses as it is made, never the build (but the person pages,
// which their step drives): a function an object calls later holds those objects itself. A new
// per-build object is a member of BuildParts at its place in that order, made here and handed
// to its users (a step's writer through its row's object in BuildStepParts). An error ends the
// assembly and reaches the caller; what was made so far is let go of at once.
class BuildAssembly {
public:
    static std::unique_ptr<BuildParts> Assemble(BuildInputs inputs);

    // The site graphics of the input folder and the program's theme (without the style sheets,
    // the input folder's alone).
    static std::shared_ptr<CQVGraphicFileChoice> SiteGraphics(CQVStyles* styles,
                                                              const std::filesystem::path& input);
    // What a footnote table takes from the build's parts; a caller with its own host or source
    // handler adds them.
    static CQVCitations::Services CitationServices(const BuildParts& parts);
    // A citation stack that shows citations and hides e-mail addresses as the site asks.
    static std::unique_ptr<CQVCitationStack>
    NewCitationStack(const CQVDFile& site, CQVCitationStack::ServiceSource services);
    // The tag groups of the person entry's sections, read with the build's settings and the
    // site's flag test; the caller chooses whose tags they format, with what, and who hears of
    // bad settings.
    static void LoadTagGroups(CQVTagGroups& groups, XmlNode sections, const BuildParts& parts,
                              CTMGPersonLoader* persons, ITagSentenceFormatter* formatter,
                              TagGroupReport report);

    // Hears of a variable a dispatcher cannot format.
    using VariableError =
        std::function<void(const CTMGTag*, int32_t level, const std::string& text)>;
    // What a build's sentence engine is made of. Any loader or object may be missing: a handler
    // that needs a missing one is left out, so the dispatchers know only the handlers that exist.
    struct SentenceParts {
        SentenceParts(CQVDFile& site, const BuildSettings& settings, CTMGSentenceFormat& format)
            : Site(site), Settings(settings), Format(format) {}
        CQVDFile& Site;
        const BuildSettings& Settings;
        CTMGSentenceFormat& Format;
        // The program-wide date formatter of persons, kept and given the person settings; one
        // is made when there is none.
        std::shared_ptr<CTMGDate> PersonDate;
        std::shared_ptr<CTMGDB> DB;
        std::shared_ptr<CTMGPersonLoader> Persons;
        std::shared_ptr<CTMGNameLoader> Names;
        // Gets the place parts the site asks for.
        std::shared_ptr<CTMGPlaceLoader> Places;
        std::shared_ptr<CTMGEventLoader> Events;
        std::shared_ptr<CTMGRepositoryLoader> Repositories;
        std::shared_ptr<const CQVPeopleFilter> Filter;
        std::shared_ptr<const CTMGTagTypes> TagTypes;
        std::shared_ptr<CQVVirtualWitnesses> VirtualWitnesses;
        // Links, map links and search data of places; may be null.
        ITMGPlaceHost* PlaceHost = nullptr;
        // Where the dispatchers report the variables they cannot format, the source
        // dispatcher to OnSourceError when it is given; may be empty.
        VariableError OnError;
        VariableError OnSourceError;
        // From this TMG major version on the person handler ignores the site's subject role
        // rule ([TMGVersion] ForceSubjectRoleVersion of quorvel.ini).
        int32_t ForceSubjectRoleVersion = ProgramIniSettings::DefaultForceSubjectRoleVersion;
        // Handlers put in place of the program's own, kind by kind.
        SentenceHandlerSet Overrides;
    };
    // The texts, date formatters, dispatchers and handlers of a build's sentences. The handlers
    // are registered in a fixed order (age, principal, date, memo, place, the program's own
    // variables, printer codes); one printer-code object serves both dispatchers.
    static void SentenceHandlers(CQVSentenceHandlers& handlers, const SentenceParts& parts);
    // The ten place parts of places, each wanted exactly when "Places.<part name>" is "1".
    static void PlaceParts(const CQVDFile& site, CTMGPlaceLoader& places);

private:
    explicit BuildAssembly(BuildParts& parts);
    void Status(const std::string& text);

    void Images();
    void ProjectLoaders();
    void PeopleLoaders();
    void PlaceAndNameLoaders();
    void TagTypes();
    void TagSentences();
    void SourcesPerPage();
    void Citations();
    void ExhibitLoader();
    void PeopleFilter();
    void SentenceEngine();
    VariableError VariableErrors(bool sourceDispatcher);
    void PageObjects();
    void PageLinks();
    void PageFiles();
    void NameLifespan();
    void FlagIcons();
    void IndexGroups();
    void Relationships();
    void ExhibitFiles();
    void ExhibitList();
    void FlagEvents();
    void EventList();
    void TagGroups();
    void MapLinks();
    bool SearchDataWanted() const;
    void SearchText();
    void PersonPages();
    CQVSiteSearch::Services SearchServices(const IPersonPageFilter& filter,
                                           CTMGPersonLoader& persons, CTMGNameLoader& names,
                                           CQVPersonPageLinks& links) const;
    std::unique_ptr<CQVSiteSearch> SearchData(const CQVSiteSearch::Services& services);
    CQVExhibitWriterBuild::Parts ExhibitWriterParts();
    void PageContext();
    void Charts();
    void ItemLinks();
    void StepServices();
    void PersonPageWriters();
    void StepRows();
    CQVPersonPageLinks* PersonLinks() const;
    std::function<std::unique_ptr<CQVNameLifespan>()>
    NameLifespanMaker(std::shared_ptr<CTMGDate> boxDate, std::shared_ptr<CTMGDate> tipDate) const;

    BuildParts& m_p;
    // What the build gives the assembly.
    const BuildInputs& m_c;
};
