#pragma once

#include "pages/PageWriterContext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGroupFile;
class CQVCitationStack;
class CQVNameLifespan;
class CQVPlaceIndexData;
class CQVPlaceMapLinks;
class CScriptPage;
class CStringBuilder;
class CSubFieldCompare;
class CTMGSentenceFormat;

// The place index pages: the numbered pages "pd1", "pd2", ... on which every place the site's
// people refer to stands under its larger units with the people connected with it, and the
// master place index that lists every entry with a link into the numbered pages (by places, or
// by the names the levels are made of). Entries are nested "div" elements, one per level; an
// entry shares the levels it has in common with the entry before it on the page. The page
// breaks fall where the index data put them.
class CQVPlaceIndexPages {
public:
    // The pages read the page object, encoding, footnotes, names with lifespans and sentence
    // formatter of the build's page context.
    CQVPlaceIndexPages(CQVPlaceIndexData& data, PageWriterContext page);
    ~CQVPlaceIndexPages();

    // The numbered pages.
    void PlaceIndex_MakePages();
    // The master place index in the item's format; refused with a log error when its file name
    // is missing or would leave the output folder.
    void PlaceIndex_MakeMaster();

    // The map links of a place set from the item's settings (index or information pages).
    static std::unique_ptr<CQVPlaceMapLinks> MakeMapLinks(CQVPlaceIndexData& data, bool framed);
    // Project text as page text: escaped, printer codes made markup.
    static std::string PageText(CTMGSentenceFormat* formatter, const std::string& text);

private:
    struct Levels;

    int32_t WriteLevels(CStringBuilder& out, Levels& levels, int32_t depth, const std::string& text,
                        int32_t indexId, int32_t page, bool anchor);
    static int32_t CloseLevels(CStringBuilder& out, int32_t count, int32_t depth);
    std::string InfoLink(int32_t indexId, bool master) const;
    std::string EntryMapLinks(CQVPlaceMapLinks& links, int32_t indexId);
    void WritePage(CStringBuilder& out, int32_t pageNo, int32_t pageCount);
    void MasterByPlaces(CStringBuilder& out);
    void MasterByNames(CStringBuilder& out);
    std::string Format(const std::string& text) const;

    CQVPlaceIndexData& m_data;
    PageWriterContext m_page;
    std::unique_ptr<CGroupFile> m_file;
};
