#include "pages/CQVCustomPages.h"

#include "foundation/CGroupFile.h"
#include "foundation/FileFunctions.h"
#include "foundation/ProgramFolders.h"
#include "pages/BuildSettings.h"
#include "pages/IBuildContext.h"
#include "pages/PageLayoutParts.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/IUserItem.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVStyles.h"
#include "templating/CScriptPage.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* FormCondition = "(@t='Search' or @t='ID Lookup') and enabled='1'";
constexpr int32_t ListPages = 7;

int32_t PageSetNumber(const std::string& name) {
    for (int32_t number = 0; number < CQVScriptHost::PageSetCount; ++number)
        if (CQVScriptHost::PageSets_GetName(number) == name)
            return number;
    return ListPages;
}

// The page's file: the item's url, with the page suffix unless it names its own extension.
std::string PageFileSpec(const std::string& url, const std::string& suffix) {
    const std::string name = url.substr(url.find_last_of('/') + 1);
    return name.find('.') == std::string::npos ? url + suffix : url;
}

std::optional<fs::path> ProgramFile(const IBuildContext& build, const std::string& path) {
    return ProgramFolders::FindProgramFile(build.ProgramFolder(), build.UserDataFolder(), path);
}

} // namespace

CQVCustomPages::CQVCustomPages(IBuildContext& build, std::shared_ptr<CScriptPage> pageContext,
                               const CGroupFile* encoding, ItemLookup items)
    : m_build(build), m_page(std::move(pageContext)), m_encoding(encoding),
      m_items(std::move(items)) {}

void CQVCustomPages::CustomPages_Make() {
    const std::vector<XmlNode> subPages = m_build.Site().SelectUserItems(
        "SubPage", true, false, std::string("item[") + FormCondition + "]");
    for (XmlNode subPage : subPages) {
        m_build.CheckStop();
        Write(subPage);
    }
}

std::string CQVCustomPages::ExpandTemplate(const std::string& path) {
    const std::string& text = TemplateText(path);
    if (text.find("<%") == std::string::npos)
        return text;
    CQVScriptHost& host = m_build.PageScriptHost();
    host.ClearScriptOutput();
    host.Script_RunPage(nullptr, text);
    std::string expanded = host.ScriptOutput();
    host.ClearScriptOutput();
    return expanded;
}

const std::string& CQVCustomPages::TemplateText(const std::string& path) {
    auto found = m_templateTexts.find(path);
    if (found != m_templateTexts.end())
        return found->second;
    std::string text;
    if (auto file = ProgramFile(m_build, path))
        text = FileFunctions::ReadTextFileBom(file->string(), FileFunctions::TextFormat::Ansi);
    return m_templateTexts.emplace(path, std::move(text)).first->second;
}

void CQVCustomPages::Write(XmlNode subPage) {
    CScriptPage& page = *m_page;
    const std::string& suffix = m_build.Settings().PageSuffix;
    const std::string url = XmlDoc::ChildText(subPage, "url");
    const std::string title = XmlDoc::ChildText(subPage, "title");
    if (url.empty()) {
        m_build.SubComponent_Error(2, "Custom page " + title + " has no file name (url).");
        return;
    }
    const std::string pageSet = XmlDoc::ChildText(subPage, "page-set", "List Pages");
    const int32_t pageSetNumber = PageSetNumber(pageSet);
    const std::string fileSpec = PageFileSpec(url, suffix);
    page.Reset();
    page.InitPageItems(m_build.Site().GetValue("Styles.Button Images") != "Ignore");
    const std::string name = fileSpec.substr(fileSpec.find_last_of('/') + 1);
    page.SetFileName(name.substr(0, name.rfind('.')));
    page.SetFileSpec(fileSpec);
    page.Title = title;
    page.SetPageSetNumber(pageSetNumber);
    page.SetPageSet(CQVScriptHost::PageSets_GetName(pageSetNumber));
    m_build.LogLine("Making custom page " + title + " (" + fileSpec + ")");

    std::string content;
    for (XmlNode item : XmlDoc::Children(subPage, "item")) {
        if (XmlDoc::ChildText(item, "enabled") != "1")
            continue;
        if (IUserItem* writer = m_items(XmlDoc::Attr(item, "t")))
            content += writer->GetSubPageContent(item, page, "");
    }

    // The content goes where the layout marks it, or after it.
    const PageLayoutParts layout = PageLayoutParts::Expand(m_build, pageSetNumber, m_page);
    const std::string text = layout.Before + content + layout.After;
    CGroupFile file(m_build.OutputFolder());
    file.CopyEncodingOrUTF8(m_encoding);
    // The page's folders are made only for a name that stays inside the output folder.
    fs::create_directories(file.ConfinedPath(fileSpec).parent_path());
    file.FileOut(fileSpec, text);
    m_build.CountPages(IBuildContext::CustomPages);
}

void CQVCustomPages::SupportFiles_Copy(IBuildContext& build, CQVStyles& styles) {
    const CQVDFile& site = build.Site();
    if (site.SelectUserItems("Search", true, false, "").empty() &&
        site.SelectUserItems("ID Lookup", true, false, "").empty())
        return;
    try {
        auto file = ProgramFile(build, "Scripts/Search/qvSearch.css");
        if (!file)
            return;
        styles.Stylesheet_Make("Search", "search", file->string(), "qvSearch.css");
    } catch (const QVError& error) {
        throw QVError(error.Number(),
                      "Error making styles for Search Forms/ID Forms: " + error.Description(),
                      error.Source());
    }
}
