#pragma once

#include "pages/CQVPeopleFilterPages.h"
#include "pages/CQVPersonPageLinks.h"
#include "pages/CQVSiteSearch.h"
#include "pages/PersonEntryParts.h"
#include "sitebuild/CQVExhibitWriterBuild.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPlaceLoader.h"

#include <cstdint>
#include <memory>

class CQVBuild;
class CQVCitations;
class CQVHelperObjects;
class CQVPersonEntryFormat;
class CQVPersonSections;
class CTMGDB;

// The person pages of one build with the objects they need: the people filter's page
// numbers, the loaders, the sentence engine, the links, the search data writer, the page
// context and layout, the entry writer and the pages writer. Made by the build's assembly
// (the page numbers decide whether people are included), used by the build's "Person pages"
// step, released with the project.
class CQVPersonPagesBuild {
public:
    // What the person pages are made of, made by the build's assembly.
    struct Parts {
        CQVBuild& Build;
        CTMGDB& Db;
        CQVPersonEntryFormat& Format;
        // The build's shared objects, read as the pages are written: loaders, people filter,
        // sentences, event list, tag groups, the charts' work table.
        CQVHelperObjects& Helpers;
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

    explicit CQVPersonPagesBuild(Parts parts);
    ~CQVPersonPagesBuild();
    CQVPersonPagesBuild(const CQVPersonPagesBuild&) = delete;
    CQVPersonPagesBuild& operator=(const CQVPersonPagesBuild&) = delete;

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
    static std::unique_ptr<CQVPersonSections> MakeSections(Objects& o, CQVBuild& build);
    static PersonEntryParts EntryParts(Objects& o, CQVCitations* citations);
    static void TagGroups_Make(Objects& o);
    static void EntryWriter_Make(Objects& o);
    static void Pages_Make(Objects& o);
    static void Workers_Use(Objects& o, int32_t jobs);
    std::unique_ptr<Objects> m_o;
};
