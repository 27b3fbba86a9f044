#pragma once

#include "items/IListOfPeopleItem.h"

// An empty column of a list of people; its cell spans the person's rows.
class CQVULoPSpacerItem : public IListOfPeopleItem {
public:
    void Init(XmlNode userItem, int32_t firstColumn) override;
    std::string HeadingCells() override;
    bool SetPerson(CTMGPersonLoader&) override { return true; }
    int32_t RowCount() override { return 1; }
    int32_t ColCount() override { return 1; }
    std::string DataCells(int32_t currentRow, int32_t rowCount) override;

private:
    int32_t m_firstColumn = 1;
};
