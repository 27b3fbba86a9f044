/*
 * Reads the sorted site index from front to back, on demand, into a window of rows whose names are
 * formatted once. At reads on until the wanted row is in the window, and Forget drops rows from
 * its front.
 */
#include "pages/CQVNameIndexRows.h"

#include "foundation/CStrings.h"
#include "narrative/CTMGSentenceFormat.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGSiteIndex.h"

#include <stdexcept>

CQVNameIndexRows::CQVNameIndexRows(CTMGSiteIndex& siteIndex, CTMGNameLoader& names,
                                   CTMGSentenceFormat* formatter)
    : m_siteIndex(siteIndex), m_names(names), m_formatter(formatter) {}

const CQVNameIndexRows::Row* CQVNameIndexRows::At(std::size_t row) {
    if (row < m_first)
        throw std::logic_error("CQVNameIndexRows: a forgotten row was asked for");
    // With m_first at 10 and three rows kept, asking for row 14 reads two more.
    while (row - m_first >= m_kept.size())
        if (!ReadNext())
            return nullptr;
    return &m_kept[row - m_first];
}

void CQVNameIndexRows::Forget(std::size_t row) {
    // Stops at an empty window, so m_first never runs ahead of the rows actually read.
    while (m_first < row && !m_kept.empty()) {
        m_kept.pop_front();
        ++m_first;
    }
}

bool CQVNameIndexRows::ReadNext() {
    if (m_atEnd)
        return false;
    bool found = false;
    if (!m_started) {
        m_started = true;
        m_siteIndex.MoveFirst(found);
    }
    m_siteIndex.MoveNext(found);
    if (!found) {
        m_atEnd = true;
        return false;
    }
    // Added before the name is loaded, so a row that fails still holds its place and later
    // positions match the index.
    Row& row = m_kept.emplace_back();
    row.PersonID = m_siteIndex.PersonID;
    if (m_siteIndex.IndexType < 0 || !m_names.LoadNameByRecNo(m_siteIndex.RecNo))
        return true;
    row.Loads = true;
    // The project's text is page text, never markup.
    const CStrings strings;
    row.Name = Formatted(strings.HTMLText(m_names.FormatName(m_siteIndex.IndexType)));
    row.RawSurname = strings.HTMLText(m_names.FormattedSurnamePart());
    row.Surname = Formatted(row.RawSurname);
    return true;
}

std::string CQVNameIndexRows::Formatted(const std::string& text) const {
    return m_formatter ? m_formatter->FormatText(text) : text;
}
