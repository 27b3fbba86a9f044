#pragma once

#include "platform/script/IScriptObject.h"

#include <string>
#include <unordered_map>
#include <vector>

// The Scripting.Dictionary object: keys in the order they were added, Item as default member,
// For Each over the keys. CompareMode 1 makes text keys case-insensitive.
class ScriptDictionary : public IScriptObject {
public:
    std::string TypeName() const override { return "Dictionary"; }
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override;
    void SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value) override;
    bool HasMember(std::string_view name) const override;
    std::vector<ScriptVariant> Enumerate() override;

    // Drops every entry (breaks reference cycles when the interpreter resets).
    void ClearReferences();

private:
    std::string KeyOf(const ScriptVariant& key) const;
    std::size_t Find(const ScriptVariant& key) const; // npos when absent
    void Add(const ScriptVariant& key, const ScriptVariant& item);
    void Remove(const ScriptVariant& key);
    void Reindex();

    std::vector<std::pair<ScriptVariant, ScriptVariant>> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;
    int32_t m_compareMode = 0;
};
