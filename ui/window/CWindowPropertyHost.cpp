/*
 * Answers a property change's requests through the main window, the message sink and the program's
 * styles and document. Questions come back as true only for the first button, and both file
 * lookups share one search that gives an empty path when nothing is found.
 */
#include "ui/window/CWindowPropertyHost.h"

#include "foundation/Preferences.h"
#include "sitebuild/DateWords.h"
#include "sitedef/CQVDFile.h"
#include "templating/CQVStyles.h"
#include "tmg/CTMGDate.h"
#include "ui/model/CQVProgram.h"
#include "ui/window/CSectionPanel.h"
#include "ui/window/frmMain.h"

#include <chrono>

namespace fs = std::filesystem;

void CWindowPropertyHost::Status(const std::string& text) {
    m_window.Status_Show(text, false);
}

bool CWindowPropertyHost::ConfirmOkCancel(const std::string& text) {
    return Preferences::AskMessage(m_messages, text, {"&OK", "&Cancel"}, 0) == 0;
}

bool CWindowPropertyHost::ConfirmYesNo(const std::string& text, bool defaultYes) {
    // The default moves only the preselected button: with defaultYes false it is 1, "&No", while
    // the answer still counts as yes only at 0.
    return Preferences::AskMessage(m_messages, text, {"&Yes", "&No"}, defaultYes ? 0 : 1) == 0;
}

void CWindowPropertyHost::ReloadStyles(const std::string& key) {
    CQVStyles& styles = m_program.Styles();
    if (key == "Styles.Theme")
        styles.Styles_LoadTheme();
    else if (key == "Styles.Menu")
        styles.Styles_LoadMenu();
    else
        styles.Styles_LoadAll();
    // The refill comes after the reload, so the section tree is not refilled while the old styles
    // are still loaded.
    m_window.Sections().Sections_Refill("Styles");
}

fs::path CWindowPropertyHost::LayoutFolder(const std::string& layout) {
    return FindIn("Layouts", layout);
}

std::string CWindowPropertyHost::FormatTodayBefore(const std::string& dateTemplate) {
    CTMGDate date;
    DateWords::Date_Prepare(date, m_program.Document(), dateTemplate, "<br>");
    const auto today = std::chrono::year_month_day(
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    return date.FormatTemplate(CTMGDate::TMGValue("0", today, today));
}

fs::path CWindowPropertyHost::FindDefaultsFile(const std::string& fileName) {
    return FindIn("Defaults", fileName);
}

fs::path CWindowPropertyHost::FindIn(const std::string& folder, const std::string& name) const {
    std::error_code error;
    const std::string& user = m_program.UserDataFolder();
    // An empty user folder is skipped, since the joined path would then be relative to the current
    // directory. With the error code, a failed check counts as not found instead of throwing.
    if (!user.empty() && fs::exists(fs::path(user) / folder / name, error))
        return fs::path(user) / folder / name;
    const fs::path program = m_program.ProgramFolder() / folder / name;
    return fs::exists(program, error) ? program : fs::path();
}
