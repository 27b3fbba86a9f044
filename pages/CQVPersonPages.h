#pragma once

#include "foundation/CStringBuilder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct BuildSettings;
class CQVDFile;

class CGroupFile;
class CQVPersonEntryFormat;
class CQVPersonEntryWriter;
class CQVPersonPageLinks;
class CQVCitations;
class CQVSiteSearch;
class CQVTagGroups;
class CScriptPage;
class IBuildContext;
class CTMGDB;
class CTMGNameLoader;
class CTMGPersonLoader;
class IPersonPageFilter;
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
        std::string OpenImageTooltip, GoToPageTooltip;
        std::string PreviousTitle = "Previous", NextTitle = "Next";
        std::string PageSuffix = ".htm";
        int32_t PersonPageLimit = 2147483646;

        static Settings From(const BuildSettings& build, const CQVDFile& site);
    };
    // The objects a run uses; all borrowed.
    struct Parts {
        CTMGDB* Db = nullptr;
        const IPersonPageFilter* Filter = nullptr;
        CQVPersonPageLinks* Links = nullptr;
        CQVPersonEntryWriter* Writer = nullptr;
        CTMGPersonLoader* EntryPerson = nullptr; // the loader the entry writer reads
        CTMGNameLoader* Names = nullptr;
        CStringBuilder* PageText = nullptr; // the page's person-entry XML
        CGroupFile* PageFile = nullptr;
        CQVPersonEntryFormat* Format = nullptr;
        const XsltExtensionObject* Site = nullptr;
        CQVSiteSearch* Search = nullptr;
        std::shared_ptr<CScriptPage> PageContext;
        const CQVTagGroups* TagGroups = nullptr; // none: the pages carry no group styles
        // The footnote table of the pages, which the layout's scripts cite into; none: no table.
        CQVCitations* Citations = nullptr;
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

    void PersonPages_Make();
    void PersonPage_Open(int32_t page, int32_t previous, int32_t next);
    void PersonPage_Close(int32_t page, int32_t previous, int32_t next);
    void PersonPage_CreateGroupFolder(const std::filesystem::path& path);
    void PersonPage_AddReadyScript(const std::string& code) { m_readyScript += code; }
    std::string PersonPage_GetReadyScript();
    // The style rules of the build's tag groups as a style element, "" when they have none.
    std::string PersonPage_TagGroupStyles() const;

    // Where the search data text of each person goes while the pages are written.
    void WriteSearchText(const std::string& text);

    bool ImageBoxNeeded = false;
    bool WritingPersonPages() const { return m_writing; }
    int32_t PagesWritten() const { return m_pagesWritten; }

private:
    std::string PageFileName(int32_t page) const;
    void AbandonPage();

    Settings m_settings;
    Parts m_p;
    IBuildContext& m_build;
    std::filesystem::path m_outputFolder;
    std::filesystem::path m_groupFolderIndex;
    // The group folders' index page as every folder gets it, made at the first folder.
    std::optional<std::string> m_groupIndexText;
    bool m_writing = false;
    int32_t m_peopleOnPage = 0;
    int32_t m_openPage = 0, m_openPrevious = 0, m_openNext = 0;
    std::string m_headText;
    std::string m_readyScript;
    int32_t m_pagesWritten = 0;
    std::unique_ptr<CGroupFile> m_searchFile;
};
