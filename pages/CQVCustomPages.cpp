/*
 * Builds the site's custom pages one item at a time: a page's address is worked out and checked,
 * its content and extra parts are run as page script, and the result is set into the expanded
 * layout and written to the output folder. The pages share one page object and one script host, so
 * the page is reset before it is filled and the host's output is cleared once it has been read.
 * Ordinary page errors are logged and the loop goes on to the next item. The frameset page, cached
 * program templates and the support files that some items need are handled here too.
 */
#include "pages/CQVCustomPages.h"

#include "foundation/CGroupFile.h"
#include "foundation/CStrings.h"
#include "foundation/FileFunctions.h"
#include "foundation/ProgramFolders.h"
#include "pages/BuildSettings.h"
#include "pages/CitationContext.h"
#include "pages/IBuildContext.h"
#include "pages/PageLayoutParts.h"
#include "platform/base/Ascii.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/IUserItem.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVStyles.h"
#include "templating/CScriptPage.h"
#include "templating/PageSets.h"
#include "templating/PageText.h"

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

// Searches the program folder and the user data folder. An empty result means the file was not
// found, and each caller decides whether that is logged, skipped or treated as empty text.
std::optional<fs::path> ProgramFile(const IBuildContext& build, const std::string& path) {
    return ProgramFolders::FindProgramFile(build.ProgramFolder(), build.UserDataFolder(), path);
}

// Copies a program folder's files and sub-folders into the output folder, overwriting. Links
// are not followed: the folder's own files are what the site needs.
void CopyProgramFolder(CGroupFile& output, const fs::path& from, const std::string& to) {
    for (const ProgramFolders::Entry& entry :
         ProgramFolders::List(from.string() + "/", "CopyFolder")) {
        if (entry.IsLink)
            continue;
        const std::string target = to + "/" + entry.Name;
        if (entry.IsFolder) {
            // The "/x" is a placeholder file name: the path is confined as a file would be, and
            // parent_path() then drops it. For target "mimages/icons" the checked path ends in
            // "mimages/icons/x" and the folder made is "mimages/icons". The folder is made before
            // the recursion, so an empty sub-folder is copied too.
            fs::create_directories(output.ConfinedPath(target + "/x").parent_path());
            CopyProgramFolder(output, entry.Path, target);
        } else {
            output.FileCopy(entry.Path, target);
        }
    }
}

// A support folder of the program folder copied when items need it; the error names the step.
void CopySupportFolder(IBuildContext& build, const std::string& from, const std::string& to,
                       const std::string& step) {
    try {
        if (auto folder = ProgramFile(build, from)) {
            CGroupFile output(build.OutputFolder());
            fs::create_directories(output.ConfinedPath(to + "/x").parent_path());
            CopyProgramFolder(output, *folder, to);
        } else {
            // A missing folder is only logged, so the build goes on without it, while a copy that
            // fails leaves through the handler below.
            build.SubComponent_Error(1, "The program folder has no " + from + ".");
        }
    } catch (const QVError& error) {
        // Number and source are kept and only the text gains the step, so a caller that tells
        // errors apart by number still can.
        throw QVError(error.Number(), "Error " + step + ": " + error.Description(), error.Source());
    }
}

} // namespace

CQVCustomPages::CQVCustomPages(IBuildContext& build, PageWriterContext page, Services services)
    : m_build(build), m_page(std::move(page)), m_services(std::move(services)) {}

void CQVCustomPages::CustomPages_Make() {
    for (XmlNode subPage : m_build.Site().SelectUserItems("SubPage", true, false, "")) {
        if (m_build.Settings().PageTaken(XmlDoc::Attr(subPage, "id")))
            continue;
        // The item is captured by value because the write may run after the loop has moved on. The
        // lambda also holds this, so the object must outlive a write that is still pending.
        if (m_services.WriteBeside && WritesOnlyItsPage(subPage))
            m_services.WriteBeside([this, subPage] { Write(subPage); });
        else
            Write(subPage);
        // A stop ends the pages after the page in hand; the driver reports it.
        if (m_build.PumpEvents())
            return;
    }
}

// Works as a list of permitted types: an item type that is not named in the set makes the page
// wait its turn, so a new type is written in order until someone adds it here.
bool CQVCustomPages::WritesOnlyItsPage(XmlNode subPage) {
    static const std::set<std::string, std::less<>> pageOnly = {
        "LoP", "DNA", "Text", "Heading", "Link", "Person Link", "SubPage"};
    // The page's text and its items' texts run as page script, which can reach the build.
    if (XmlDoc::HoldsPageScript(subPage))
        return false;
    for (XmlNode item : XmlDoc::Children(subPage, "item")) {
        // Disabled items do not count: a page with a disabled "Map" and an enabled "Text" still
        // qualifies.
        if (XmlDoc::ChildText(item, "enabled") != "1")
            continue;
        // An index without an "item-class" counts as "Page Item", the default passed to ChildText
        // below.
        const std::string type = XmlDoc::Attr(item, "t");
        // A custom index on the page is a link to its own page, or index content.
        const bool indexLink = type == "Custom Index" &&
                               XmlDoc::ChildText(item, "item-class", "Page Item") == "Page Item";
        if (!indexLink && !pageOnly.contains(type))
            return false;
    }
    return true;
}

