#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

class CQVNameIndexRows;
class CTranslateAscii;

// The forms of one surname group: the surnames that follow each other in the site index and
// collate alike under the site's sort table (Smith, SMITH, smith). The name index writes one
// heading per group and the surname index one line.
class CQVSurnameIndex {
public:
    // The lists show this many forms; later forms still belong to the group.
    static constexpr std::size_t MaxVariants = 32;

    // The objects must outlive this one.
    CQVSurnameIndex(CQVNameIndexRows& rows, const CTranslateAscii& table);

    void Clear();
    void AddVariant(const std::string& form);
    // True when form is NOT yet one of the group's forms (a new group may start here).
    bool HasVariant(const std::string& form) const;
    // The shown forms joined by ", ", an empty form shown as emptyText.
    std::string GetCommaList(const std::string& emptyText) const;
    // The shown forms joined by "/", each blank inside a form a no-break space.
    std::string GetSlashList() const;

    // Fills the group that begins at row start, looking ahead only as far as the group goes.
    // Forms are the rows' surname parts through the sentence formatter.
    void Collect(std::size_t start);
    // Counts form as seen without showing it: a spelling of the group that the caller met in
    // another shape.
    void Remember(const std::string& form) { m_lookup.insert(form); }

private:
    CQVNameIndexRows& m_rows;
    const CTranslateAscii& m_table;
    std::vector<std::string> m_variants;
    std::unordered_set<std::string> m_lookup;
    bool m_cleared = false;
};
