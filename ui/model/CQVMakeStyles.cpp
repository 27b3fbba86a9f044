/*
 * Makes the style sheets and custom support files on their own, with a separate log beside the
 * site file. Run handles the window's side, the messages and the status line, while MakeStyles
 * lends its local log to the shared style and script objects for the time of the work. Those
 * objects outlive the call, so their connections to the log must be undone before it returns.
 */
#include "ui/model/CQVMakeStyles.h"

#include "foundation/CLogHTML.h"
#include "foundation/Preferences.h"
#include "foundation/ProgramInfo.h"
#include "pages/CQVCustomPages.h"
#include "platform/base/QVError.h"
#include "sitebuild/CQVBuild.h"
#include "sitedef/CQVDFile.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVStyles.h"

#include <optional>

namespace fs = std::filesystem;

namespace {

// An empty path stays empty; adding the slash would turn it into the root folder.
fs::path WithSlash(const fs::path& folder) {
    return folder.empty() || folder.string().back() == '/' ? folder
                                                           : fs::path(folder.string() + "/");
}

} // namespace

CQVMakeStyles::CQVMakeStyles(CQVBuild& build, CQVStyles& styles, IMessageSink& messages,
                             std::function<void(const std::string&)> status)
    : m_build(build), m_styles(styles), m_messages(messages), m_status(std::move(status)) {}

fs::path CQVMakeStyles::LogPath(const CQVDFile& file) {
    return fs::path(file.Folder()) / (file.FileTitle() + "-styles-log.htm");
}

// With a "site" folder inside, "/out" gives "/out/site/", otherwise "/out/". Joining the empty
// name adds the closing slash.
fs::path CQVMakeStyles::StylesFolder(const fs::path& outputFolder) {
    const fs::path output = WithSlash(outputFolder);
    std::error_code error;
    if (!output.empty() && fs::is_directory(output / "site", error))
        return output / "site" / "";
    return output;
}

bool CQVMakeStyles::Run(CQVDFile& file, const fs::path& inputFolder, const fs::path& outputFolder,
                        bool& needsMakeSite) {
    // The flag is the caller's, so clearing it shows the notice once; the run goes on all the
    // same.
    if (needsMakeSite) {
        Preferences::ShowMessage(m_messages, NeedsMakeSiteText);
        needsMakeSite = false;
    }
    m_status("");
    bool made = false;
    try {
        made = MakeStyles(file, inputFolder, StylesFolder(outputFolder));
        // An error has been reported and logged: the status line does not claim success.
        m_status(made ? DoneText : "");
    } catch (const QVError& error) {
        // MakeStyles deals itself with errors from the making; this catches those raised outside
        // its inner try block, such as while opening the log.
        Preferences::ReportError(m_messages, error, "");
    }
    return made;
}

bool CQVMakeStyles::MakeStyles(const CQVDFile& file, const fs::path& inputFolder,
                               const fs::path& outputFolder) {
    CLogHTML log;
    log.OpenLog(LogPath(file).string());
    log.SetTitle(file.FileTitle() + " - Make Styles Log");
    log.LogRaw("<h2>" + std::string(ProgramInfo::Title) + " - Make Styles</h2>");
    log.LogLine("Output folder=" + outputFolder.string());

    CQVScriptHost& scriptHost = m_styles.ScriptHost();
    CQVStyles::Host host;
    host.Status = [this, &log](const std::string& text, bool logIt) {
        m_status(text);
        if (logIt)
            log.LogLine(text);
    };
    host.LogLine = [&log](const std::string& line) { log.LogLine(line); };
    host.ShowMessage = [&log](const std::string& text) { log.LogNote(text); };
    m_styles.SetHost(host);
    m_styles.SetFolders(inputFolder.string(), outputFolder.string());
    scriptHost.SetErrorLog([&log](const std::string& line) { log.LogError(line); });
    m_build.ScriptErrorCount = 0;
    scriptHost.ScriptErrorCount = 0;

    // The error is held back so that the clean-up below runs in either case before it is reported.
    std::optional<QVError> pending;
    try {
        m_styles.Stylesheets_Make();
        CQVCustomPages::SupportFiles_Copy(m_build, m_styles, true);
    } catch (const QVError& error) {
        pending = error;
    } catch (const std::exception& error) {
        pending = QVError(-1, error.what(), "frmMain.MakeStyles");
    }

    // Nothing of this run may outlive it: the script host lets go of its code and objects, and
    // the style sheets and the host stop writing into this log.
    scriptHost.Reset();
    scriptHost.SetErrorLog({});
    // Between runs there is no log, so messages go to the window.
    CQVStyles::Host idle;
    idle.ShowMessage = [this](const std::string& text) {
        Preferences::ShowMessage(m_messages, text);
    };
    m_styles.SetHost(idle);
    // Back to the build's own output folder, which can differ from the one used here.
    m_styles.SetFolders(inputFolder.string(), m_build.OutputFolder().string());
    m_build.ScriptErrorCount = scriptHost.ScriptErrorCount;

    log.BlankLine();
    if (pending)
        log.LogError(Preferences::ReportError(m_messages, *pending, ""));
    log.LogErrorSummary();
    log.CloseLog();
    // Only an exception makes the run fail. Script errors are written to the log and counted for
    // the build, but leave the result true.
    return !pending;
}
