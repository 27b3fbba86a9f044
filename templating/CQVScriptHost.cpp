/*
 * Turns template text into page text by running its script blocks in one engine. A run empties the
 * engine, registers the page's objects, compiles the page set's module and then walks the text,
 * appending literals and block results to a single buffer. The page object is given that same
 * buffer, so text a script writes lands where its block stood. A failed block is reported and the
 * walk carries on, while a failed module throws before the walk starts.
 */
#include "templating/CQVScriptHost.h"

#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"
#include "templating/CQVSiteObject.h"
#include "templating/CScriptDatabase.h"
#include "templating/CScriptPage.h"

namespace {
// Code this long is left out of the error line written into the page.
constexpr std::size_t LongCode = 512;
} // namespace

CQVScriptHost::CQVScriptHost() : m_output(std::make_shared<std::string>()) {}

const std::string& CQVScriptHost::PageSets_GetName(int32_t pageSetNumber) {
    return PageSets::Name(pageSetNumber);
}

// Keeps the error count, the page set modules, the context and the last output. The log callback
// goes too, so the next build must set it again to have its errors logged.
void CQVScriptHost::Reset() {
    m_host.Reset();
    m_site.reset();
    m_database.reset();
    m_defaultExhibit.reset();
    m_mainPage.reset();
    m_logError = nullptr;
}

void CQVScriptHost::Script_RunPage(const std::shared_ptr<CScriptPage>& page, std::string_view text,
                                   std::shared_ptr<IScriptObject> extraObject,
                                   const std::string& extraName) {
    m_host.Reset();
    if (m_site) {
        m_host.AddObject("Site", m_site, true);
    }
    if (page) {
        page->SetOutput(m_output);
        m_host.AddObject("Page", page);
    }
    if (m_database) {
        m_host.AddObject("Database", m_database);
    }
    // The name decides, not the object: a non-empty name displaces the default exhibit, and with
    // an empty name extraObject is ignored.
    if (!extraName.empty()) {
        m_host.AddObject(extraName, std::move(extraObject));
    } else if (m_defaultExhibit) {
        m_host.AddObject("Exhibit", m_defaultExhibit);
    }
    if (page) {
        int32_t number = page->PageSetNumber();
        // A number outside 0 to PageSetCount - 1, such as -1, falls back to module 0.
        const std::string& module = number >= 0 && number < PageSetCount
                                        ? PageSetScripts[static_cast<std::size_t>(number)]
                                        : PageSetScripts[0];
        if (!module.empty() && !m_host.AddCode(module)) {
            ++ScriptErrorCount;
            std::string message =
                Script_ErrorText(" in scripts for " + PageSets_GetName(number) + ".");
            if (m_logError) {
                m_logError(message);
            }
            throw QVError(m_host.Error().Number, message, m_host.Error().Source);
        }
    }
    Script_ExpandTemplate(text);
}

std::string CQVScriptHost::Script_RunPageFully(const std::shared_ptr<CScriptPage>& page,
                                               std::string text,
                                               std::shared_ptr<IScriptObject> extraObject,
                                               const std::string& extraName) {
    for (int pass = 0; text.find("<%") != std::string::npos; ++pass) {
        if (pass == MaxExpansionPasses) {
            if (m_logError) {
                m_logError("The page " + std::string(page ? page->FileSpec() : "") +
                           " still holds script blocks after " +
                           std::to_string(MaxExpansionPasses) +
                           " expansions; its scripts keep writing \"<%\".");
            }
            break;
        }
        Script_RunPage(page, text, extraObject, extraName);
        // Copied, because the next pass clears m_output while it still reads from text.
        text = *m_output;
    }
    return text;
}

void CQVScriptHost::Script_ExpandTemplate(std::string_view text) {
    m_output->clear();
    m_context.clear();
    if (m_mainPage && !m_mainPage->PageSet().empty()) {
        m_context = " in PageSet " + m_mainPage->PageSet();
    }
    std::size_t copy = 0;
    while (copy < text.size()) {
        std::size_t open = text.find("<%", copy);
        if (open == std::string_view::npos) {
            break;
        }
        m_output->append(text.substr(copy, open - copy));
        // The "%" of "<%" never closes the block: the search starts after it.
        std::size_t close = text.find("%>", open + 2);
        if (close == std::string_view::npos) {
            return; // an unclosed block and everything after it are dropped
        }
        // The close found is at least open + 2, so this index is in range. For A<%=x%>B, open is 1
        // and close is 5: the expression is the one character at 4, and copying resumes at 7.
        if (text[open + 2] == '=') {
            ExpandExpression(text.substr(open + 3, close - open - 3));
        } else {
            ExpandCode(text.substr(open + 2, close - open - 2));
        }
        copy = close + 2;
    }
    if (copy < text.size()) {
        m_output->append(text.substr(copy));
    }
}

void CQVScriptHost::ExpandExpression(std::string_view expression) {
    ScriptVariant value = m_host.Eval(expression);
    if (m_host.Error().Number != 0) {
        std::string line = Script_ErrorText(m_context) + " from " + std::string(expression);
        Fail(line, "Error! " + line + "\r\n");
        return;
    }
    std::string out;
    try {
        // An object with no text of its own is reduced with ToValue() and tried once more; the
        // null test keeps an empty object reference out of that.
        if (value.TryToString(out)) {
            m_output->append(out);
        } else if (value.IsObject() && value.Object() && value.ToValue().TryToString(out)) {
            m_output->append(out);
        }
    } catch (...) {
        // A value with no text adds nothing.
    }
}

void CQVScriptHost::ExpandCode(std::string_view code) {
    std::string procedure;
    procedure.reserve(code.size() + 20);
    // The line breaks keep a comment at the end of the block from swallowing End Sub. Each block
    // is a whole procedure, so a loop must begin and end inside one block. The added text is 19
    // characters, within the 20 reserved.
    procedure.append("Sub Main\r\n").append(code).append("\r\nEnd Sub");
    // A block that did not compile is not run: running would repeat the previous block.
    if (m_host.AddCode(procedure)) {
        m_host.Run("Main");
        if (m_host.Error().Number == 0) {
            return;
        }
    }
    std::string text = Script_ErrorText(m_context);
    std::string pageLine = "Error! " + text;
    if (Utf8::Length(code) < LongCode) {
        pageLine += " from " + std::string(code);
    }
    Fail(text, pageLine + "\r\n");
}

// Text the block wrote before it failed stays in the page, ahead of this line.
void CQVScriptHost::Fail(const std::string& logLine, const std::string& pageLine) {
    ++ScriptErrorCount;
    if (m_logError) {
        m_logError(logLine);
    }
    m_output->append(pageLine);
}

// Reads the engine's current error, so it must be called before the engine is used again.
std::string CQVScriptHost::Script_ErrorText(std::string_view context) const {
    const ScriptHostError& error = m_host.Error();
    std::string text = error.Description;
    if (!error.Text.empty()) {
        text += " near \"" + error.Text + "\"";
    }
    text.append(context);
    return text;
}
