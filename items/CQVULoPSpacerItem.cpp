/*
 * Writes a blank column: heading and data cell carry the column number as a class, and the data
 * cell comes on row 0 only, with a rowspan from two rows up.
 */
#include "items/CQVULoPSpacerItem.h"

void CQVULoPSpacerItem::Init(XmlNode, int32_t firstColumn) {
    m_firstColumn = firstColumn;
}

std::string CQVULoPSpacerItem::HeadingCells() {
    return "<th class=\"lop-spacer lop-c" + std::to_string(m_firstColumn) + "\"></th>";
}

std::string CQVULoPSpacerItem::DataCells(int32_t currentRow, int32_t rowCount) {
    if (currentRow != 0)
        return {};
    std::string cell = "<td class=\"lop-spacer lop-c" + std::to_string(m_firstColumn) + "\"";
    if (rowCount >= 2)
        cell += " rowspan=\"" + std::to_string(rowCount) + "\"";
    return cell + "></td>";
}
