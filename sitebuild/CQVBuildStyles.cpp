#include "sitebuild/CQVBuild.h"

#include "templating/CQVScriptHost.h"
#include "templating/CQVStyles.h"

void CQVBuild::Stylesheets_Make(CQVStyles& styles) {
    CQVScriptHost& scriptHost = styles.ScriptHost();
    // The style sheets and their scripts report through the build's log as every writer does.
    IBuildContext& log = *this;
    CQVStyles::Host host;
    host.Status = [&log](const std::string& text, bool logIt) { log.Status_Show(text, logIt); };
    host.LogLine = [&log](const std::string& line) { log.LogLine(line); };
    host.ShowMessage = [&log](const std::string& text) { log.SubComponent_Error(0, text); };
    styles.SetHost(host);
    styles.SetFolders(m_inputFolder.string(), m_outputFolder.string());
    scriptHost.SetErrorLog([&log](const std::string& line) { log.SubComponent_Error(2, line); });
    // The build counts script errors over all its steps; the host counts the ones it runs.
    scriptHost.ScriptErrorCount = ScriptErrorCount;
    struct CountBack {
        CQVBuild& build;
        CQVScriptHost& host;
        ~CountBack() { build.ScriptErrorCount = host.ScriptErrorCount; }
    } countBack{*this, scriptHost};
    styles.Stylesheets_Make();
}
