#pragma once

#include "platform/script/IScriptObject.h"

#include <functional>
#include <memory>
#include <string>

class CQVDFile;
class CTMGExtExhibitLoader;

// The Exhibit object of page scripts: a read-only view of the exhibit the shared exhibit
// loader holds at the moment, with ready-made image tags for exhibit and image pages.
class CScriptExhibit : public IScriptObject {
public:
    // Reads the author-credit settings from the site once, so make it after the site is loaded.
    CScriptExhibit(std::shared_ptr<CTMGExtExhibitLoader> loader, const CQVDFile& site,
                   std::string tagClose = ">");

    std::string ImageTag() const { return ImageTagEx(false); }
    std::string ScaledImageTag() const { return ImageTagEx(true); }
    std::string ImageTagEx(bool scaled) const;
    int32_t Width() const;

    std::string TitleText;
    std::string FolderURL;
    // The image-map markup of the loaded exhibit, and the list of its users; from the exhibit
    // page writers. Unset ones give "".
    std::function<std::string(const CTMGExtExhibitLoader&)> ImageMap;
    std::function<std::string(const CTMGExtExhibitLoader&)> BackLinks;

    const CTMGExtExhibitLoader& Loader() const { return *m_loader; }

    std::string TypeName() const override { return "CScriptExhibit"; }
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override;
    bool HasMember(std::string_view name) const override;

private:
    std::shared_ptr<CTMGExtExhibitLoader> m_loader;
    bool m_includeAuthorCredit = false;
    std::string m_authorPrefix;
    std::string m_tagClose;
};
