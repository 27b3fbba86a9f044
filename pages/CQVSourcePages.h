#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGroupFile;
class CQVCitationStack;
class CQVSourceLinks;
class CScriptPage;
class CStringBuilder;
class CTMGCitationLoader;
class CTMGPlaceLoader;
class CTMGSVSource;
class CTMGSentenceFormat;
class IBuildContext;
class IExhibitEntries;
class ITMGSV;

// The source pages "s1", "s2", ... (page set "Source Pages"): every source the person pages
// cited, listed on the page its first citation gave it, under the anchor its citations link
// to. Written after the person pages, which hand out the pages.
class CQVSourcePages {
public:
    struct Services {
        CQVSourceLinks* Links = nullptr;
        std::shared_ptr<CScriptPage> Page;
        // The writer whose encoding the pages take (UTF-8 when none).
        const CGroupFile* Encoding = nullptr;
        CTMGCitationLoader* Citations = nullptr;
        CTMGSentenceFormat* Formatter = nullptr;
        ITMGSV* SourceDispatcher = nullptr;
        CTMGSVSource* SourceHandler = nullptr;
        CTMGPlaceLoader* Places = nullptr;
        CQVCitationStack* CitationStack = nullptr;
        int16_t MemoMode = 0;
        // The source being formatted, for the build's formatting errors; 0 when done.
        std::function<void(int32_t)> SourceContext;
        // The exhibits listed with each source; none: sources have no exhibits.
        IExhibitEntries* Exhibits = nullptr;
    };

    CQVSourcePages(IBuildContext& build, Services services);
    ~CQVSourcePages();

    // Writes every source page; a stop request ends the build after the page in progress.
    void SourcePages_Make();

private:
    void SourcePage_Begin(int32_t page, int32_t pages);
    // The list entry of one source; "" when the source does not load.
    std::string SourceEntry(int32_t sourceID);
    void SourcePage_Write(const CStringBuilder& builder, const std::string& title, int32_t page,
                          int32_t pages);

    IBuildContext& m_build;
    Services m_services;
    // Made once per run of the source pages: the writer and the site's prev/next choice.
    std::unique_ptr<CGroupFile> m_file;
    bool m_prevNextLinks = false;
};
