/*
 * Keeps the places of a place index in a work table and turns them into numbered entries with page
 * numbers. The order of calls matters: Create, AddPlace for the rows, CreateIndex for the orders,
 * then NumberIndexEntries, and only after that the steps that go by entry number,
 * SpreadHasExhibits and AssignPages. All searches and passes share one cursor, so each of them
 * moves the position and most change the order that another may be using. Rows found by a search
 * are copied into the public members.
 */
#include "tmg/CTMGPlaceIndex.h"

#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"
#include "platform/xbase/DbfCursor.h"
#include "platform/xbase/DbfTable.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGPlaceReference.h"

namespace {

// Positions of the fields in the list that Create passes to CreateWork; the two have to change
// together.
constexpr int PlaceIdField = 0, IndexIdField = 1, HasExhField = 2, SelectedField = 3, PageField = 4,
              PlaceField = 5;
constexpr char PlaceEnd = '\x01';

} // namespace

CTMGPlaceIndex::CTMGPlaceIndex() = default;
CTMGPlaceIndex::~CTMGPlaceIndex() = default;

bool CTMGPlaceIndex::Create(CTMGDB& db, std::string_view name) {
    m_db = &db;
    m_name = name;
    // The cursor belongs to the old table, so it goes before that table is replaced.
    m_cursor.reset();
    m_table = db.Checked("creating place index table", [&] {
        return DbfTable::CreateWork(m_name, {{"PLACEID", 'N', 10, 0},
                                             {"INDEXID", 'N', 10, 0},
                                             {"HASEXH", 'N', 2, 0},
                                             {"SELECTED", 'N', 2, 0},
                                             {"PAGE", 'N', 10, 0},
                                             {"PLACE", 'M', 10, 0}});
    });
    m_cursor = std::make_unique<DbfCursor>(m_table);
    // The fields read whatever row this cursor stands on, so they have to be bound again for each
    // new cursor.
    m_placeId = DbfField(*m_cursor, PlaceIdField);
    m_indexId = DbfField(*m_cursor, IndexIdField);
    m_hasExh = DbfField(*m_cursor, HasExhField);
    m_selectedField = DbfField(*m_cursor, SelectedField);
    m_page = DbfField(*m_cursor, PageField);
    m_place = DbfField(*m_cursor, PlaceField);
    // Record 0 means that no row is loaded, and SetSelected then writes to none.
    m_loadedRecord = 0;
    m_selected = false;
    m_placesOffered = m_emptyOffered = m_entryCount = m_selectedCount = m_pageCount = 0;
    return true;
}

void CTMGPlaceIndex::RequireTable(const char* procedure) const {
    if (!m_table)
        throw QVError(-1, "The place index table has not been created",
                      std::string("CTMGPlaceIndex.") + procedure);
}

bool CTMGPlaceIndex::CreateIndex() {
    RequireTable("CreateIndex");
    m_db->Checked("creating place index table index", [&] {
        m_table->DefineTag({"ByIndexID", "IndexID", ""});
        m_table->DefineTag({"ByPlaceID", "PlaceID", ""});
        // Upper case puts texts that differ only in letter case next to each other, which
        // NumberIndexEntries relies on to merge them.
        m_table->DefineTag(
            {"ByPlace", "UPPER(LEFT(Place," + std::to_string(MaxPlaceLength) + "))", ""});
        for (const char* tag : {"ByIndexID", "ByPlaceID", "ByPlace"})
            m_table->Tag(tag);
    });
    return true;
}

void CTMGPlaceIndex::AddPlace(const CTMGPlaceLoader& placeLoader, bool hasExhibits, int32_t indexId,
                              bool selected, std::string_view placeText) {
    AddPlace(placeLoader.RecNo, hasExhibits, indexId, selected, placeText);
}

