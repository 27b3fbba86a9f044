/*
 * Default behaviour for script objects that take no assignments, claim no names and list their
 * elements through their own GetMember.
 */
#include "platform/script/IScriptObject.h"

#include "platform/script/ScriptError.h"

void IScriptObject::SetMember(std::string_view, ScriptArgs, const ScriptVariant&) {
    ScriptError::Throw(ScriptError::NoSuchMember);
}

bool IScriptObject::HasMember(std::string_view) const {
    return false;
}

std::vector<ScriptVariant> IScriptObject::Enumerate() {
    int32_t count = GetMember("count", {}).ToLong();
    std::vector<ScriptVariant> items;
    // A negative count cast to size_t would be enormous; it reserves nothing, and the loop is
    // skipped.
    items.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (int32_t i = 0; i < count; ++i) {
        ScriptVariant index(i);
        items.push_back(GetMember("item", ScriptArgs(&index, 1)));
    }
    return items;
}
