#pragma once

#include "platform/script/IScriptObject.h"

#include <string>
#include <vector>

// A read-only collection for scripts: Count, Item(i) from 0 (also the default member) and
// For Each. Hosts may return one for any list of values.
class ScriptCollection : public IScriptObject {
public:
    ScriptCollection(std::string typeName, std::vector<ScriptVariant> items)
        : m_typeName(std::move(typeName)), m_items(std::move(items)) {}

    std::string TypeName() const override { return m_typeName; }
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override;
    bool HasMember(std::string_view name) const override;
    std::vector<ScriptVariant> Enumerate() override { return m_items; }

private:
    std::string m_typeName;
    std::vector<ScriptVariant> m_items;
};