void CTMGPlaceIndex::AddPlace(int32_t placeId, bool hasExhibits, int32_t indexId, bool selected,
                              std::string_view placeText) {
    RequireTable("AddPlace");
    if (placeText.empty()) {
        // An empty text still counts as offered, besides its own count, so the rows added are the
        // difference of the two.
        ++m_placesOffered;
        ++m_emptyOffered;
        return;
    }
    // The limit is in characters, not bytes: 240 accented letters pass although they take more
    // bytes. The check comes before AppendBlank, so a refused text leaves no blank row behind.
    const size_t length = Utf8::Length(placeText);
    if (length > static_cast<size_t>(MaxPlaceLength)) {
        std::string shown(placeText);
        // The end mark is a control character, so the message shows a bar in its place.
        for (char& c : shown)
            if (c == PlaceEnd)
                c = '|';
        throw QVError(-1,
                      "Place length (" + std::to_string(length) + ") exceeds limit (" +
                          std::to_string(MaxPlaceLength) + ") in: " + shown,
                      "CTMGPlaceIndex.AddPlace");
    }
    uint32_t row = m_table->AppendBlank();
    m_table->SetNumber(row, PlaceIdField, placeId);
    m_table->SetNumber(row, IndexIdField, indexId);
    m_table->SetNumber(row, HasExhField, hasExhibits ? 1 : 0);
    m_table->SetNumber(row, SelectedField, selected ? 1 : 0);
    m_table->SetNumber(row, PageField, 0);
    m_table->SetText(row, PlaceField, std::string(placeText) + PlaceEnd);
    ++m_placesOffered;
}

void CTMGPlaceIndex::SelectOrder(std::string_view tagName) {
    RequireTable("SelectOrder");
    m_db->SelectTagByHandle(*m_cursor, tagName);
}

void CTMGPlaceIndex::LoadRow() {
    // The record number is kept because the cursor may move on, as in NextMatch, while SetSelected
    // still has to mark the row that was loaded.
    m_loadedRecord = m_cursor->Current();
    IndexID = static_cast<int32_t>(m_indexId.Long());
    PlaceID = static_cast<int32_t>(m_placeId.Long());
    Page = static_cast<int32_t>(m_page.Long());
    HasExhibits = m_hasExh.Long() != 0;
    Place = CStrings::Trim(m_place.Memo());
    m_selected = m_selectedField.Long() > 0;
}

bool CTMGPlaceIndex::FindPlaceID(int32_t placeId) {
    SelectOrder("ByPlaceID");
    // On a miss the public members keep the row loaded before.
    if (m_cursor->Seek(static_cast<double>(placeId)) != DbfCursor::Found)
        return false;
    LoadRow();
    return true;
}

bool CTMGPlaceIndex::FindSelectedPlace(std::string_view placeText) {
    SelectOrder("ByPlace");
    // The order holds upper-case text, so placeText has to be in upper case already. Rows that
    // match but are not selected are skipped.
    for (auto r = m_cursor->Seek(placeText); r == DbfCursor::Found;
         r = m_cursor->SeekNext(placeText))
        if (m_selectedField.Long() > 0) {
            LoadRow();
            return true;
        }
    return false;
}

bool CTMGPlaceIndex::SeekIndexID(int32_t indexId) {
    SelectOrder("ByIndexID");
    m_seekIndexId = indexId;
    m_seekFound = m_cursor->Seek(static_cast<double>(indexId)) == DbfCursor::Found;
    return m_seekFound;
}

// Loads the match the cursor stands on and then moves ahead to the next one. For an entry of three
// rows it returns true three times, then false. Between SeekIndexID and the last NextMatch no
// other search or change of order may run, because the cursor would lose its place.
bool CTMGPlaceIndex::NextMatch() {
    if (!m_seekFound)
        return false;
    LoadRow();
    m_seekFound = m_cursor->SeekNext(static_cast<double>(m_seekIndexId)) == DbfCursor::Found;
    return true;
}

// Several rows can share an entry; AddUnique keeps a place ID from being listed twice.
CSetLong CTMGPlaceIndex::GetSelectedPlaceIDs(int32_t indexId) {
    CSetLong ids;
    SelectOrder("ByIndexID");
    const double key = indexId;
    for (auto r = m_cursor->Seek(key); r == DbfCursor::Found; r = m_cursor->SeekNext(key))
        if (m_selectedField.Long() != 0)
            ids.AddUnique(static_cast<int32_t>(m_placeId.Long()));
    return ids;
}

int32_t CTMGPlaceIndex::GetSelectedPlaceID(int32_t indexId) {
    SelectOrder("ByIndexID");
    const double key = indexId;
    for (auto r = m_cursor->Seek(key); r == DbfCursor::Found; r = m_cursor->SeekNext(key))
        if (m_selectedField.Long() > 0)
            return static_cast<int32_t>(m_placeId.Long());
    // No selected row has this entry number.
    return -1;
}

