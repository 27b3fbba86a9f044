#include "pages/CQVCustomIndexFlag.h"

#include "narrative/FlagLabels.h"
#include "sitedef/XmlDoc.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGPersonLoader.h"

CQVCustomIndexFlag::CQVCustomIndexFlag(CTMGDB& db, XmlNode item, const CTMGPersonLoader& persons)
    : m_persons(persons), m_label(XmlDoc::ChildText(item, "flag-label")) {
    if (m_label.empty())
        return;
    const std::string field = FlagLabels::Flag_ConvertLabelToField(db, m_label, true);
    m_fieldHandle = db.GetFieldIfExists(persons.TableAlias() + field);
    if (!m_fieldHandle.IsValid())
        return;
    m_valid = true;
    m_field = field;
    m_flagIndex = persons.FlagIndex(field);
    m_filter.SetFilter(field, XmlDoc::ChildText(item, "flag-include") == "1",
                       XmlDoc::ChildText(item, "flag-values"));
}

bool CQVCustomIndexFlag::TestCurrentPerson() const {
    if (!m_valid)
        return false;
    // The loader keeps the project's flags with the person it loaded, whatever its cursor did
    // since; another field is read from the loader's current row.
    if (m_flagIndex >= 0)
        return m_filter.Test(m_persons.FlagValue(m_flagIndex));
    return m_filter.Test(m_fieldHandle.Text());
}
