/*
 * Keeps a table's record numbers sorted by a key expression, without the records the filter
 * rejects, and finds positions in that order by key or by record. Refresh brings the order up to
 * date by a full build, by merging in new records or by doing nothing; the lookups read what it
 * last laid out. Keys are held twice: by record number for sorting and for PositionOf, and in
 * index order for seeks. Number keys are stored as doubles, all others as text of one width padded
 * with spaces.
 */
#include "platform/xbase/TableIndex.h"

#include "platform/xbase/DbfTable.h"
#include "platform/xbase/XBaseError.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// m_key is compiled from the member m_definition, since the parameter has been moved from by then.
// This relies on m_definition being declared before m_key.
TableIndex::TableIndex(DbfTable& table, TagDefinition definition)
    : m_table(table), m_definition(std::move(definition)), m_key(table, m_definition.Expression) {
    if (!m_definition.Filter.empty()) {
        m_filter.emplace(table, m_definition.Filter);
        if (m_filter->ResultKind() != KeyExpression::Kind::Logical)
            XBaseError::Raise(XBaseError::Expression, "table " + table.Name() +
                                                          ": the filter of tag " +
                                                          m_definition.Name + " is not logical");
    }
    // The union of what key and filter read, each field once, so that RelevantEdits adds no field
    // twice.
    m_readFields = m_key.ReadFields();
    if (m_filter)
        for (int field : m_filter->ReadFields())
            if (std::find(m_readFields.begin(), m_readFields.end(), field) == m_readFields.end())
                m_readFields.push_back(field);
    m_numeric = m_key.ResultKind() == KeyExpression::Kind::Number;
    if (m_key.ResultKind() == KeyExpression::Kind::Logical) {
        // Logical keys are stored as the letters T and F, so false sorts before true.
        m_width = 1;
        m_fixedWidth = true;
    } else if (!m_numeric && m_key.Width() > 0) {
        // When Width gives 0 the lengths can differ between records, and Build has to measure
        // them.
        m_width = m_key.Width();
        m_fixedWidth = true;
    }
}

// Returns false for a record the filter rejects and then leaves both outputs alone. Otherwise it
// sets only one of them: number for a numeric key, text for the rest.
bool TableIndex::ComputeKey(uint32_t recno, std::string& text, double& number) const {
    if (m_filter && !m_filter->IsTrue(recno))
        return false;
    KeyExpression::Value value = m_key.Evaluate(recno);
    if (value.kind == KeyExpression::Kind::Number)
        number = value.number;
    else if (value.kind == KeyExpression::Kind::Logical)
        text.assign(1, value.logical ? 'T' : 'F');
    else
        text = std::move(value.text);
    return true;
}

// Reads the arrays kept by record number, so a record's key must be stored before it is sorted.
// Equal keys fall back to the record number, which gives each record a place of its own among
// them.
bool TableIndex::Less(uint32_t a, uint32_t b) const {
    if (m_numeric) {
        double ka = m_numbers[a - 1], kb = m_numbers[b - 1];
        if (ka != kb)
            return ka < kb;
    } else if (m_width > 0) {
        int r = std::memcmp(m_texts.data() + size_t{a - 1} * m_width,
                            m_texts.data() + size_t{b - 1} * m_width, m_width);
        if (r != 0)
            return r < 0;
    }
    return a < b;
}

void TableIndex::Build() {
    const uint32_t count = m_table.RecordCount();
    m_entries.clear();
    m_included.assign(count, false);
    std::vector<std::string> texts; // keys of varying width, laid out once the widest is known
    if (m_numeric)
        m_numbers.assign(count, 0);
    else if (m_fixedWidth)
        m_texts.assign(size_t{count} * m_width, ' ');
    else
        texts.resize(count);
    // A rebuild starts from the width reached before, so the width of varying keys can grow but
    // not shrink.
    uint32_t widest = m_width;
    std::string text;
    double number = 0;
    for (uint32_t recno = 1; recno <= count; ++recno) {
        if (!ComputeKey(recno, text, number))
            continue;
        m_included[recno - 1] = true;
        m_entries.push_back(recno);
        if (m_numeric) {
            m_numbers[recno - 1] = number;
        } else if (m_fixedWidth) {
            // A shorter key keeps the spaces already in its slot: "AB" in a width of 5 is stored
            // as "AB" and three spaces.
            if (m_width > 0)
                std::memcpy(m_texts.data() + size_t{recno - 1} * m_width, text.data(),
                            std::min<size_t>(text.size(), m_width));
            text.clear();
        } else {
            widest = std::max<uint32_t>(widest, static_cast<uint32_t>(text.size()));
            texts[recno - 1] = std::move(text);
            text.clear();
        }
    }
    // Keys of 3, 7 and 5 bytes give a width of 7, and the key of record 3 then starts at offset
    // 14.
    if (!m_numeric && !m_fixedWidth) {
        m_width = widest;
        m_texts.assign(size_t{count} * m_width, ' ');
        for (uint32_t recno = 1; recno <= count; ++recno) {
            const std::string& key = texts[recno - 1];
            if (!key.empty() && m_width > 0) // every key may be empty: width 0
                std::memcpy(m_texts.data() + size_t{recno - 1} * m_width, key.data(),
                            std::min<size_t>(key.size(), m_width));
        }
    }
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [this](uint32_t a, uint32_t b) { return Less(a, b); });
}

