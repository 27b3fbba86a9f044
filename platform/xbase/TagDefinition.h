#pragma once

#include <string>

// One index tag of a table: its name, key expression and filter (empty: every record).
// Tags ascend; records with equal keys stay in record-number order.
struct TagDefinition {
    std::string Name;
    std::string Expression;
    std::string Filter;
};
