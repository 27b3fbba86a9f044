#pragma once

#include "foundation/CSetLong.h"
#include "platform/xbase/DbfField.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CTMGDB;
class CTMGPlaceLoader;
class CTMGPlaceReference;
class DbfCursor;
class DbfTable;

// The work table of the place index: one row per TMG place with its index text (followed by
// the character of code 1, kept in Windows-1252), the index entry it is merged into, its flags
// and the page its entry starts on. Orders: "ByIndexID", "ByPlaceID" and "ByPlace" (the first
// 240 characters of the text in upper case). It lives in memory and ends with the object.
class CTMGPlaceIndex {
public:
    static constexpr int32_t MaxPlaceLength = 240;

    CTMGPlaceIndex();
    ~CTMGPlaceIndex();
    CTMGPlaceIndex(const CTMGPlaceIndex&) = delete;
    CTMGPlaceIndex& operator=(const CTMGPlaceIndex&) = delete;

    // The row last loaded.
    int32_t IndexID = 0;
    int32_t PlaceID = 0;
    int32_t Page = 0;
    bool HasExhibits = false;
    std::string Place; // trimmed; the code-1 character stays
    // Kept for the place index builder.
    int32_t SelectedSubFields = 0;
    bool ShowPlaceExhibits = false;

    bool Create(CTMGDB& db, std::string_view name);
    // Builds the three orders; selects none.
    bool CreateIndex();
    // Adds a row for the place loader's current place. An empty text adds nothing; a text
    // over 240 characters raises error -1.
    void AddPlace(const CTMGPlaceLoader& placeLoader, bool hasExhibits, int32_t indexId,
                  bool selected, std::string_view placeText);
    // The same for the place with TMG record number placeId.
    void AddPlace(int32_t placeId, bool hasExhibits, int32_t indexId, bool selected,
                  std::string_view placeText);

    void SelectOrder(std::string_view tagName);
    bool FindPlaceID(int32_t placeId);
    // The first selected row whose upper-case text begins with placeText.
    bool FindSelectedPlace(std::string_view placeText);
    bool SeekIndexID(int32_t indexId);
    bool NextMatch();
    CSetLong GetSelectedPlaceIDs(int32_t indexId);
    int32_t GetSelectedPlaceID(int32_t indexId);

    // Numbers the entries 1, 2, ... in text order; texts equal but for letter case share one.
    void NumberIndexEntries();
    // Gives every selected row of an entry the exhibit flag of the entry's first selected row
    // that has one.
    void SpreadHasExhibits();
    // Numbers the pages from the references (see PageSize and PageBreakMargin).
    void AssignPages(CTMGPlaceReference& placeRefs);
    void PageCount(int32_t& count) const { count = m_pageCount; }

    // References per page (600 unless set).
    int32_t PageSize() const { return m_pageSize; }
    void SetPageSize(int32_t size) { m_pageSize = size; }
    // An entry starts on a new page when only this many reference slots or fewer are left
    // (200 unless set). 0 stores 20; the value is kept below PageSize and not negative.
    int32_t PageBreakMargin() const { return m_pageBreakMargin; }
    void SetPageBreakMargin(int32_t margin);

    // The selected flag of the row last loaded; setting it marks that row.
    bool Selected() const { return m_selected; }
    void SetSelected(bool selected);

    int32_t PlacesOffered() const { return m_placesOffered; }
    int32_t EmptyPlacesOffered() const { return m_emptyOffered; }
    int32_t EntryCount() const { return m_entryCount; }
    int32_t SelectedCount() const { return m_selectedCount; }

private:
    void RequireTable(const char* procedure) const;
    void LoadRow();

    CTMGDB* m_db = nullptr;
    std::string m_name;
    std::shared_ptr<DbfTable> m_table;
    std::unique_ptr<DbfCursor> m_cursor;
    DbfField m_placeId, m_indexId, m_hasExh, m_selectedField, m_page, m_place;
    uint32_t m_loadedRecord = 0;
    bool m_selected = false;
    int32_t m_seekIndexId = 0;
    bool m_seekFound = false;
    int32_t m_placesOffered = 0;
    int32_t m_emptyOffered = 0;
    int32_t m_entryCount = 0;
    int32_t m_selectedCount = 0;
    int32_t m_pageSize = 600;
    int32_t m_pageBreakMargin = 200;
    int32_t m_pageCount = 0;
};
