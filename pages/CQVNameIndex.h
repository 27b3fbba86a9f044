#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CTMGNameLoader;
class CTMGSiteIndex;
class CTranslateAscii;

// The entries of the site's name indexes: the sort key of a name and the index rows of one
// name (its displayed form, and its sort form when that files it elsewhere).
//
// A key is the caller's prefix, at most 50 units of the name's primary key, at most 32 units of
// its secondary key and the caller's suffix, in 16-bit units. The name is upper-cased and ended
// by the character of code 1 before keying, so that a name sorts before every longer name that
// begins with it; a name without a comma is keyed as if its part before the comma were empty.
class CQVNameIndex {
public:
    static constexpr std::size_t HeadUnits = 50;
    static constexpr std::size_t PrimaryUnits = 50;
    static constexpr std::size_t SecondaryUnits = 32;
    // Index types of the rows: the name style's surname-first display and sort templates.
    static constexpr int16_t DisplayRow = 2;
    static constexpr int16_t SortRow = 1;

    // collation must outlive the object; with ignoreSortNames ("Names.Ignore SortSurname and
    // SortGiven") every name gets its display row only.
    CQVNameIndex(const CTranslateAscii& collation, bool ignoreSortNames);

    // The key of the name text (surname first, as the index shows it).
    std::u16string GetNameSortKey(std::string_view name, std::string_view prefix,
                                  std::string_view suffix) const;
    // Appends the rows of the name on which names stands, for the person, to siteIndex (which
    // must have been created).
    void NameIndex_AddName(CTMGSiteIndex& siteIndex, int32_t personID, CTMGNameLoader& names,
                           std::string_view prefix, std::string_view suffix) const;

private:
    const CTranslateAscii& m_collation;
    bool m_ignoreSortNames;
};
