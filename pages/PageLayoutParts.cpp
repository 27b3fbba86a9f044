#include "pages/PageLayoutParts.h"

#include "pages/IBuildContext.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVTemplate.h"

#include <utility>

namespace {
constexpr std::string_view PageData = "%%PAGE-DATA%%";
} // namespace

PageLayoutParts PageLayoutParts::Expand(IBuildContext& build, int32_t pageSetNumber,
                                        const std::shared_ptr<CScriptPage>& page,
                                        std::shared_ptr<IScriptObject> pageObject,
                                        const std::string& objectName) {
    const CQVTemplate* layouts = build.PageSetLayouts();
    std::string text = layouts ? layouts->GetTemplate(pageSetNumber) : std::string();
    if (text.find("<%") != std::string::npos)
        text = build.PageScriptHost().Script_RunPageFully(page, text, std::move(pageObject),
                                                          objectName);
    PageLayoutParts parts;
    const std::size_t at = text.find(PageData);
    parts.Marked = at != std::string::npos;
    if (parts.Marked) {
        parts.After = text.substr(at + PageData.size());
        text.resize(at);
    }
    parts.Before = std::move(text);
    return parts;
}
