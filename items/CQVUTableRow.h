#pragma once

#include "items/CQVUItemBase.h"

// The "Row" user item: one row of a simple table on a custom page, all heading or all data
// cells, each holding the author's own HTML. The custom page wraps each run of rows in one
// table.
class CQVUTableRow : public CQVUItemBase {
public:
    // More cells than any row needs; a larger "cells" value in a damaged or hostile site file
    // would otherwise make a row of billions of cells.
    static constexpr int32_t MaxCells = 1000;

    int32_t ContentType(XmlNode) override { return 13; }
    // "<tr>", "cells" cells ("th" for a "row-type" starting with H, else "td") holding "c1",
    // "c2", ..., then "</tr>"; no line breaks and nothing escaped.
    std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                  const std::string& enclosureTag) override;

    // The number in "cells": its leading digits, 0 when there are none, at most MaxCells.
    static int32_t CellCount(XmlNode item);
};
