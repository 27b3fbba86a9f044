/*
 * Prepares scripts, section texts and layouts for each page set from the site's settings. Script
 * modules are read and joined into one script per set in the host, section texts are formatted,
 * run as scripts where needed and handed to the site as static content, and layout files are
 * loaded into a new template object. Page set 0 is the base: other sets copy its finished sections
 * unless they override them. The host and one page context are shared by all section runs.
 */
#include "templating/CQVPageSetLoader.h"

#include "foundation/CFileChoice.h"
#include "foundation/ProgramFolders.h"
#include "foundation/Utility.h"
#include "platform/base/Ascii.h"
#include "sitedef/CQVDFile.h"
#include "templating/CQVProgramFiles.h"
#include "templating/CQVScriptHost.h"
#include "templating/CScriptPage.h"
#include "templating/PageSets.h"
#include "templating/PageText.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Each name is joined to a page set name as in "<page set>.Extra Head" to give both the setting
// and, in lower case, the static content key.
constexpr const char* Sections[] = {"Head",    "META Description", "META Keywords", "Header",
                                    "Content", "SideBar",          "Footer",        "Section"};

// A module or layout named in a site file must be a plain file or folder name.
bool IsPlainName(const std::string& name) {
    // Refusing separators, "." and ".." keeps the setting an entry of the module's own folder; an
    // empty name would select no file.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

} // namespace

CQVPageSetLoader::CQVPageSetLoader(CQVProgramFiles& files, CQVDFile& site, CQVScriptHost& host,
                                   std::shared_ptr<CScriptPage> pageContext, std::string tagClose)
    : m_files(files), m_site(site), m_host(host), m_pageContext(std::move(pageContext)),
      m_tagClose(std::move(tagClose)) {}

void CQVPageSetLoader::PageSets_LoadScripts() {
    for (int i = 0; i < CQVScriptHost::PageSetCount; ++i) {
        // VBScript accepts Option Explicit only ahead of all other statements, so it is written
        // once here, before the first module.
        std::string script = "Option Explicit\r\n";
        for (std::size_t m = 0; m < CQVProgramFiles::ScriptModules.size(); ++m) {
            // The index m pairs a file choice with its module name, so both arrays must keep the
            // same order and length.
            script += PageSets_ReadScriptModule(m_files.ScriptModuleChoices[m], i,
                                                CQVProgramFiles::ScriptModules[m]);
        }
        m_host.PageSetScripts[static_cast<std::size_t>(i)] = std::move(script);
    }
}

// For module "Menu" the setting asked for is ".Menu Script". The file choice is changed to that
// base name and keeps it after the call.
std::string CQVPageSetLoader::PageSets_ReadScriptModule(CFileChoice& fileChoice, int pageSet,
                                                        const std::string& module) {
    const std::string value = PageSets::Setting(m_site, pageSet, "." + module + " Script");
    if (!IsPlainName(value)) {
        throw QVError(-1, "Script module name \"" + value + "\" is not a file name.",
                      "CQVPageSetLoader.PageSets_ReadScriptModule");
    }
    fileChoice.SetBaseName(value);
    // The added CR LF keeps the last line of one module from running into the first line of the
    // next.
    return Utility::GetFileContents(fileChoice.CurrentFilePath()) + "\r\n";
}

void CQVPageSetLoader::PageSets_PrepareSections() {
    m_static.clear();
    // Set 0 has to be prepared first, since the later sets look up its finished entries.
    for (int i = 0; i < CQVScriptHost::PageSetCount; ++i) {
        for (const char* section : Sections) {
            PageSets_PrepareSection(i, section);
        }
    }
    // Handed over once all sets are done, so the site never receives a half-filled map from here.
    m_site.SetStaticContent(m_static);
}

void CQVPageSetLoader::PageSets_PrepareSection(int pageSet, const std::string& section) {
    const std::string name = CQVScriptHost::PageSets_GetName(pageSet) + ".Extra " + section;
    // Only "1" counts as an override. A set that overrides with an empty text gets no entry at all
    // and does not fall back to the text of set 0.
    bool own = pageSet == 0 || m_site.GetValue(name + " Override") == "1";
    if (!own) {
        // The map compares keys by case, so storing and looking up both use lower case. The copied
        // text is already expanded, so its script does not run again for this set.
        auto inherited =
            m_static.find(Ascii::Lower(CQVScriptHost::PageSets_GetName(0) + ".Extra " + section));
        if (inherited != m_static.end()) {
            m_static[Ascii::Lower(name)] = inherited->second;
        }
        return;
    }
    std::string text = m_site.GetValue(name);
    if (text.empty()) {
        return;
    }
    text = PageText::FormatUserText(text, m_tagClose);
    // Only text with a script tag goes through the host. The page context is reset first because
    // the previous section's script ran on the same object.
    if (text.find("<%") != std::string::npos) {
        m_pageContext->Reset();
        text = m_host.Script_RunPageFully(m_pageContext, text);
    }
    // A script may produce nothing; then no key is stored, as for an empty setting.
    if (!text.empty()) {
        m_static[Ascii::Lower(name)] = text;
    }
    m_host.ClearScriptOutput();
}

std::unique_ptr<CQVTemplate>
CQVPageSetLoader::PageSets_LoadLayouts(const std::function<void(const std::string&)>& logLine) {
    auto layouts = std::make_unique<CQVTemplate>();
    CFileChoice defaultChoice;
    defaultChoice.SetProgramFolder(m_files.Layout.ProgramFolder());
    defaultChoice.SetUserFolder(m_files.Layout.UserFolder());
    defaultChoice.SetExtension("htm");
    defaultChoice.SetBaseName("layout");
    // Found once before the loop and used for each set whose own layout folder has no
    // "layout.htm".
    const std::string defaultPath = defaultChoice.CurrentFilePath();
    for (int i = 0; i < CQVScriptHost::PageSetCount; ++i) {
        const std::string& pageSet = CQVScriptHost::PageSets_GetName(i);
        std::string value = m_site.GetValue(pageSet + ".Layout");
        // An inheriting set loads no file and gets no log line, so the template receives nothing
        // for its index.
        if (PageSets::IsInherit(value)) {
            continue;
        }
        // The name must be set before LayoutFolder is asked. The shared layout object keeps the
        // last name set here when the loop ends.
        m_files.Layout.SetName(value);
        std::string path = defaultPath;
        if (auto found = ProgramFolders::FindEntry(m_files.Layout.LayoutFolder(), "layout.htm")) {
            path = found->string();
        }
        if (logLine) {
            logLine("PageSet " + pageSet + ", Layout \"" + value + "\", HTML = " + path);
        }
        layouts->LoadFile(i, path);
    }
    return layouts;
}
