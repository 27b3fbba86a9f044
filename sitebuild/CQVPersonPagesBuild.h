#pragma once

#include "pages/CQVPeopleFilterPages.h"
#include "pages/CQVPersonPageLinks.h"
#include "pages/CQVSiteSearch.h"
#include "pages/PageWriterContext.h"
#include "pages/PersonEntryParts.h"
#include "sitebuild/CQVExhibitWriterBuild.h"
#include "sitebuild/CQVPersonPagesParallel.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPlaceLoader.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

class CQVBuild;
class CQVChartBuild;
class CQVCitationStack;
class CQVEventList;
class CQVFlagIcons;
class CQVMemoFormatter;
class CQVPersonEntryFormat;
class CQVPersonSections;
class CQVPlaceLinks;
class CQVRelationshipSubjects;
class CQVSentenceHandlers;
class CQVSharedEvent;
class CQVVirtualWitnesses;
class CSetString;
class CTMGDB;
class CTMGParentChildLoader;
class CTMGPersonNumbers;
class PageFootnotes;
struct PageBeingWritten;

// The person pages of one build with the objects they need: the people filter's page
// numbers, the loaders, the links, the search data writer, the exhibit writer, and the entry
// and pages writers over the build's page context. Made by the build's assembly in two parts
// (the links and the exhibit writer are parts of the page context, the writers are made over
// it), run by the build's "Person pages" step, released with the project.
class CQVPersonPagesBuild {
public:
    // What the person pages are made of, made by the build's assembly.
    struct Parts {
        // The build's driver, whose step runs the pages (processes, counts, layouts, log).
        CQVBuild& Build;
        CTMGDB& Db;
        CQVPersonEntryFormat& Format;
        std::shared_ptr<CQVDFile> Site;
        // The people given a page, with their page numbers.
        std::unique_ptr<CQVPeopleFilterPages> FilterPages;
        // Links and the search data read people and names in the middle of other work, so they
        // have loaders of their own.
        std::unique_ptr<CTMGPersonLoader> LinkPersons, SearchPersons;
        std::unique_ptr<CTMGNameLoader> LinkNames, SearchNames;
        std::unique_ptr<CTMGPlaceLoader> SearchPlaces;
        // The person links over Filter, LinkPersons and LinkNames.
        std::unique_ptr<CQVPersonPageLinks> Links;
        // The site search data, set up when a search form or the pedigree page uses it, and
        // what the family explorer's records read people with.
        std::unique_ptr<CQVSiteSearch> Search;
        CQVSiteSearch::Services SearchServices;
        CQVExhibitWriterBuild::Parts ExhibitWriter;
    };

    // What the entry and pages writers are made of, once the build's page context is whole.
    struct WriterParts {
        PageWriterContext Context;
        // Where the pages go, and where the first page's entry XML is kept for the site author.
        std::filesystem::path PageFolder;
        std::filesystem::path DumpFolder;
        // The footnote tables: the pages' own is the stack's outermost, current in Footnotes
        // while the pages are written.
        CQVCitationStack* CitationStack = nullptr;
        PageFootnotes* Footnotes = nullptr;
        // The entry XML, the sentences, the places shown and the tag groups of person entries.
        CStringBuilder* PageText = nullptr;
        CQVEventSentences* EventSentences = nullptr;
        CSetLong* PlacesShown = nullptr;
        CQVTagGroups* TagGroups = nullptr;
        // Told while an entry or its footnotes are written, so that sentence errors name the
        // person.
        PageBeingWritten* Writing = nullptr;
        // The sentence engine: dispatcher, place and person handlers, date formatters.
        const CQVSentenceHandlers* Handlers = nullptr;
        CQVPlaceLinks* PlaceLinks = nullptr;
        CQVEventList* EventList = nullptr;
        std::shared_ptr<const CQVVirtualWitnesses> VirtualWitnesses;
        int32_t FlagEventCount = 0;
        std::shared_ptr<CQVMemoFormatter> MemoFormatter;
        CTMGPersonNumbers* PersonNumbers = nullptr;
        CTMGParentChildLoader* ParentChild = nullptr;
        const CQVFlagIcons* FlagIcons = nullptr;
        const CQVSharedEvent* SharedEvent = nullptr;
        // The person-entry sections' relationships, custom index groups and chart membership.
        CQVRelationshipSubjects* Relationships = nullptr;
        const CSetString* IndexGroups = nullptr;
        std::shared_ptr<CQVChartBuild> Charts;
        // Names in the build's sentences link to the people's pages while this is on.
        std::function<void(bool)> SentenceLinks;
        // What the pages change for the whole build, which workers journal.
        CTMGSiteIndex* SiteIndex = nullptr;
        CQVSourceLinks* SourceLinks = nullptr;
        CQVExhibitFiles* ExhibitFiles = nullptr;
        CQVThumbnail* Thumbnail = nullptr;
        CQVExhibitList* ExhibitList = nullptr;
    };

    explicit CQVPersonPagesBuild(Parts parts);
    ~CQVPersonPagesBuild();
    CQVPersonPagesBuild(const CQVPersonPagesBuild&) = delete;
    CQVPersonPagesBuild& operator=(const CQVPersonPagesBuild&) = delete;

    // Makes the entry and pages writers.
    void Writers_Make(WriterParts parts);

    // People given a page.
    int32_t People() const;
    // Writes the person pages (and the search data).
    void PersonPages_Make();

    CQVPersonPageLinks& Links();
    // The build's exhibit writer, which also writes the image pages of the custom pages.
    CQVExhibitWriterBuild& ExhibitWriter();

private:
    struct Objects;
    class WritingPages;
    static std::unique_ptr<CQVPersonSections> MakeSections(Objects& o);
    static PersonEntryParts EntryParts(Objects& o);
    static void TagGroups_Make(Objects& o);
    static void EntryWriter_Make(Objects& o);
    static void Pages_Make(Objects& o);
    static void Workers_Use(Objects& o, int32_t jobs);
    std::unique_ptr<Objects> m_o;
};
