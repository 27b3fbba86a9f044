#include "sitebuild/StartupChecks.h"

#include "foundation/Capitalize.h"
#include "foundation/IMessageSink.h"
#include "foundation/Preferences.h"
#include "foundation/ProgramFolders.h"
#include "platform/base/QVError.h"
#include "platform/script/RegExp.h"
#include "platform/script/RegExpMatches.h"
#include "platform/xml/XmlDocument.h"
#include "tmg/CTMGDate.h"

#include <algorithm>
#include <exception>
#include <ostream>

namespace fs = std::filesystem;

namespace {

const char* const BrowserDirections =
    "A browser window will open when you click OK. Please follow the directions on that page to "
    "correct the problem.";
const char* const PageDirections =
    "Please follow the directions on the help page named below to correct the problem.";

// The failure's message with its OK button, then its help page: opened in the browser when
// the session can open one, else named.
void ReportFailure(IMessageSink& messages, std::ostream& out, const fs::path& programFolder,
                   const char* title, const std::string& failure, const char* page,
                   const StartupChecks::HelpPageOpener& openPage) {
    const fs::path help = StartupChecks::HelpPage(programFolder, page);
    messages.ShowMessage(title, failure + " " + (openPage ? BrowserDirections : PageDirections),
                         {"OK"}, 0);
    if (!openPage || !openPage(help))
        out << "Help page: " << help.string() << std::endl;
}

} // namespace

std::string StartupChecks::CheckWindowsScript() {
    try {
        RegExp pattern;
        pattern.SetPattern("\\[L=[^]]+\\]");
        pattern.SetGlobal(true);
        const std::string sample = std::string("[L=ENGLISH][R=Principal][P] ") +
                                   "<was|and [PO] were> adopted <[D]><[L]>" +
                                   "[R=Witness][W] witnessed the adoption of [P] <and [PO]> "
                                   "<[D]> <[L]>";
        RegExpMatches matches = pattern.Execute(sample);
        bool ok = true;
        for (const RegExpMatch& match : matches)
            if (match.FirstIndex() > 1000)
                ok = false;
        if (ok)
            return {};
    } catch (const std::exception&) {
    }
    return "The Windows Script subsystem is not working properly.";
}

std::string StartupChecks::CheckMSXML() {
    try {
        XmlDocument document = XmlDocument::LoadText("<check/>");
        if (document.Root())
            return {};
    } catch (const std::exception&) {
    }
    return "Microsoft XML Core Services (MSXML) is not working properly.";
}

fs::path StartupChecks::HelpPage(const fs::path& programFolder, std::string_view page) {
    if (auto found = ProgramFolders::FindProgramFile(programFolder, "", page))
        return *found;
    std::string relative(page);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return programFolder / relative;
}

bool StartupChecks::RunSelfTests(IMessageSink& messages, std::ostream& out,
                                 const fs::path& programFolder, const SelfTests& tests,
                                 const HelpPageOpener& openPage) {
    if (std::string failure = tests.WindowsScript(); !failure.empty()) {
        ReportFailure(messages, out, programFolder, ScriptErrorTitle, failure, ScriptHelpPage,
                      openPage);
        return false;
    }
    if (std::string failure = tests.MSXML(); !failure.empty())
        ReportFailure(messages, out, programFolder, XmlErrorTitle, failure, XmlHelpPage, openPage);
    return true;
}

bool StartupChecks::StartMainWindow(IMessageSink& messages, int16_t& stage,
                                    std::shared_ptr<CTMGDate>& personDate,
                                    const std::function<std::shared_ptr<CTMGDate>()>& makeDate) {
    try {
        stage = 2;
        personDate = makeDate();
        stage = 3;
        Capitalize::Init();
        stage = -1;
        return true;
    } catch (const QVError& error) {
        Preferences::ReportError(messages, error, "", stage);
    } catch (const std::exception& error) {
        Preferences::ReportError(messages, QVError(-1, error.what(), "Preferences.StartMainWindow"),
                                 "", stage);
    }
    return false;
}
