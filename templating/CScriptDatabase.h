#pragma once

#include "platform/script/IScriptObject.h"

#include <string>

// The Database object of page scripts: the name and memo of the data set the site is built
// from. Scripts only read it; the build fills it once.
class CScriptDatabase : public IScriptObject {
public:
    const std::string& Name() const { return m_name; }
    const std::string& Memo() const { return m_memo; }
    // The project's table-file prefix; its trailing underscores are dropped.
    void SetName(const std::string& prefix);
    void SetMemo(const std::string& memo) { m_memo = memo; }

    std::string TypeName() const override { return "CScriptDatabase"; }
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override;
    bool HasMember(std::string_view name) const override;

private:
    std::string m_name;
    std::string m_memo;
};
