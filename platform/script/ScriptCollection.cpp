/*
 * Answers the two members of a read-only list, its size and the item at an index from 0, and
 * raises an error for any other name.
 */
#include "platform/script/ScriptCollection.h"

#include "platform/script/ScriptError.h"

ScriptVariant ScriptCollection::GetMember(std::string_view name, ScriptArgs args) {
    if (name == "count" && args.empty())
        return ScriptVariant(static_cast<int32_t>(m_items.size()));
    if (name.empty() || name == "item") {
        if (args.size() != 1)
            ScriptError::Throw(ScriptError::WrongArgumentCount);
        int32_t index = args[0].ToLong();
        // An empty collection refuses every index. "count" with arguments does not get here but
        // ends in NoSuchMember.
        if (index < 0 || index >= static_cast<int32_t>(m_items.size()))
            ScriptError::Throw(ScriptError::InvalidCall);
        return m_items[static_cast<std::size_t>(index)];
    }
    ScriptError::Throw(ScriptError::NoSuchMember);
}

bool ScriptCollection::HasMember(std::string_view name) const {
    return name == "count" || name == "item";
}
