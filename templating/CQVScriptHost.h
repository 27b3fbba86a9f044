#pragma once

#include "platform/script/IScriptObject.h"
#include "platform/script/ScriptHost.h"
#include "templating/PageSets.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CQVSiteObject;
class CScriptDatabase;
class CScriptPage;

// The page-script host of the program: one script engine for the whole run, the registration
// of the objects page scripts see (Site with its members global, Page, Database, and Exhibit or
// the caller's object), and the expansion of template text: literal text with expression
// blocks "<%= ... %>" and code blocks "<% ... %>". A failing block leaves an "Error! " line in
// the page, a line in the build log and one more in ScriptErrorCount; the page goes on.
class CQVScriptHost {
public:
    static constexpr int PageSetCount = PageSets::Count;
    // How often a page writer expands a text that keeps producing "<%" before it gives up.
    static constexpr int MaxExpansionPasses = 16;

    CQVScriptHost();

    // The objects of a build. The site object is always registered; the database and default
    // exhibit when given.
    void SetSite(std::shared_ptr<CQVSiteObject> site) { m_site = std::move(site); }
    const std::shared_ptr<CQVSiteObject>& SiteObject() const { return m_site; }
    void SetDatabase(std::shared_ptr<CScriptDatabase> database) {
        m_database = std::move(database);
    }
    void SetDefaultExhibit(std::shared_ptr<IScriptObject> exhibit) {
        m_defaultExhibit = std::move(exhibit);
    }
    // The build's main page context, whose page set names the place in error texts.
    void SetMainPageContext(std::shared_ptr<CScriptPage> page) { m_mainPage = std::move(page); }
    // Lets go of every object and all code, as at the end of a build, so nothing of the build
    // outlives it in the host.
    void Reset();
    // Where errors go: the build log's error lines.
    void SetErrorLog(std::function<void(const std::string&)> logError) {
        m_logError = std::move(logError);
    }

    // Expands a page's text with a fresh engine holding the page's objects and the script
    // module of its page set. A module that does not compile raises its error (the text is not
    // expanded). The result is in ScriptOutput().
    void Script_RunPage(const std::shared_ptr<CScriptPage>& page, std::string_view text,
                        std::shared_ptr<IScriptObject> extraObject = nullptr,
                        const std::string& extraName = {});
    // Script_RunPage again and again while the text still holds "<%" (text that a script
    // wrote, such as an included file, is expanded in the next pass), at most
    // MaxExpansionPasses times; past that the log gets an error and the text is left as is.
    std::string Script_RunPageFully(const std::shared_ptr<CScriptPage>& page, std::string text,
                                    std::shared_ptr<IScriptObject> extraObject = nullptr,
                                    const std::string& extraName = {});
    // The expansion alone, with whatever the engine holds.
    void Script_ExpandTemplate(std::string_view text);
    // The engine's last error: its description, " near "<source text>"" and the context.
    std::string Script_ErrorText(std::string_view context) const;

    const std::string& ScriptOutput() const { return *m_output; }
    void ClearScriptOutput() { m_output->clear(); }
    // The buffer that TextOut of a page (or of a caller's own object) appends to.
    const std::string& ScriptContext() const { return m_context; }
    // A style sheet under way names its rule and selector here.
    void SetScriptContext(std::string context) { m_context = std::move(context); }

    int32_t ScriptErrorCount = 0;
    // The script module of each page set ("Option Explicit" and its module files).
    std::array<std::string, PageSetCount> PageSetScripts;

    ScriptHost& Host() { return m_host; }
    static const std::string& PageSets_GetName(int32_t pageSetNumber);

private:
    void ExpandExpression(std::string_view expression);
    void ExpandCode(std::string_view code);
    void Fail(const std::string& logLine, const std::string& pageLine);

    ScriptHost m_host;
    std::shared_ptr<std::string> m_output;
    std::string m_context;
    std::shared_ptr<CQVSiteObject> m_site;
    std::shared_ptr<CScriptDatabase> m_database;
    std::shared_ptr<IScriptObject> m_defaultExhibit;
    std::shared_ptr<CScriptPage> m_mainPage;
    std::function<void(const std::string&)> m_logError;
};
