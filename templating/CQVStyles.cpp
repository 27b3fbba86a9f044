/*
 * Runs the site's style-sheet scripts for two jobs, through one CQVStyleSheet that StyleSheet()
 * creates on first use and later calls share. Loading deletes a kind's section of the property
 * definitions, runs the script in loading mode to fill it again, and merges the result into the
 * site's values. Making runs the scripts with loading mode off, so that CSS gathers in the sheet's
 * output until it is written to a file. Both jobs pass through RunScript, which needs the sheet to
 * exist already. SetFolders has to come before either job, since files are looked up and written
 * by those folders.
 */
#include "templating/CQVStyles.h"

#include "templating/CQVGraphicFileChoice.h"

#include "foundation/CGroupFile.h"
#include "foundation/CStrings.h"
#include "foundation/FileFunctions.h"
#include "foundation/ProgramFolders.h"
#include "platform/base/Ascii.h"
#include "platform/base/QVError.h"
#include "platform/script/ScriptVariant.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSections.h"
#include "sitedef/CQVSiteDocuments.h"
#include "templating/CQVProgramFiles.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVStyleSheet.h"
#include "templating/CScriptPage.h"
#include "templating/PageSets.h"

#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Full property names have the form "Section.Property", so a sheet name is passed on without dots
// of its own: "Blue.2" becomes "Blue2".
std::string WithoutDots(std::string name) {
    std::erase(name, '.');
    return name;
}

// The file of that name in the folder, its name's case ignored; "" when there is none.
std::string FileIn(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return {};
    auto found = ProgramFolders::FindEntry(folder, name);
    std::error_code error;
    // A folder of that name does not count, and a file whose type cannot be read is treated as
    // absent instead of raising an error.
    return found && fs::is_regular_file(*found, error) ? found->string() : std::string();
}

std::string ReadScript(const std::string& file) {
    return FileFunctions::ReadTextFileBom(file, FileFunctions::TextFormat::Ansi);
}

// The folder must end in "/", because the error text joins it directly to the name. A file that
// did not open raises error 75 here, before anything is written to it.
void WriteCss(const std::string& outputFolder, const std::string& name, const std::string& css) {
    CGroupFile writer(outputFolder);
    writer.FileOpen(name);
    if (!writer.FileIsOpen())
        throw QVError(75, "Cannot write " + outputFolder + name, "WriteCss");
    writer.TextOut(css);
    writer.FileClose();
}

} // namespace

// Only references are kept, so the three objects must outlive this one. The sheet is not made here
// but by StyleSheet().
CQVStyles::CQVStyles(CQVProgramFiles& files, CQVDFile& site, CQVScriptHost& scriptHost)
    : m_files(files), m_site(site), m_scriptHost(scriptHost) {}

CQVStyles::~CQVStyles() = default;

void CQVStyles::SetFolders(const std::string& inputFolder, const std::string& outputFolder) {
    m_inputFolder = ProgramFolders::WithSlash(inputFolder);
    m_outputFolder = ProgramFolders::WithSlash(outputFolder);
    // A sheet that exists already is told of the new folder; one created later takes it from
    // m_outputFolder.
    if (m_sheet)
        m_sheet->SetOutputFolder(m_outputFolder);
}

CQVStyleSheet& CQVStyles::StyleSheet() {
    if (!m_sheet) {
        m_sheet = std::make_shared<CQVStyleSheet>(m_site, m_files.IniChoice);
        // The sheet gets a pointer to the one theme object, so a later SetName on that object
        // needs no second SetTheme.
        m_sheet->SetTheme(&m_files.Theme);
        m_sheet->SetScriptHost(&m_scriptHost);
        m_sheet->SetOutputFolder(m_outputFolder);
        m_sheet->SetGraphicFileName(
            [this](const std::string& name) { return GraphicFileName(name); });
        // m_host is read when the question is asked, not now, so a host set after the sheet was
        // created is still used. Without a Confirm function the answer is Yes, which lets a build
        // without a window go on.
        m_sheet->SetConfirm([this](const std::string& text) {
            return m_host.Confirm ? m_host.Confirm(text) : true;
        });
    }
    return *m_sheet;
}

void CQVStyles::Status(const std::string& text, bool logIt) const {
    if (m_host.Status)
        m_host.Status(text, logIt);
}

std::string CQVStyles::ProgramThemesFile(const std::string& name) const {
    return FileIn(ProgramFolders::WithSlash(m_files.ProgramFolder()) + "Themes", name);
}

std::string CQVStyles::GraphicFileName(const std::string& graphicName) const {
    // Made afresh so that a theme loaded since the last call is searched.
    return GraphicFiles()->GetFileName(graphicName);
}