// Sorts only the new records and merges them into the existing order. This holds only while the
// keys of the older records are unchanged, which Refresh checks first.
void TableIndex::AddRecords(uint32_t first, uint32_t last) {
    m_included.resize(last, false);
    if (m_numeric)
        m_numbers.resize(last, 0);
    else
        m_texts.resize(size_t{last} * m_width, ' ');
    size_t oldSize = m_entries.size();
    std::string text;
    double number = 0;
    for (uint32_t recno = first; recno <= last; ++recno) {
        if (!ComputeKey(recno, text, number))
            continue;
        if (!m_numeric && !m_fixedWidth && text.size() > m_width) {
            // Build clears the entries and reads every record again, so the records already added
            // by this loop are not entered twice.
            Build(); // a longer key than any before: lay the keys out again
            return;
        }
        m_included[recno - 1] = true;
        m_entries.push_back(recno);
        if (m_numeric)
            m_numbers[recno - 1] = number;
        else if (!text.empty() && m_width > 0)
            std::memcpy(m_texts.data() + size_t{recno - 1} * m_width, text.data(),
                        std::min<size_t>(text.size(), m_width));
    }
    // Taken from the saved size only now, because push_back may have moved the entries and made an
    // earlier iterator invalid.
    auto middle = m_entries.begin() + static_cast<std::ptrdiff_t>(oldSize);
    auto less = [this](uint32_t a, uint32_t b) { return Less(a, b); };
    std::sort(middle, m_entries.end(), less);
    std::inplace_merge(m_entries.begin(), middle, m_entries.end(), less);
}

// Edits of fields that neither the key nor the filter reads leave the order as it was.
uint64_t TableIndex::RelevantEdits() const {
    uint64_t edits = 0;
    for (int field : m_readFields)
        edits += m_table.OldRecordEdits(field);
    return edits;
}

void TableIndex::Refresh() {
    const uint32_t count = m_table.RecordCount();
    // The first call, or an edit to a field the key or filter reads, can move any record, so
    // everything is sorted again. If only the count has grown, the new records are merged in.
    // Otherwise the order and m_generation stay as they are.
    if (!m_built || m_edits != RelevantEdits()) {
        Build();
        ++m_generation;
    } else if (count > m_builtCount) {
        AddRecords(m_builtCount + 1, count);
        ++m_generation;
    } else {
        return;
    }
    LayOutInOrder();
    m_built = true;
    m_builtCount = count;
    m_table.Seal();
    // Read after Seal, so that a change Seal makes to the counts is not taken for an edit by the
    // next Refresh.
    m_edits = RelevantEdits();
}

// A seek's binary search reads the keys in index order: one array, not a record number and
// then a key elsewhere for every step, which on large tables is a cache miss each.
void TableIndex::LayOutInOrder() {
    if (m_numeric) {
        m_numbersInOrder.resize(m_entries.size());
        for (std::size_t pos = 0; pos < m_entries.size(); ++pos)
            m_numbersInOrder[pos] = m_numbers[m_entries[pos] - 1];
        LayOutDirectLookup();
        return;
    }
    m_textsInOrder.resize(m_entries.size() * m_width);
    if (m_width == 0)
        return;
    for (std::size_t pos = 0; pos < m_entries.size(); ++pos)
        std::memcpy(m_textsInOrder.data() + pos * m_width,
                    m_texts.data() + size_t{m_entries[pos] - 1} * m_width, m_width);
}

