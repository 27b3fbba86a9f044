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

    void Set(const QVError& error);
    void Clear();
    int32_t Number() const { return m_number; }

private:
    int32_t m_number = 0;
    std::string m_description;
    std::string m_source;
    std::string m_helpFile;
    int32_t m_helpContext = 0;
};
