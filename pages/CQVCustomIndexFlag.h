#pragma once

#include "narrative/CTMGFlagFilter.h"
#include "platform/xbase/DbfField.h"
#include "platform/xml/XmlNode.h"

#include <string>
#include <string_view>

class CTMGDB;
class CTMGPersonLoader;

// The flag test of a "Custom Index" item: its "flag-label" (a flag label of the project, or
// else a field name of the person table), "flag-include" ("1": the listed values pass; anything
// else: they are left out) and "flag-values".
class CQVCustomIndexFlag {
public:
    // persons is the loader whose people are tested; it must outlive the object.
    CQVCustomIndexFlag(CTMGDB& db, XmlNode item, const CTMGPersonLoader& persons);

    // False when the label names neither a flag nor a field of the person table: then nobody
    // passes, and the label is never read as a field.
    bool Valid() const { return m_valid; }
    const std::string& Label() const { return m_label; }
    // The person-table field tested ("" when not valid).
    const std::string& Field() const { return m_field; }
    // The test of a flag value as stored (its first character counts; "" tests code 0).
    bool TestValue(std::string_view value) const { return m_valid && m_filter.Test(value); }
    // The test of the person on whom the loader stands.
    bool TestCurrentPerson() const;

private:
    const CTMGPersonLoader& m_persons;
    std::string m_label;
    std::string m_field;
    bool m_valid = false;
    int m_flagIndex = -1; // the field among the loader's flags, -1 when it is another field
    DbfField m_fieldHandle;
    CTMGFlagFilter m_filter;
};
