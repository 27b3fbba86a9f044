#pragma once

#include "pages/PersonEntryParts.h"

#include <cstdint>
#include <memory>

class CQVBuild;
class CQVCitations;
class CQVExhibitWriterBuild;
class CQVPersonEntryFormat;
class CQVPersonPageLinks;
class CQVPersonSections;
class CTMGDB;

// The person pages of one build with the objects they need: the people filter's page
// numbers, the loaders, the sentence engine, the links, the search data writer, the page
// context and layout, the entry writer and the pages writer. Made when the build opens its
// project (the page numbers decide whether people are included), used by the build's
// "Person pages" step, released with the project.
class CQVPersonPagesBuild {
public:
    CQVPersonPagesBuild(CQVBuild& build, CTMGDB& db, CQVPersonEntryFormat& format);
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