std::shared_ptr<CQVGraphicFileChoice> CQVStyles::GraphicFiles() const {
    return std::make_shared<CQVGraphicFileChoice>(m_inputFolder, m_files.Theme.ThemeFolder(),
                                                  m_files.Theme.UserFolder(),
                                                  m_files.Theme.ProgramFolder());
}

// ---- loading ----

void CQVStyles::Styles_Validate() {
    // Runs before the theme is loaded, because CQVTheme::SetName raises an error for a theme whose
    // folder is not found. A missing choice is replaced in the site's values, so later steps read
    // the default.
    if (!Styles_CheckChoice("Theme", m_site.GetValue("Styles.Theme"), m_files.Theme.GetThemes()))
        m_site.SetValue("Styles.Theme", "Simple Blue");
    if (!Styles_CheckChoice("Menu", m_site.GetValue("Styles.Menu"),
                            m_files.MenuStyles.GetFiles("qvs")))
        m_site.SetValue("Styles.Menu", "Standard");
}

bool CQVStyles::Styles_CheckChoice(const std::string& kind, const std::string& value,
                                   const std::string& list) {
    // ListIndex gives back the -1 passed here when the value is not in the list; any index from 0
    // up means it was found.
    if (CStrings().ListIndex(list, value, -1) >= 0)
        return true;
    if (m_host.ShowMessage)
        m_host.ShowMessage(kind + " style '" + value + "' was not found; will use default style.");
    return false;
}

void CQVStyles::Styles_LoadAll() {
    Styles_LoadTheme();
    Styles_LoadMenu();
    Styles_LoadSystem();
    Styles_LoadUser();
}

void CQVStyles::Styles_LoadTheme() {
    // The old definitions go first, so a theme without a Theme.qvs leaves no rules of the previous
    // theme behind.
    CQVSections(m_site.Documents()).DeleteSection("Theme");
    m_files.Theme.SetName(m_site.GetValue("Styles.Theme"));
    std::string file = FileIn(m_files.Theme.ThemeFolder(), "Theme.qvs");
    if (file.empty())
        return;
    const std::string& name = m_files.Theme.Name();
    // Compares with the theme recorded at the last load: "Simple Blue" recorded and another name
    // chosen now makes this true. The script can read it through the sheet's ThemeChange.
    bool themeChange = name != m_site.GetValue("Styles.Theme Last");
    // The credit is emptied before the new theme's script runs, so that a credit set during that
    // run is not wiped.
    if (themeChange)
        Styles_ClearThemeCredit();
    Styles_LoadStyleSheet("Theme", name, file, themeChange, 2);
    // Recorded only after the load. If loading raises an error, the old name stays and the next
    // attempt still counts as a theme change.
    m_site.SetValue("Styles.Theme Last", name);
}

void CQVStyles::Styles_LoadMenu() {
    CQVSections(m_site.Documents()).DeleteSection("Menu");
    m_files.MenuStyles.SetBaseName(m_site.GetValue("Styles.Menu"));
    std::string file = m_files.MenuStyles.CurrentFilePath();
    std::error_code error;
    // Without a menu script the section stays deleted and no error is raised.
    if (!file.empty() && fs::is_regular_file(file, error))
        Styles_LoadStyleSheet("Menu", m_files.MenuStyles.BaseName(), file, false, 3);
}

void CQVStyles::Styles_LoadSystem() {
    CQVSections(m_site.Documents()).DeleteSection("System");
    std::string file = ProgramThemesFile("System.qvs");
    if (!file.empty())
        Styles_LoadStyleSheet("System", "system", file, false, 4);
}

void CQVStyles::Styles_LoadUser() {
    CQVSections(m_site.Documents()).DeleteSection("User");
    std::string file = ProgramThemesFile("User.qvs");
    if (!file.empty())
        Styles_LoadStyleSheet("User", "user", file, false, 5);
}

// Uses m_sheet directly, so StyleSheet() must have been called first, as both callers do. The
// object is added again for each script because the engine is reset just before. Text the script
// writes is afterwards in the host's ScriptOutput().
void CQVStyles::RunScript(const std::string& text) {
    ::ScriptHost& engine = m_scriptHost.Host();
    engine.Reset();
    engine.AddObject("StyleSheet", m_sheet, true);
    m_scriptHost.Script_ExpandTemplate(text);
}

