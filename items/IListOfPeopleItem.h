#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <string>

class CTMGPersonLoader;

// One column of a list of people. The list calls Init once, then ColCount and HeadingCells;
// for every person SetPerson and RowCount of each column in turn (stopping at the first
// false), then DataCells for every row of the person's group. Cells are numbered across the
// table from 1, and each carries the class "lop-c" with its number.
class IListOfPeopleItem {
public:
    virtual ~IListOfPeopleItem() = default;
    // The column's element and the number of its first cell. May raise an error for values
    // it cannot use; the list then yields nothing.
    virtual void Init(XmlNode userItem, int32_t firstColumn) = 0;
    virtual std::string HeadingCells() = 0;
    // Takes the person the loader holds; false leaves the person out of the list.
    virtual bool SetPerson(CTMGPersonLoader& persons) = 0;
    virtual int32_t RowCount() = 0;
    virtual int32_t ColCount() = 0;
    // The column's cells in row currentRow (from 0) of a group of rowCount rows.
    virtual std::string DataCells(int32_t currentRow, int32_t rowCount) = 0;
};