void CTMGPlaceIndex::NumberIndexEntries() {
    SelectOrder("ByPlace");
    const CaseMap& cases = CaseMap::Instance();
    int32_t entries = 0;
    // A trimmed text is never a single blank, so the first row always opens entry 1. The texts
    // "Paris", "PARIS" and "Rome" get 1, 1 and 2.
    std::string previous = " ";
    for (bool ok = m_cursor->Top(); ok; ok = m_cursor->Skip()) {
        std::string text(CStrings::Trim(m_place.Memo()));
        if (!cases.EqualsIgnoreCase(text, previous)) {
            ++entries;
            previous = std::move(text);
        }
        // The walk goes by the text, so writing the entry number does not move the row within the
        // order being walked.
        m_table->SetNumber(m_cursor->RecNo(), IndexIdField, entries);
    }
    m_entryCount = entries;
}

// Works in the order already selected and needs the rows of an entry next to each other there.
// NumberIndexEntries leaves such an order behind, and "ByIndexID" is another. Selected rows with
// the flags 0, 0, 1 all end up with 1; rows that are not selected keep their own flag.
void CTMGPlaceIndex::SpreadHasExhibits() {
    RequireTable("SpreadHasExhibits");
    bool inEntry = false;
    int64_t entry = 0, value = 0;
    for (bool ok = m_cursor->Top(); ok; ok = m_cursor->Skip()) {
        if (m_selectedField.Long() == 0)
            continue;
        if (!inEntry || m_indexId.Long() != entry) {
            inEntry = true;
            entry = m_indexId.Long();
            value = m_hasExh.Long();
            const uint32_t here = m_cursor->RecNo();
            // Read ahead to the entry's first selected row that has exhibits.
            for (bool more = value == 0 && m_cursor->Skip(); more; more = m_cursor->Skip()) {
                if (m_selectedField.Long() == 0)
                    continue;
                if (m_indexId.Long() != entry)
                    break;
                if (m_hasExh.Long() != 0) {
                    value = m_hasExh.Long();
                    break;
                }
            }
            // The read-ahead moved the shared cursor, so it goes back to the entry's first
            // selected row, and the outer loop then writes the value to that row and to the others
            // in turn.
            m_cursor->Go(here);
        }
        m_table->SetNumber(m_cursor->RecNo(), HasExhField, static_cast<double>(value));
    }
}

void CTMGPlaceIndex::AssignPages(CTMGPlaceReference& placeRefs) {
    SelectOrder("ByIndexID");
    if (!placeRefs.CreateIndex())
        return;
    // Starting with a full page makes the first reference open page 1.
    int32_t count = m_pageSize;
    int32_t pages = 0;
    int32_t previous = 0;
    bool found = false;
    placeRefs.MoveFirst(found);
    for (placeRefs.MoveNext(true, found); found; placeRefs.MoveNext(true, found)) {
        const int32_t entry = placeRefs.IndexID;
        // With 600 references to a page and a margin of 200, a new entry stays on a page holding
        // 399 but moves to the next at 400, since 400 + 200 reaches 600. Only the start of an
        // entry is tested, so a long entry runs on until its page is full: 1500 references from a
        // fresh page take 600, 600 and 300.
        if (entry != previous && count + m_pageBreakMargin >= m_pageSize)
            count = m_pageSize;
        if (count == m_pageSize) {
            ++pages;
            count = 0;
        }
        ++count;
        // Only the first reference of an entry sets the page, so all its rows get the page where
        // it starts. This expects the references to arrive grouped by entry, with numbers from 1,
        // as 0 stands for no entry yet.
        if (entry != previous) {
            previous = entry;
            const double key = entry;
            for (auto r = m_cursor->Seek(key); r == DbfCursor::Found; r = m_cursor->SeekNext(key))
                m_table->SetNumber(m_cursor->RecNo(), PageField, pages);
        }
    }
    m_pageCount = pages;
}

void CTMGPlaceIndex::SetPageBreakMargin(int32_t margin) {
    // The default is put in before the limits apply, so with a page size of 10 a margin of 0
    // becomes 20 and then 9. The limit uses the page size of this moment, so SetPageSize should
    // come first.
    if (margin == 0)
        margin = 20;
    if (margin > m_pageSize - 1)
        margin = m_pageSize - 1;
    m_pageBreakMargin = margin < 0 ? 0 : margin;
}

void CTMGPlaceIndex::SetSelected(bool selected) {
    // Setting the same value again must not change the count a second time.
    if (selected == m_selected)
        return;
    m_selected = selected;
    if (m_loadedRecord > 0)
        m_table->SetNumber(m_loadedRecord, SelectedField, selected ? 1 : 0);
    m_selectedCount += selected ? 1 : -1;
}