// With suffix ".htm" and "|pdf|" among the link extensions, "notes/family" gives
// "notes/family.htm", "smith.john" gives "smith.john.htm" because "john" is not listed, and
// "Tree.PDF" stays as it is. An empty value gives an empty address, which Write refuses.
std::string CQVCustomPages::PageURL(const std::string& value, const BuildSettings& settings) {
    if (value.empty())
        return {};
    const std::size_t slash = value.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? value : value.substr(slash + 1);
    // A dot in first place does not start an extension, so ".notes" is all name and gets the page
    // suffix.
    const std::size_t dot = name.rfind('.');
    const std::string extension =
        dot == std::string::npos || dot == 0 ? std::string() : Ascii::Lower(name.substr(dot + 1));
    std::string url = value;
    std::string suffix = settings.PageSuffix;
    // The bars around the extension make it match a whole entry: "ht" is not found in "|htm|".
    if (!extension.empty() &&
        settings.LinkExtensions.find("|" + extension + "|") != std::string::npos)
        suffix = "." + extension;
    else
        url += settings.PageSuffix;
    const std::string baseName = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    // The test ignores case and the result is lower case, so "Index" becomes "index.htm", or
    // "main.htm" on a framed site. "docs/index" has a folder part and keeps its name.
    if (slash == std::string::npos && Ascii::Lower(baseName) == "index")
        return (settings.SiteIsFramed ? "main" : "index") + suffix;
    return url;
}

std::string CQVCustomPages::ExpandTemplate(const std::string& path) {
    const std::string& text = TemplateText(path);
    // Text without a script mark is returned as read, which spares a run of the host.
    if (text.find("<%") == std::string::npos)
        return text;
    CQVScriptHost& host = m_build.PageScriptHost();
    // Output left from an earlier run would otherwise be read as part of this template.
    host.ClearScriptOutput();
    host.Script_RunPage(nullptr, text);
    std::string expanded = host.ScriptOutput();
    host.ClearScriptOutput();
    return expanded;
}

const std::string& CQVCustomPages::TemplateText(const std::string& path) {
    // A missing file is stored as empty text, so it is not searched for again either.
    auto found = m_templateTexts.find(path);
    if (found != m_templateTexts.end())
        return found->second;
    std::string text;
    if (auto file = ProgramFile(m_build, path))
        text = FileFunctions::ReadTextFileBom(file->string(), FileFunctions::TextFormat::Ansi);
    // The returned reference stays good when more templates are added, because std::map does not
    // move its entries.
    return m_templateTexts.emplace(path, std::move(text)).first->second;
}

std::string CQVCustomPages::Page_RunScriptText(const std::string& text) {
    if (text.empty())
        return {};
    CQVScriptHost& host = m_build.PageScriptHost();
    host.Script_RunPage(m_page.Page, text);
    std::string expanded = host.ScriptOutput();
    // The output is copied before it is cleared; the next text run on the host would otherwise
    // start with this one.
    host.ClearScriptOutput();
    return expanded;
}

void CQVCustomPages::Write(XmlNode subPage) {
    CScriptPage& page = *m_page.Page;
    const BuildSettings& settings = m_build.Settings();
    const std::string url = XmlDoc::ChildText(subPage, "url");
    std::string title = XmlDoc::ChildText(subPage, "title");
    if (m_services.FixSubjectReference)
        title = m_services.FixSubjectReference(subPage, title);
    const std::string address =
        m_services.ItemGetURL ? m_services.ItemGetURL(subPage) : PageURL(url, settings);
    if (address.empty()) {
        m_build.SubComponent_Error(2, "Custom page " + title + " has no file name (url).");
        return;
    }
    const std::string fileSpec = settings.URLPrefix + address;
    try {
        // Refuses a name that would leave the output folder before any work is done for it.
        CGroupFile(m_build.OutputFolder()).ConfinedPath(fileSpec);
    } catch (const QVError& error) {
        m_build.SubComponent_Error(2, "Custom page " + title + ": " + error.Description());
        return;
    }

    if (m_services.ResetSentenceVariables)
        m_services.ResetSentenceVariables();
    if (m_services.StartChartAnchors)
        m_services.StartChartAnchors();
    CitationContext citations(m_page.Citations);
    // Reset comes before the setters below, so that nothing from the page before is carried over
    // and the new values are not lost.
    page.Reset();
    page.InitPageItems(m_build.Site().GetValue("Styles.Button Images") != "Ignore");
    page.SetFileName(url);
    page.SetFileSpec(fileSpec);
    m_build.Status_Show("Making custom page " + title + " (" + fileSpec + ")", true);
    // The title is page text (the head's title and the page heading), never markup.
    page.Title = CStrings().HTMLText(title);
    page.SetPageSetNumber(PageSets::Number(PageSet::ListPages));

    std::string text;
    try {
        text = PageText(subPage, title);
    } catch (const QVError& error) {
        // Error number 1 is passed on to the caller instead of being logged as a failed page.
        // Other numbers cost only this page.
        if (error.Number() == 1)
            throw;
        m_build.SubComponent_Error(2, "Custom page " + title + " (" + fileSpec +
                                          ") was not written: " + error.Description());
        return;
    }
    // This stands outside the try block, so a failure to write the file goes to the caller. The
    // page is counted only after the write has succeeded.
    WritePage(fileSpec, text);
    m_build.CountPages(IBuildContext::CustomPages);
}

