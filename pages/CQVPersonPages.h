#pragma once

#include "foundation/CStringBuilder.h"
#include "pages/LightboxTips.h"
#include "pages/PageWriterContext.h"
#include "pages/PersonEntryParts.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct BuildSettings;
class CQVDFile;

class CGroupFile;
class CQVPersonEntryFormat;
class CQVPersonEntryWriter;
class CQVSiteSearch;
class IBuildContext;
class XsltExtensionObject;

// Writes every person page of a build: walks the people in the page sequence, opens one file
// per page (in group folders when asked), lets the entry writer add each person to the page's
// person-entry XML, transforms the page with the person-entry format, places the result into
// the person pages' layout and writes the file. Alongside, the site search data.
//
// The page writer puts a page in place only when it is complete, so a page that an error or a
// stop interrupts leaves no half-written file behind.
class CQVPersonPages {
public:
    struct Settings {
        int32_t PeoplePerPage = 1;
        bool UsePersonPageGroups = false;
        int32_t PersonPagesPerGroup = 100;
        bool TitleIsPersonName = false;
        bool OnePersonScript = false;
        int16_t OutputFormat = 0;
        std::string Sequence = "By TMG ID";
        bool IncludePrevNextLinks = true;
        std::string PersonPageName = "Person Page";
        LightboxTips Lightbox;
        std::string PreviousTitle = "Previous", NextTitle = "Next";
        std::string PageSuffix = ".htm";
        int32_t PersonPageLimit = 2147483646;

        static Settings From(const BuildSettings& build, const CQVDFile& site);
    };
    // The objects a run uses; all borrowed. From the page context it reads the project, the
    // person pages' links, the entry's person, the name loader and the page object the layout
    // runs with; from the entry's parts the entry XML, the people given pages, the search data,
    // the tag groups (none: the pages carry no group styles) and the footnote table, which the
    // layout's scripts cite into (none: no table).
    struct Parts {
        PageWriterContext Context;
        PersonEntryParts Entry;
        CQVPersonEntryWriter* Writer = nullptr;
        // The pages' own file writer.
        CGroupFile* PageFile = nullptr;
        CQVPersonEntryFormat* Format = nullptr;
        const XsltExtensionObject* Site = nullptr;
    };

    // The pages go into the build's output folder; the build's status line, stop test and
    // error limit are asked between people.
    CQVPersonPages(Settings settings, Parts parts, IBuildContext& build,
                   std::filesystem::path groupFolderIndex);
    ~CQVPersonPages();

    // Text that page titles pass through (memo formatting); unchanged when not set.
    std::function<std::string(const std::string&)> FormatMemo;
    // The family explorer records of a page: started when an HTML page opens, and the script
    // block that carries them, written after the page's entries.
    std::function<void()> FamExpPageOpened;
    std::function<std::string()> FamExpPageBlock;
    // Forgets the family explorer records of a page left unfinished.
    std::function<void()> FamExpPageAbandoned;

    // A row of the walk: the person and his page (0 when he has none).
    struct Row {
        int32_t PerNo = 0;
        int32_t Page = 0;
    };
    // How a run of rows ended.
    enum class RowsEnd { Done, PageLimit, Stopped, ErrorLimit };
    // When set, the walk's rows (up to the page limit) are read first and handed to it to be
    // written (by Run_StartChunk, Run_Rows and Run_ClosePage, in one process or several); what
    // comes before and after is the same as for the walk written row by row.
    std::function<RowsEnd(const std::vector<Row>& rows)> WriteRows;
    // Sets the walk's state as it stands before a page whose previous page is previousPage,
    // with nothing open; the first page of the walk is written as indented text.
    void Run_StartChunk(int32_t previousPage, bool firstOfWalk);
    RowsEnd Run_Rows(const std::vector<Row>& rows, std::size_t from, std::size_t end);
    // Closes the page the last rows opened.
    void Run_ClosePage() { PersonPage_Close(m_openPage, m_openPrevious, m_openNext); }
    // Pages written elsewhere (by other processes).
    void AddPagesWritten(int32_t pages) { m_pagesWritten += pages; }
    int32_t PageCount() const;
    // Makes the head text of the pages now, as the first page would.
    void MakeHeadText();
    // In a process that writes pages for another: forgets the search data file of the main
    // process without closing it (closing would write what that process buffered).
    void DetachSearchFile();

    void PersonPages_Make();
    void PersonPage_Open(int32_t page, int32_t previous, int32_t next);
    void PersonPage_Close(int32_t page, int32_t previous, int32_t next);
    void PersonPage_CreateGroupFolder(const std::filesystem::path& path);
    // The group folder of the page, made when the pages go into group folders and it is not
    // there yet. The pages of a group follow one another: the folder is looked for once.
    void MakeGroupFolder(int32_t page);
    void PersonPage_AddReadyScript(const std::string& code) { m_readyScript += code; }
    std::string PersonPage_GetReadyScript();
    // The style rules of the build's tag groups as a style element, "" when they have none.
    std::string PersonPage_TagGroupStyles() const;

    // Where the search data text of each person goes while the pages are written.
    void WriteSearchText(const std::string& text);

    int32_t PagesWritten() const { return m_pagesWritten; }

private:
    std::string PageFileName(int32_t page) const;
    void AbandonPage();
    RowsEnd WriteRow(const Row& row);

    Settings m_settings;
    Parts m_p;
    // Its output folder is read as the pages are written: a mobile-media site's pages go into
    // its "site/" folder, which the build makes after the writers.
    IBuildContext& m_build;
    std::filesystem::path m_groupFolderIndex;
    // The group folders' index page as every folder gets it, made at the first folder.
    std::optional<std::string> m_groupIndexText;
    // The group whose folder the last page found or made.
    std::optional<int32_t> m_groupFolderMade;
    int32_t m_peopleOnPage = 0;
    int32_t m_openPage = 0, m_openPrevious = 0, m_openNext = 0;
    std::string m_headText;
    std::string m_readyScript;
    int32_t m_pagesWritten = 0;
    std::unique_ptr<CGroupFile> m_searchFile;
};
