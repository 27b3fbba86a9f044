/*
 * Writes one table row whose cells are read from children numbered from 1; with no cells it is an
 * empty "<tr></tr>".
 */
#include "items/CQVUTableRow.h"

#include "sitedef/XmlDoc.h"

#include <string>

std::string CQVUTableRow::GetSubPageContent(XmlNode item, CScriptPage&, const std::string&) {
    const std::string cell = "t" + FirstLetterLower(item, "row-type", 'd');
    const int32_t count = CellCount(item);
    std::string row = "<tr>";
    for (int32_t i = 1; i <= count; ++i) {
        const std::string name = "c" + std::to_string(i);
        row += "<" + cell + ">" + TextCrLf(item, name.c_str()) + "</" + cell + ">";
    }
    return row + "</tr>";
}

int32_t CQVUTableRow::CellCount(XmlNode item) {
    const std::string text = XmlDoc::ChildText(item, "cells");
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    int32_t count = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // The cap is tested after each digit, so count is at most 999 before it is multiplied and
        // cannot overflow. "5000" goes 5, 50, 500 and stops at 1000; "12x" gives 12.
        count = count * 10 + (text[at] - '0');
        if (count >= MaxCells)
            return MaxCells;
    }
    return count;
}
