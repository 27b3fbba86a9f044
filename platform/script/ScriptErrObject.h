#pragma once

#include "platform/base/QVError.h"
#include "platform/script/IScriptObject.h"

// The script's Err object: the last error caught by On Error Resume Next.
class ScriptErrObject : public IScriptObject {
public:
    std::string TypeName() const override { return "ErrObject"; }
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override;
    void SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value) override;
    bool HasMember(std::string_view name) const override;

    // What the object holds, so code that runs aside from the script (Class_Terminate) can
    // leave it as it found it.
    struct State {
        int32_t number = 0;
        std::string description;
        std::string source;
        std::string helpFile;
        int32_t helpContext = 0;
    };

    void Set(const QVError& error);
    void Clear();
    const State& Saved() const { return m_state; }
    void Restore(State state) { m_state = std::move(state); }

private:
    State m_state;
};
