#pragma once

#include "items/IListOfPeopleItem.h"
#include "items/PeopleListServices.h"

#include <cstdint>
#include <string>

class CQVDFile;

// A column of one field of the person: a name (linked to the person's page), the gender, a
// parent, the reference, a birth or death date or year, or the last-edit date. A field it does
// not know gives empty cells. Its cell spans the person's rows.
class CQVULoPPersonFieldItem : public IListOfPeopleItem {
public:
    // The words of the genders are the site's "Gender Strings".
    CQVULoPPersonFieldItem(const PeopleListServices& services, const CQVDFile& site);

    void Init(XmlNode userItem, int32_t firstColumn) override;
    std::string HeadingCells() override { return m_heading; }
    bool SetPerson(CTMGPersonLoader& persons) override;
    int32_t RowCount() override { return 1; }
    int32_t ColCount() override { return 1; }
    std::string DataCells(int32_t currentRow, int32_t rowCount) override;

    // The person's primary name linked to his page, when the people filter shows his name in
    // that context; "" otherwise and for person 0.
    std::string NameLink(int32_t person, int32_t context);
    // The same with one part of the primary name (never shortened to initials) as caption.
    std::string NamePartLink(int32_t person, int32_t context, int part);

private:
    std::string Value(const CTMGPersonLoader& persons);
    std::string Link(int32_t person, const std::string& caption) const;
    bool MayShowName(int32_t person, int32_t context) const;

    const PeopleListServices& m_s;
    std::string m_female, m_male, m_unknown;
    int32_t m_firstColumn = 1;
    std::string m_heading;
    std::string m_field;
    int32_t m_subStyle = 2;
    std::string m_value;
};
