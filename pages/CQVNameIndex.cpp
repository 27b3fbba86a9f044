/*
 * Builds the key that files a name in the site index and appends one or two rows per name under
 * such keys. The row method formats the loader's current name once for display and, if its sort
 * parts differ, once more for sorting, and both texts go through the same key method.
 */
#include "pages/CQVNameIndex.h"

#include "foundation/CaseMap.h"
#include "foundation/collation/CTranslateAscii.h"
#include "foundation/collation/CollationText.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGSiteIndex.h"

#include <algorithm>

CQVNameIndex::CQVNameIndex(const CTranslateAscii& collation, bool ignoreSortNames)
    : m_collation(collation), m_ignoreSortNames(ignoreSortNames) {}

std::u16string CQVNameIndex::GetNameSortKey(std::string_view name, std::string_view prefix,
                                            std::string_view suffix) const {
    // The end mark after the name; a name of 50 units or more loses it to the cut.
    std::u16string head = CollationText::Upper(CollationText::ToUtf16(name)) + u'\x01';
    // The cut comes before the comma is put in front, so a name without a comma is keyed from up
    // to 52 units: the two added ones and 50 of its own.
    head.resize(std::min(head.size(), HeadUnits));
    if (name.find(',') == std::string_view::npos)
        head.insert(0, u", ");
    std::u16string primary = m_collation.SortKey(head);
    primary.resize(std::min(primary.size(), PrimaryUnits));
    std::u16string secondary = m_collation.SecondaryKey(head);
    secondary.resize(std::min(secondary.size(), SecondaryUnits));
    return CollationText::ToUtf16(prefix) + primary + secondary + CollationText::ToUtf16(suffix);
}

void CQVNameIndex::NameIndex_AddName(CTMGSiteIndex& siteIndex, int32_t personID,
                                     CTMGNameLoader& names, std::string_view prefix,
                                     std::string_view suffix) const {
    const int32_t recNo = names.RecNo;
    siteIndex.Append(DisplayRow, personID, recNo,
                     GetNameSortKey(names.FormatName(DisplayRow), prefix, suffix));
    if (m_ignoreSortNames)
        return;
    // A name filed under other sort parts is listed under them as well.
    if (CaseMap::Instance().EqualsIgnoreCase(names.Surname() + names.GivenName(),
                                             names.SortSurname() + names.SortGiven()))
        return;
    // Both rows carry the same record number; the index type later picks the template the name is
    // formatted with.
    siteIndex.Append(SortRow, personID, recNo,
                     GetNameSortKey(names.FormatName(SortRow), prefix, suffix));
}
