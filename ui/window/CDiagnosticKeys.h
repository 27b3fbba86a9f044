#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class CQVProgram;
class IMessageSink;
class QKeyEvent;
class QWidget;

// The main window's Ctrl+Shift diagnostics: IDs in the build's messages (I), the HTML editor's
// work folder deleted (H), the person-page limit of test builds (T), the property search by
// name (N) or value (V), and the window back at its standard place and size (W).
class CDiagnosticKeys {
public:
    using StatusLine = std::function<void(const std::string& text)>;

    CDiagnosticKeys(QWidget& window, CQVProgram& program, IMessageSink& messages,
                    StatusLine status);

    // True when the key was one of the diagnostics, which then ran.
    bool KeyDown(const QKeyEvent& key);
    bool ShowIDs() const { return m_showIDs; }

    void HtmlEditorFolder_Delete();
    void PersonPageLimit_Ask();
    void Properties_Search(bool byName);

    // The input box of the diagnostics (title, prompt, default text); nothing when cancelled.
    // Tests replace it.
    std::function<std::optional<std::string>(const std::string&, const std::string&,
                                             const std::string&)>
        InputBox;
    // Where the HTML editor keeps its work folder.
    std::filesystem::path TempFolder;

private:
    QWidget& m_window;
    CQVProgram& m_program;
    IMessageSink& m_messages;
    StatusLine m_status;
    bool m_showIDs = false;
};