// Person, family and record numbers are whole numbers close together, and the loaders seek
// them by the hundred thousand: such keys find their place in a table of first positions, one
// slot per number between the lowest and the highest, instead of by a binary search.
void TableIndex::LayOutDirectLookup() {
    // Cleared first, so that each early return leaves it empty, which LowerBound takes as the sign
    // to use a binary search.
    m_direct.clear();
    const std::size_t count = m_numbersInOrder.size();
    if (count < DirectLookupMinimum)
        return;
    // The keys are sorted, so the ends give the range. The test below limits the table's size:
    // 100,000 keys may span at most 401,024 numbers.
    const double low = m_numbersInOrder.front();
    const double high = m_numbersInOrder.back();
    // Also false for keys that are not numbers at all.
    if (!(low >= -DirectLookupLimit && high <= DirectLookupLimit) ||
        high - low + 1 > 4.0 * static_cast<double>(count) + 1024)
        return;
    for (double key : m_numbersInOrder)
        if (key != std::floor(key))
            return;
    m_directLow = low;
    // One slot more than the span: a key just above the highest lands at the end.
    m_direct.resize(static_cast<std::size_t>(high - low) + 2);
    // Each slot gets the position of the first key not below its number, and pos only moves
    // forward, so one pass is enough. Keys 10, 10, 12 make four slots, for 10 to 13, holding 0, 2,
    // 2 and 3.
    std::size_t pos = 0;
    for (std::size_t slot = 0; slot < m_direct.size(); ++slot) {
        const double key = low + static_cast<double>(slot);
        while (pos < count && m_numbersInOrder[pos] < key)
            ++pos;
        m_direct[slot] = static_cast<uint32_t>(pos);
    }
}

// The view points into the laid-out keys and is good only until the next Refresh that changes the
// order.
std::string_view TableIndex::TextKeyAt(std::size_t pos) const {
    return {m_textsInOrder.data() + pos * m_width, m_width};
}

std::size_t TableIndex::LowerBound(double key) const {
    if (!m_numeric)
        return 0;
    // Slots exist only for whole numbers; a key such as 10.5 goes to the binary search.
    if (!m_direct.empty() && key == std::floor(key)) {
        if (key <= m_directLow)
            return 0;
        // Compared as a double before the cast, since a huge key would not fit an integer. With
        // keys 10, 10, 12, a seek for 11 reads slot 1 and gets 2, while 20 is past the table and
        // gets 3, the end.
        const double slot = key - m_directLow;
        return slot < static_cast<double>(m_direct.size())
                   ? m_direct[static_cast<std::size_t>(slot)]
                   : m_numbersInOrder.size();
    }
    return static_cast<size_t>(
        std::lower_bound(m_numbersInOrder.begin(), m_numbersInOrder.end(), key) -
        m_numbersInOrder.begin());
}

// Compares only as many bytes as the caller gives, so "SM" finds the first key that starts with SM
// or sorts after it. A search text longer than the keys is cut to their width.
std::size_t TableIndex::LowerBound(std::string_view keyBytes) const {
    if (keyBytes.size() > m_width)
        keyBytes = keyBytes.substr(0, m_width);
    std::size_t first = 0;
    std::size_t count = m_entries.size();
    while (count > 0) {
        const std::size_t half = count / 2;
        // Entries before first are below the search text, and those from first + count on are not;
        // each step keeps this true while count shrinks to 0.
        if (TextKeyAt(first + half).substr(0, keyBytes.size()) < keyBytes) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}

// LowerBound also gives a position when the key is absent, so this check is what tells a hit from
// a miss.
bool TableIndex::Matches(std::size_t pos, double key) const {
    return pos < m_entries.size() && m_numeric && m_numbersInOrder[pos] == key;
}

// Compares by prefix as the text LowerBound does; an empty search text matches every entry.
bool TableIndex::Matches(std::size_t pos, std::string_view keyBytes) const {
    if (pos >= m_entries.size() || m_numeric)
        return false;
    if (keyBytes.size() > m_width)
        keyBytes = keyBytes.substr(0, m_width);
    return TextKeyAt(pos).substr(0, keyBytes.size()) == keyBytes;
}

std::size_t TableIndex::PositionOf(uint32_t recno) const {
    // The number of entries stands for "no position", here for record 0 and for records added
    // since the last Refresh.
    if (recno == 0 || recno > m_included.size())
        return m_entries.size();
    if (m_included[recno - 1]) {
        // Less also compares record numbers, so this finds the record itself and not just the
        // first one with the same key.
        auto it = std::lower_bound(m_entries.begin(), m_entries.end(), recno,
                                   [this](uint32_t a, uint32_t b) { return Less(a, b); });
        return static_cast<size_t>(it - m_entries.begin());
    }
    // Left out by the filter: where its key would go.
    KeyExpression::Value value = m_key.Evaluate(recno);
    if (m_numeric)
        return LowerBound(value.number);
    std::string key =
        value.kind == KeyExpression::Kind::Logical ? (value.logical ? "T" : "F") : value.text;
    // Brought to the stored width, so that LowerBound compares whole keys and not a prefix.
    key.resize(m_width, ' ');
    return LowerBound(key);
}
