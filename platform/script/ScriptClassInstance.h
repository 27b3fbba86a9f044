#pragma once

#include "platform/script/IScriptObject.h"
#include "platform/script/ScriptAst.h"

#include <memory>
#include <vector>

class ScriptInterpreter;

// An object of a class declared in script. Its members run in the interpreter that created
// it; once that interpreter is gone the object answers Object required (424). Its shared_ptr
// releases it through ScriptReleaseQueue, so Class_Terminate can run when the last reference
// goes.
class ScriptClassInstance : public IScriptObject,
                            public std::enable_shared_from_this<ScriptClassInstance> {
public:
    ScriptClassInstance(std::shared_ptr<const ScriptUnit> unit, const ScriptClass& cls,
                        std::weak_ptr<ScriptInterpreter> interpreter);

    std::string TypeName() const override { return m_class.displayName; }
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override;
    void SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value) override;
    bool HasMember(std::string_view name) const override;
    std::vector<ScriptVariant> Enumerate() override;
    bool IsScriptClass() const override { return true; }

    const ScriptClass& Class() const { return m_class; }
    const ScriptUnit& Unit() const { return *m_unit; }
    std::vector<ScriptVariant>& Fields() { return m_fields; }
    // Class_Terminate runs once, even when it stored Me somewhere and the object lived on.
    bool Terminated() const { return m_terminated; }
    void MarkTerminated() { m_terminated = true; }
    // Empties every field (breaks reference cycles when the interpreter resets).
    void ClearReferences() {
        for (auto& field : m_fields)
            field = ScriptVariant();
    }

private:
    std::shared_ptr<ScriptInterpreter> Interpreter() const;

    std::shared_ptr<const ScriptUnit> m_unit;
    const ScriptClass& m_class;
    std::weak_ptr<ScriptInterpreter> m_interpreter;
    std::vector<ScriptVariant> m_fields;
    bool m_terminated = false;
};
