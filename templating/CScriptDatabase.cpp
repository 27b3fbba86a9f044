/*
 * Gives page scripts the data set's name and memo through a member table without setters.
 */
#include "templating/CScriptDatabase.h"

#include "platform/script/ScriptMemberTable.h"

namespace {
const ScriptMemberTable<CScriptDatabase>& Members() {
    using D = CScriptDatabase;
    static const auto table =
        ScriptMemberTable<D>()
            .Get("Name", [](D& d, ScriptArgs) { return ScriptVariant(d.Name()); })
            .Get("Memo", [](D& d, ScriptArgs) { return ScriptVariant(d.Memo()); });
    return table;
}
} // namespace

void CScriptDatabase::SetName(const std::string& prefix) {
    // For "tree__" end is 3 and the name becomes "tree". An empty prefix, or one of underscores
    // alone, gives an empty name.
    auto end = prefix.find_last_not_of('_');
    m_name = end == std::string::npos ? std::string() : prefix.substr(0, end + 1);
}

ScriptVariant CScriptDatabase::GetMember(std::string_view name, ScriptArgs args) {
    return Members().Call(*this, name, args);
}

bool CScriptDatabase::HasMember(std::string_view name) const {
    return Members().Has(name);
}
