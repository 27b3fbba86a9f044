#pragma once

#include "platform/xbase/KeyExpression.h"
#include "platform/xbase/TagDefinition.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DbfTable;

// One tag of a table, held in memory: the records that pass the tag's filter, sorted by key and,
// for equal keys, by record number. Numeric keys compare as numbers; character keys as the
// table's code-page bytes, unsigned, padded with blanks to the tag's key width.
class TableIndex {
public:
    // Compiles the key and filter; throws XBaseError (Expression) naming the table and tag.
    TableIndex(DbfTable& table, TagDefinition definition);

    const TagDefinition& Definition() const { return m_definition; }
    bool IsNumeric() const { return m_numeric; }
    uint32_t KeyWidth() const { return m_width; }

    // Brings the index up to date with its table (built on first use; a work table's appended
    // records are merged in, any other change rebuilds it).
    void Refresh();
    // Changes whenever the order changes, so that cursors can find their place again.
    uint64_t Generation() const { return m_generation; }

    std::size_t Count() const { return m_entries.size(); }
    uint32_t RecNoAt(std::size_t pos) const { return m_entries[pos]; }

    // First position whose key is not below the search key; a character key shorter than the
    // tag's keys is compared with their beginnings (partial key).
    std::size_t LowerBound(double key) const;
    std::size_t LowerBound(std::string_view keyBytes) const;
    bool Matches(std::size_t pos, double key) const;
    bool Matches(std::size_t pos, std::string_view keyBytes) const;
    // The position of recno, or of the first entry after where it would be when the filter
    // leaves it out.
    std::size_t PositionOf(uint32_t recno) const;
    bool Holds(uint32_t recno) const { return recno <= m_included.size() && m_included[recno - 1]; }

private:
    void Build();
    void AddRecords(uint32_t first, uint32_t last);
    void LayOutInOrder();
    void LayOutDirectLookup();
    std::string_view TextKeyAt(std::size_t pos) const;
    bool ComputeKey(uint32_t recno, std::string& text, double& number) const;
    bool Less(uint32_t a, uint32_t b) const;
    uint64_t RelevantEdits() const;

    DbfTable& m_table;
    TagDefinition m_definition;
    KeyExpression m_key;
    std::optional<KeyExpression> m_filter;
    std::vector<int> m_readFields; // of the key and the filter; -1 the deleted flag
    bool m_numeric = false;
    uint32_t m_width = 0;
    bool m_fixedWidth = false;
    std::vector<double> m_numbers;
    std::vector<char> m_texts;
    std::vector<bool> m_included;
    std::vector<uint32_t> m_entries;
    // The keys again, in the order of m_entries, for seeks.
    std::vector<double> m_numbersInOrder;
    std::vector<char> m_textsInOrder;
    // For whole-number keys close together: slot k holds the first position whose key is not
    // below m_directLow + k; empty when the keys do not suit.
    static constexpr std::size_t DirectLookupMinimum = 64;
    static constexpr double DirectLookupLimit = 1e9;
    std::vector<uint32_t> m_direct;
    double m_directLow = 0;
    bool m_built = false;
    uint32_t m_builtCount = 0;
    uint64_t m_edits = 0;
    uint64_t m_generation = 0;
};
