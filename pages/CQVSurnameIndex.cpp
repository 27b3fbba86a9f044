#include "pages/CQVSurnameIndex.h"

#include "foundation/CStrings.h"
#include "foundation/collation/CTranslateAscii.h"
#include "foundation/collation/CollationText.h"
#include "narrative/CTMGSentenceFormat.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGSiteIndex.h"

namespace {
constexpr std::string_view NoBreakSpace = "\xC2\xA0";
} // namespace

CQVSurnameIndex::CQVSurnameIndex(CTMGSiteIndex& siteIndex, CTMGNameLoader& names,
                                 const CTranslateAscii& table)
    : m_siteIndex(siteIndex), m_names(names), m_table(table) {}

void CQVSurnameIndex::Clear() {
    m_variants.clear();
    m_lookup.clear();
    m_cleared = true;
}

void CQVSurnameIndex::AddVariant(const std::string& form) {
    if (m_variants.size() < MaxVariants)
        m_variants.push_back(form);
    m_lookup.insert(form);
}

bool CQVSurnameIndex::HasVariant(const std::string& form) const {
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

bool CQVSurnameIndex::RowForm(CTMGSentenceFormat* formatter, std::string& form) {
    if (m_siteIndex.IndexType < 0 || !m_names.LoadNameByRecNo(m_siteIndex.RecNo))
        return false;
    // As CTMGSiteIndex::GetName, without loading the record a second time.
    m_names.FormatName(m_siteIndex.IndexType);
    // The project's text is page text, never markup.
    form = CStrings().HTMLText(m_names.FormattedSurnamePart());
    if (formatter)
        form = formatter->FormatText(form);
    return true;
}

void CQVSurnameIndex::Collect(CTMGSentenceFormat* formatter) {
    Clear();
    int32_t start = 0;
    m_siteIndex.CurrentRecord(start);
    std::u16string previous;
    bool first = true;
    for (bool found = true; found; m_siteIndex.MoveNext(found)) {
        std::string form;
        if (!RowForm(formatter, form))
            continue;
        std::u16string units = CollationText::ToUtf16(form);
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
    m_siteIndex.GoRecord(start);
    m_names.LoadNameByRecNo(m_siteIndex.RecNo);
}
