#pragma once

#include <functional>
#include <string>

// The browser window's logic without widgets. Mode 0 shows a page with a "Close" button;
// mode 4 edits an HTML text with "OK" and "Cancel", and Result and Text say how it was left:
// 1 and the edited text when confirmed, 2 when not.
class CBrowserModel {
public:
    static constexpr int ModePlain = 0;
    static constexpr int ModeHtmlEdit = 4;
    static constexpr int ResultConfirmed = 1;
    static constexpr int ResultCancelled = 2;
    static constexpr const char* SaveQuestion = "Update text to match current window contents?";
    static constexpr const char* SaveTitle = "Save text?";

    // The answer to SaveQuestion when the window is closed with its close box.
    enum class CloseAnswer { Yes, No, Cancel };
    // The text the window shows now.
    using CurrentText = std::function<std::string()>;

    int Mode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    bool Editing() const { return m_mode == ModeHtmlEdit; }
    // "OK" while editing, else "Close"; Cancel shows only while editing.
    std::string OKCaption() const { return Editing() ? "OK" : "Close"; }
    bool CancelVisible() const { return Editing(); }

    int Result() const { return m_result; }
    const std::string& Text() const { return m_text; }

    // OK (or Close): while editing the window's text is taken. The window then hides.
    void OK(const CurrentText& current);
    // Cancel: nothing is taken. The window then hides.
    void Cancel() { m_result = ResultCancelled; }
    // The close box; true when the window may close. While editing the user is asked
    // whether to take the text: Yes takes it, No takes nothing, Cancel takes nothing and
    // keeps the window open.
    bool Close(const CurrentText& current, const std::function<CloseAnswer()>& ask);

private:
    int m_mode = ModePlain;
    int m_result = 0;
    std::string m_text;
};
