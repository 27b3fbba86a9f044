#pragma once

#include "platform/script/IScriptObject.h"
#include "platform/script/RegExp.h"

// The object `New RegExp` makes: Pattern, Global, IgnoreCase, Multiline, Test, Execute and
// Replace over RegExp. Execute returns a collection of Match objects (Value, FirstIndex,
// Length, SubMatches).
class ScriptRegExpObject : public IScriptObject {
public:
    std::string TypeName() const override { return "IRegExp2"; }
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override;
    void SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value) override;
    bool HasMember(std::string_view name) const override;

private:
    RegExp m_regExp;
};