std::string CQVCustomPages::PageText(XmlNode subPage, const std::string&) {
    CScriptPage& page = *m_page.Page;
    std::string content;
    // The item's object gets the page itself and may fill it, so the page set and the extra parts
    // are read only after this call. Without an object the content is empty and the layout is
    // still built.
    if (std::unique_ptr<IUserItem> item = m_services.NewItem(subPage))
        content = item->GetContent(subPage, page);
    content = PageText::FormatUserText(content, m_build.Settings().TagClose);
    page.SetPageSet(PageSets::Name(page.PageSetNumber()));

    // The content and the page parts are the site author's: they run as page script once.
    const std::string pageData = Page_RunScriptText(content);
    // The expanded parts are put back on the page before the layout runs, because the layout is
    // expanded with this same page object.
    page.ExtraHeader = Page_RunScriptText(page.ExtraHeader);
    page.ExtraSideBar = Page_RunScriptText(page.ExtraSideBar);
    page.ExtraContent = Page_RunScriptText(page.ExtraContent);
    page.ExtraFooter = Page_RunScriptText(page.ExtraFooter);

    // The layout is run before the page data goes in, so the expanded content is not run
    // again; without a mark the data goes after the layout.
    const PageLayoutParts layout =
        PageLayoutParts::Expand(m_build, static_cast<PageSet>(page.PageSetNumber()), m_page.Page);
    return layout.Around(pageData);
}

void CQVCustomPages::WritePage(const std::string& fileSpec, const std::string& text) {
    CGroupFile file(m_build.OutputFolder());
    file.CopyEncodingOrUTF8(m_page.Encoding);
    // A page in a sub-folder gets its folder, inside the output folder only.
    fs::create_directories(file.ConfinedPath(fileSpec).parent_path());
    file.FileOut(fileSpec, text);
}

void CQVCustomPages::FramesPage_Make() {
    const std::string frames = m_build.Site().GetValue("Default Layout.Frames");
    // "none" in upper or lower case ends quietly, whereas an empty setting is refused with a log
    // entry below.
    if (Ascii::Lower(frames) == "none")
        return;
    CScriptPage& page = *m_page.Page;
    page.Reset();
    page.SetFileName("index");
    // The frameset file is named by the setting: a name with a folder part is refused, so the
    // site file cannot have a file outside the layout folders read into the site.
    if (frames.empty() || frames.find_first_of("/\\") != std::string::npos || frames[0] == '.') {
        m_build.SubComponent_Error(2, "Frameset " + frames + " is not a layout file name.");
        return;
    }
    std::string text;
    if (auto file = ProgramFile(m_build, "Layouts/" + frames + ".htm"))
        text = FileFunctions::ReadTextFileBom(file->string(), FileFunctions::TextFormat::Ansi);
    std::string expanded;
    try {
        CQVScriptHost& host = m_build.PageScriptHost();
        host.Script_RunPage(m_page.Page, text);
        expanded = host.ScriptOutput();
        host.ClearScriptOutput();
    } catch (const QVError& error) {
        m_build.SubComponent_Error(2, "Frames page index was not written: " + error.Description());
        return;
    }
    CGroupFile file(m_build.OutputFolder());
    file.CopyEncodingOrUTF8(m_page.Encoding);
    // PageURL names a top-level "index" page "main" on a framed site, which leaves this file name
    // to the frameset.
    file.FileOut("index" + m_build.Settings().PageSuffix, expanded);
}

void CQVCustomPages::SupportFiles_Copy(IBuildContext& build, CQVStyles& styles, bool stylesOnly) {
    const CQVDFile& site = build.Site();
    // With stylesOnly set, both folder copies are left out and only the search stylesheet is
    // considered.
    if (!stylesOnly) {
        if (!site.SelectUserItems("Map", true, false, "").empty())
            CopySupportFolder(build, "Scripts/MapEditor/mimages", "mimages", "copying map images");
        if (!site.SelectUserItems("Chart", true, false,
                                  "@st='Indented Descendant' or @st='Indented Pedigree'")
                 .empty())
            CopySupportFolder(build, "Scripts/descendview", "descendview",
                              "copying scripts for indented charts");
    }
    // One enabled item of either type is enough, since both use the same stylesheet.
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
