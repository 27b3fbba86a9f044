/*
 * Finds built-ins by name through one hash table, filled from all the groups on the first Find and
 * reused afterwards.
 */
#include "platform/script/ScriptBuiltins.h"

#include <string>
#include <unordered_map>

namespace ScriptBuiltins {

namespace {

using Table = std::unordered_map<std::string_view, const ScriptBuiltin*>;

Table BuildTable() {
    Table table;
    for (auto group : {StringFunctions(), ConversionFunctions(), MathFunctions(), DateFunctions(),
                       FormatFunctions(), ConstantFunctions()})
        for (const ScriptBuiltin& builtin : group)
            table.emplace(builtin.name, &builtin);
    return table;
}

} // namespace

const ScriptBuiltin* Find(std::string_view lowerName) {
    static const Table table = BuildTable();
    auto it = table.find(lowerName);
    return it == table.end() ? nullptr : it->second;
}

ScriptVariant Missing() {
    return ScriptVariant::MissingArgument();
}

} // namespace ScriptBuiltins