void CQVStyles::Styles_LoadStyleSheet(const std::string& kind, const std::string& name,
                                      const std::string& file, bool themeChange, int32_t position) {
    Status("Loading " + kind + " stylesheet " + name, false);
    CQVStyleSheet& sheet = StyleSheet();
    // The mode, kind and name must be set before the script runs: its calls add definitions or
    // write CSS depending on the mode, and add rules under the section named by the kind.
    sheet.Reset();
    sheet.SetLoadingStyles(true);
    sheet.ThemeChange = themeChange;
    sheet.SetKind(kind);
    sheet.SetSheetName(WithoutDots(name));

    CQVSections sections(m_site.Documents());
    // The kind's section is added and saved before the script runs, because the script's rules go
    // under it. The position, 2 for Theme to 5 for User, sets its place in "Stylesheets".
    CQVSection section = sections.AddSection("Stylesheets", kind, position);
    section.SetIsStyle(true);
    section.Save();

    std::string text = ReadScript(file);
    if (!text.empty()) {
        // A plain script is wrapped as a single block, while a file that already starts with "<%"
        // is run as it stands.
        if (text.rfind("<%", 0) != 0)
            text = "<%" + text + "%>";
        RunScript(text);
        // A loading run is meant to define properties, not to produce text, so whatever it wrote
        // is shown to the user as a message.
        const std::string& output = m_scriptHost.ScriptOutput();
        if (!output.empty() && m_host.ShowMessage)
            m_host.ShowMessage(output);
    }

    // The rule sections go into the values flat under the root; System and User sheets keep
    // theirs inside groups, the others directly under the kind's section.
    XmlNode kindSection =
        CQVSiteDocuments::FindSection(m_site.Documents().Definitions().Root(), kind);
    const bool grouped = kind == "User" || kind == "System";
    XmlNode valuesRoot = m_site.Documents().Values().Root();
    for (XmlNode child : XmlDoc::Children(kindSection, "s")) {
        if (!grouped) {
            m_site.MergeSection(valuesRoot, child, false);
            continue;
        }
        for (XmlNode grandchild : XmlDoc::Children(child, "s"))
            m_site.MergeSection(valuesRoot, grandchild, false);
    }
}

void CQVStyles::Styles_ClearThemeCredit() {
    m_site.SetValue("Styles.Theme Credit", "");
}

// ---- making ----

void CQVStyles::Stylesheets_PrepareOutput() {
    // Deleting comes before copying; the other way round would remove the site's own style sheets
    // just copied from the input folder.
    DeleteMatchingFiles(m_outputFolder, "*.css");
    CopyMatchingFiles(m_inputFolder, m_outputFolder, "*.css");
    // Creates the sheet if needed, which the direct uses of m_sheet below and in Stylesheets_Make
    // rely on. Reset keeps the CSS output and the other sheets' lines, so both are cleared
    // separately.
    StyleSheet().Reset();
    m_sheet->ClearOutput();
    m_sheet->ClearAltOutputs();
}

void CQVStyles::Stylesheets_Make() {
    try {
        Stylesheets_PrepareOutput();
        CQVStyleSheet& sheet = *m_sheet;
        Status("Making Layout styles", true);
        // Page set 0 has no file of its own; numbering starts at "layout1.css". Each pass writes
        // and clears its output, so no layout CSS reaches site.css.
        for (int pageSet = 1; pageSet < CQVScriptHost::PageSetCount; ++pageSet) {
            m_files.Layout.SetName(PageSets::LayoutName(m_site, static_cast<PageSet>(pageSet)));
            Stylesheet_Make("Layout", "layout", m_files.Layout.LayoutFolder() + "layout.qvs",
                            "layout" + std::to_string(pageSet) + ".css");
        }
        // From here the output name is empty, so each sheet's CSS stays in the shared output and
        // adds up. The order System, Menu, Theme, User matters in CSS: of equally specific rules
        // the later one wins, so User styles come last.
        if (std::string file = ProgramThemesFile("System.qvs"); !file.empty()) {
            Status("Making System styles", true);
            sheet.StyleComment("System.qvs");
            Stylesheet_Make("System", "system", file, "");
        }
        m_files.MenuStyles.SetBaseName(m_site.GetValue("Styles.Menu"));
        std::error_code error;
        if (std::string file = m_files.MenuStyles.CurrentFilePath();
            !file.empty() && fs::is_regular_file(file, error)) {
            Status("Making Menu styles", true);
            sheet.StyleComment("Menu: " + m_files.MenuStyles.BaseName());
            Stylesheet_Make("Menu", m_files.MenuStyles.BaseName(), file, "");
        }
        if (std::string file = FileIn(m_files.Theme.ThemeFolder(), "Theme.qvs"); !file.empty()) {
            Status("Making Theme styles", true);
            sheet.StyleComment("Theme: " + m_files.Theme.Name());
            Stylesheet_Make("Theme", m_files.Theme.Name(), file, "");
        }
        // Raises error 76 when no theme folder is set, so the theme must have been loaded before a
        // build.
        m_files.Theme.CopyFiles(m_outputFolder, m_host.LogLine);
        if (std::string file = ProgramThemesFile("User.qvs"); !file.empty()) {
            Status("Making User styles", true);
            sheet.StyleComment("User Styles");
            Stylesheet_Make("User", "user", file, "");
        }
        // Written after the theme's files are copied, so a copied file of the same name cannot
        // replace it.
        WriteCss(m_outputFolder, "site.css", sheet.Output());
        sheet.ClearOutput();
    } catch (QVError& error) {
        // Changes the caught error itself and passes it on, so its number and description survive.
        error.SetSource("Stylesheets_Make");
        throw;
    } catch (const std::exception& error) {
        throw QVError(75, error.what(), "Stylesheets_Make");
    }
}

