#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

class CTMGNameLoader;
class CTMGSentenceFormat;
class CTMGSiteIndex;

// The rows of the sorted site index with the texts the person indexes show of each. A row's
// name record is loaded and formatted once, when the row is first asked for, however often the
// surname groups, the letter links and the name index pages look at it; only the rows from
// the oldest one still wanted on are kept.
class CQVNameIndexRows {
public:
    struct Row {
        int32_t PersonID = 0;
        // False for a row without a name or whose name record does not load.
        bool Loads = false;
        // The name and its surname part as page text, through the sentence formatter.
        std::string Name;
        std::string Surname;
        // The surname part as page text before the formatter.
        std::string RawSurname;
    };

    // The objects must outlive this one, which reads the site index from its first row on
    // when a row is first asked for; formatter may be null.
    CQVNameIndexRows(CTMGSiteIndex& siteIndex, CTMGNameLoader& names,
                     CTMGSentenceFormat* formatter);

    // The row at that place in the index order; null past the last row.
    const Row* At(std::size_t row);
    // The rows before that place are not asked for again.
    void Forget(std::size_t row);

private:
    bool ReadNext();
    std::string Formatted(const std::string& text) const;

    CTMGSiteIndex& m_siteIndex;
    CTMGNameLoader& m_names;
    CTMGSentenceFormat* m_formatter;
    std::deque<Row> m_kept;
    // The place of the first row kept.
    std::size_t m_first = 0;
    bool m_started = false;
    bool m_atEnd = false;
};
