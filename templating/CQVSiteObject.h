#pragma once

#include "platform/script/IScriptObject.h"

#include <functional>
#include <memory>
#include <string>

class CQVDFile;

// The Site object of page scripts: the Site Definition document's script members, bound for
// the script engine. The host registers it with its members global, so a layout may write
// `Title` for `Site.Title`. Password properties read as empty text.
class CQVSiteObject : public IScriptObject {
public:
    explicit CQVSiteObject(std::shared_ptr<CQVDFile> site);

    // Members whose answers come from other parts of the build; unset ones give "".
    std::function<std::string()> FirstPersonPageHREF;
    std::function<std::string(const std::string& imageCode)> GetImageFile;
    std::function<std::string(const std::string& code, const std::string& id,
                              const std::string& alt, const std::string& title)>
        GetImage;

    CQVDFile& Site() { return *m_site; }

    std::string TypeName() const override { return "CQVDFile"; }
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override;
    void SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value) override;
    bool HasMember(std::string_view name) const override;

private:
    std::shared_ptr<CQVDFile> m_site;
};
