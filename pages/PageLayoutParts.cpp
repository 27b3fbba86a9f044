#include "pages/PageLayoutParts.h"

#include "foundation/CGroupFile.h"
#include "pages/IBuildContext.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVTemplate.h"
#include "templating/CScriptPage.h"

#include <utility>

namespace {
constexpr std::string_view PageData = "%%PAGE-DATA%%";
} // namespace

PageLayoutParts PageLayoutParts::Expand(IBuildContext& build, PageSet pageSet,
                                        const std::shared_ptr<CScriptPage>& page,
                                        std::shared_ptr<IScriptObject> pageObject,
                                        const std::string& objectName) {
    const CQVTemplate* layouts = build.PageSetLayouts();
    std::string text = layouts ? layouts->GetTemplate(PageSets::Number(pageSet)) : std::string();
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

void PageLayoutParts::PageOut(IBuildContext& build, PageSet pageSet,
                              const std::shared_ptr<CScriptPage>& page, CGroupFile& file,
                              const std::string& data, const std::string& fileSpec,
                              std::shared_ptr<IScriptObject> pageObject,
                              const std::string& objectName) {
    const PageLayoutParts layout = Expand(build, pageSet, page, std::move(pageObject), objectName);
    file.FileOut(fileSpec.empty() ? page->FileSpec() : fileSpec, layout.Around(data));
}
