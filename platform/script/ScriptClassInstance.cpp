/*
 * Forwards member reads, calls and assignments on a script object to the interpreter it belongs
 * to, passing the object itself along, while the field values stay in the object.
 */
#include "platform/script/ScriptClassInstance.h"

#include "platform/script/ScriptError.h"
#include "platform/script/ScriptInterpreter.h"

// The class is held by reference and must outlive the object. Each declared field gets one slot,
// at the position given by fieldIndex.
ScriptClassInstance::ScriptClassInstance(std::shared_ptr<const ScriptUnit> unit,
                                         const ScriptClass& cls,
                                         std::weak_ptr<ScriptInterpreter> interpreter)
    : m_unit(std::move(unit)), m_class(cls), m_interpreter(std::move(interpreter)),
      m_fields(cls.fields.size()) {}

// Returns an owning pointer, so the interpreter stays alive for the duration of the member call.
std::shared_ptr<ScriptInterpreter> ScriptClassInstance::Interpreter() const {
    auto interpreter = m_interpreter.lock();
    if (!interpreter)
        ScriptError::Throw(ScriptError::ObjectRequired);
    return interpreter;
}

ScriptVariant ScriptClassInstance::GetMember(std::string_view name, ScriptArgs args) {
    ScriptInterpreter::CallArgs callArgs;
    callArgs.values.assign(args.begin(), args.end());
    callArgs.refs.assign(args.size(), nullptr);
    return Interpreter()->CallClassMember(shared_from_this(), name, callArgs, false);
}

void ScriptClassInstance::SetMember(std::string_view name, ScriptArgs args,
                                    const ScriptVariant& value) {
    Interpreter()->AssignClassMember(shared_from_this(), name,
                                     std::vector<ScriptVariant>(args.begin(), args.end()), value,
                                     value.IsObject(), false);
}

// Private members count as absent. The name is compared exactly as passed in.
bool ScriptClassInstance::HasMember(std::string_view name) const {
    std::string key(name);
    if (auto it = m_class.fieldIndex.find(key); it != m_class.fieldIndex.end())
        return m_class.fields[it->second].isPublic;
    for (const auto& proc : m_class.procedures)
        if (proc->name == key && proc->isPublic)
            return true;
    return false;
}

std::vector<ScriptVariant> ScriptClassInstance::Enumerate() {
    ScriptError::Throw(ScriptError::NotEnumerable);
}
