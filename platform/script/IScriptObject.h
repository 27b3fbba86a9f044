#pragma once

#include "platform/script/ScriptVariant.h"

#include <span>
#include <string_view>
#include <vector>

using ScriptArgs = std::span<const ScriptVariant>;

// What a C++ object implements to be seen by scripts. Member names arrive in lower case
// (script names are case-insensitive); the empty name is the default member, used by `obj(1)`
// and when an object is used where a value is needed.
//
// Reading a property and calling a method are one operation in the language (`x = o.Count`,
// `o.Add 1`, `o.Item(2)`), so both come to GetMember; args holds the arguments, or the indexes
// of a parameterised property. Unknown names throw ScriptError::Make(ScriptError::NoSuchMember).
class IScriptObject {
public:
    virtual ~IScriptObject() = default;

    // The class name TypeName reports.
    virtual std::string TypeName() const { return "Object"; }
    virtual ScriptVariant GetMember(std::string_view name, ScriptArgs args) = 0;
    // `o.Name(args) = value` and `Set o.Name = object`. The default refuses (438).
    virtual void SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value);
    // Whether the object has the member; decides which names an object with global members
    // answers for.
    virtual bool HasMember(std::string_view name) const;
    // The elements For Each walks. The default reads Count and then Item(i) for i from 0.
    virtual std::vector<ScriptVariant> Enumerate();
    // Whether this is an object of a class declared in script (a ScriptClassInstance), whose
    // members the interpreter runs itself; asked on every member call, so no cast is needed.
    virtual bool IsScriptClass() const { return false; }
};