void CQVStyles::Stylesheet_Make(const std::string& kind, const std::string& name,
                                const std::string& file, const std::string& outputName) {
    // Only the failures of this sheet's own scripts refuse it: errors counted earlier in the
    // build (a page script, the sort table) belong to their own files.
    const int32_t errorsBefore = m_scriptHost.ScriptErrorCount;
    try {
        const std::string output = Ascii::Lower(outputName);
        if (!output.empty()) {
            std::error_code error;
            // Removed before the script runs, so a sheet that fails or is empty leaves no earlier
            // file under this name. A failed removal is ignored here.
            fs::remove(CGroupFile(m_outputFolder).ConfinedPath(output), error);
        }
        CQVStyleSheet& sheet = StyleSheet();
        // Reset leaves the CSS output alone, which keeps the comment and the sheets already
        // gathered for site.css.
        sheet.Reset();
        sheet.SetLoadingStyles(false);
        sheet.SetKind(kind);
        sheet.SetSheetName(WithoutDots(name));
        if (m_page)
            m_page->Reset();
        std::string text = ReadScript(file);
        if (!text.empty()) {
            std::size_t dot = file.rfind('.');
            const bool script = dot != std::string::npos && file.substr(dot + 1) == "qvs";
            // The script runs under one fixed locale, whatever the machine's own, so the way
            // numbers are turned into CSS text does not vary. SetLocale returns the previous
            // locale, which is put back at the end.
            if (script)
                text = "<% Dim nLocale\r\nnLocale = SetLocale(1033)\r\n" + text +
                       "\r\nSetLocale(nLocale) %>";
            RunScript(text);
            if (!output.empty()) {
                // A script's CSS is collected by the sheet object; a template's CSS is its own
                // expanded text.
                WriteCss(m_outputFolder, output,
                         script ? sheet.Output() : m_scriptHost.ScriptOutput());
                sheet.ClearOutput();
            }
        }
        sheet.WriteAltOutputs();
        // With 3 errors counted before and 5 now, this sheet raises 2.
        const int32_t errors = m_scriptHost.ScriptErrorCount - errorsBefore;
        if (errors > 0)
            throw QVError(errors, "Error in script", "Stylesheet_Make");
    } catch (const QVError& error) {
        // Adds the file to the message. Errors of other types pass through and become error 75 in
        // Stylesheets_Make.
        throw QVError(error.Number(), error.Description() + " making " + file, "Stylesheet_Make");
    }
}

void CQVStyles::DeleteMatchingFiles(const std::string& folder, const std::string& pattern) {
    std::error_code error;
    // A folder that is missing or cannot be opened ends the loop at once without an error.
    // Subfolders are not entered.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        if (!it->is_regular_file(kind) ||
            !ProgramFolders::MatchesPattern(it->path().filename().string(), pattern))
            continue;
        std::error_code removed;
        // Read-only files go too: removing a file needs only the folder's permission.
        fs::remove(it->path(), removed);
        // The first file that cannot be deleted stops the build, so old CSS is not mixed with new.
        if (removed)
            throw QVError(75, removed.message() + " deleting " + it->path().string(),
                          "DeleteMatchingFiles");
    }
}

void CQVStyles::CopyMatchingFiles(const std::string& fromFolder, const std::string& toFolder,
                                  const std::string& pattern) {
    std::error_code error;
    // A site without an input folder simply has nothing to copy.
    if (fromFolder.empty() || !fs::is_directory(fromFolder, error))
        return;
    CGroupFile writer(toFolder);
    for (fs::directory_iterator it(fromFolder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code kind;
        if (!it->is_regular_file(kind) ||
            !ProgramFolders::MatchesPattern(it->path().filename().string(), pattern))
            continue;
        writer.FileCopy(it->path(), it->path().filename().string());
    }
}
