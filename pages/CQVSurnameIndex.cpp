/*
 * Gathers the spellings of one surname group by walking the name index rows from a given row, and
 * joins them into display lists. Collect empties the state, takes each new spelling that collates
 * like the last one taken, and stops at the first that differs. The vector keeps the order for the
 * lists, while the set answers whether a spelling was met, so the two may differ in size.
 */
#include "pages/CQVSurnameIndex.h"

#include "foundation/collation/CTranslateAscii.h"
#include "foundation/collation/CollationText.h"
#include "pages/CQVNameIndexRows.h"

namespace {
constexpr std::string_view NoBreakSpace = "\xC2\xA0";
} // namespace

CQVSurnameIndex::CQVSurnameIndex(CQVNameIndexRows& rows, const CTranslateAscii& table)
    : m_rows(rows), m_table(table) {}

void CQVSurnameIndex::Clear() {
    m_variants.clear();
    m_lookup.clear();
    m_cleared = true;
}

void CQVSurnameIndex::AddVariant(const std::string& form) {
    // Past the limit a form still enters the lookup, so it goes on counting as met.
    if (m_variants.size() < MaxVariants)
        m_variants.push_back(form);
    m_lookup.insert(form);
}

bool CQVSurnameIndex::HasVariant(const std::string& form) const {
    // Before the first Clear every form counts as new.
    return !m_cleared || !m_lookup.contains(form);
}

std::string CQVSurnameIndex::GetCommaList(const std::string& emptyText) const {
    std::string list;
    for (const std::string& form : m_variants) {
        if (&form != &m_variants.front())
            list += ", ";
        list += form.empty() ? emptyText : form;
    }
    return list;
}

std::string CQVSurnameIndex::GetSlashList() const {
    std::string list;
    for (const std::string& form : m_variants) {
        if (&form != &m_variants.front())
            list += '/';
        for (char c : form) {
            if (c == ' ')
                list += NoBreakSpace;
            else
                list += c;
        }
    }
    return list;
}

void CQVSurnameIndex::Collect(std::size_t start) {
    Clear();
    std::u16string previous;
    bool first = true;
    for (std::size_t row = start; const CQVNameIndexRows::Row* next = m_rows.At(row); ++row) {
        if (!next->Loads)
            continue;
        const std::string& form = next->Surname;
        std::u16string units = CollationText::ToUtf16(form);
        // The first loading row is compared with itself and so is accepted.
        if (first) {
            previous = units;
            first = false;
        }
        if (!HasVariant(form))
            continue;
        if (m_table.Compare(previous, units, true) != 0)
            break;
        previous = std::move(units);
        AddVariant(form);
    }
}
