#pragma once

#include "narrative/CTMGFlagFilter.h"
#include "narrative/ITagGroupServices.h"
#include "platform/xbase/DbfField.h"

#include <string>
#include <string_view>

class CTMGDB;
class CTMGPersonLoader;

// The flag test of a user item: its children "flag-label", "flag-include" ("1" Include,
// "2" accept everybody, anything else Exclude) and "flag-values", applied to the current
// person of a person loader. Tag groups use it as their person-flag test.
class CQVFlagFilterFromXML : public ITagGroupFlagFilter {
public:
    explicit CQVFlagFilterFromXML(CTMGDB& db) : m_db(&db) {}

    // Reads the item's filter; false when the item names no flag (then nothing else may be
    // used). A label that is neither a flag label nor a person-table field raises -210.
    bool GetFlagFilter(XmlNode item, CTMGPersonLoader& persons) override;
    // Tests the flag of the loader's current person (its stored text at full width).
    bool TestCurrentPerson() override;
    bool TestValue(std::string_view value);
    // The value of the last test.
    const std::string& FlagValue() const { return m_flagValue; }
    // The tested field, "" when the item accepts everybody.
    std::string FlagField() const { return m_acceptAll ? std::string() : m_filter.FlagField(); }

private:
    std::string CurrentFlagText() const;

    CTMGDB* m_db;
    CTMGPersonLoader* m_persons = nullptr;
    CTMGFlagFilter m_filter;
    DbfField m_field;
    int m_flagIndex = -1; // the field's position among the loader's flags, -1 when none
    std::string m_flagValue;
    bool m_acceptAll = false;
};
