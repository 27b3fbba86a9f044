#pragma once

#include <cstdint>
#include <memory>

class IScriptObject;

// The collation table of the site's sort sequence, as the sort-table loader fills it: emptied,
// set to the identity order, or filled by a sort-table script through its "SortTable" object.
class ICollationTable {
public:
    virtual ~ICollationTable() = default;
    // Empties every order, same-as, weight, expansion and replacement.
    virtual void Clear() = 0;
    // Gives the codes first to last successive order values.
    virtual void AddCodes(int32_t first, int32_t last) = 0;
    // A new "SortTable" object of sort-table scripts that fills this table.
    virtual std::shared_ptr<IScriptObject> NewSortObject() = 0;
};
