#pragma once

#include "templating/PageSets.h"

#include "pages/PageWriterContext.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CGroupFile;
class CQVCitationStack;
class CQVNameIndexRows;
class CQVNameLifespan;
class CQVPeopleFilter;
class CQVSurnameIndex;
class CQVSurnameIndexPage;
class CScriptPage;
class CStringBuilder;
class CTMGExtExhibitLoader;
class CTMGNameLoader;
class CTMGPersonLoader;
class CTMGSentenceFormat;
class CTMGSiteIndex;
class CTranslateAscii;
class IBuildContext;

// The three person indexes of the site, made in one pass over the sorted site index: the name
// index pages "i1", "i2", ... (every indexed name under a heading per surname group), the
// master index (one line per name index page) and the surname index (one line per group).
class CQVNameIndexPages {
public:
    // What the pages take besides the build's page context (its site index, name, person and
    // exhibit loaders, sentence formatter, names with lifespans, people filter, page object,
    // encoding and footnotes).
    struct Services {
        const CTranslateAscii* Collation = nullptr;
        // Turns the index-page mode on and off: person links then open in the main frame of a
        // framed site.
        std::function<void(bool)> IndexPageMode;
        // Turns the build's index-entry formatting-error context on and off.
        std::function<void(bool)> IndexEntryContext;
    };

    CQVNameIndexPages(IBuildContext& build, PageWriterContext page, Services services);
    ~CQVNameIndexPages();

    // Writes the name index pages, the master index and the surname index; a stop request ends
    // the build after writing the pages made so far and both indexes.
    void NameIndexes_Make();

private:
    struct PageState;

    void ReadSettings();
    void NameIndexPages_Make(CQVSurnameIndexPage& surnames);
    // One row of the site index into the page in progress; false when its name does not load.
    bool AddRow(PageState& state, CQVNameIndexRows& rows, std::size_t row, CQVSurnameIndex& groups,
                CQVSurnameIndexPage& surnames);
    void PageBreak(PageState& state, const std::string& name);
    void Heading(PageState& state, const CQVSurnameIndex& groups);
    std::string EntryText(const PageState& state, std::string name) const;
    std::string EntryMarkup(const std::string& text, int32_t person);
    void NameIndexPage_Write(int32_t page, bool isLast, CStringBuilder& data);
    void MasterIndex_AddEntry(int32_t page, const std::string& firstName,
                              const std::string& lastName);
    void MasterIndex_Make();
    void SurnameIndex_Make(const CQVSurnameIndexPage& surnames);
    void WritePage(PageSet pageSet, const std::string& data);
    std::string Format(const std::string& text) const;

    IBuildContext& m_build;
    PageWriterContext m_page;
    Services m_services;
    std::unique_ptr<CGroupFile> m_file;
    std::unique_ptr<CStringBuilder> m_master;

    // Settings of one run.
    int32_t m_namesPerPage = 1;
    int32_t m_surnameRepeat = 1;
    int32_t m_reserve = 20;
    bool m_prevNextLinks = false;
    bool m_indexIcon = false;
    std::string m_indexTitle, m_noName, m_noSurname, m_rangeWord, m_continuation, m_iconTag;
};
