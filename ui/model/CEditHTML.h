#pragma once

#include <functional>
#include <string>

// One edit of a field's HTML text in the HTML editor window. The window is the caller's
// (ShowWindow: it shows the caption and text modally and reports how it was left); the edit
// keeps what the field may take from it. The text goes into the window's source editor as it
// is and comes back as the user left it: no page and no file stands between them, so page
// scripts such as "<%=Page.Title%>" and plain "<" or "&" need no escaping.
class CEditHTML {
public:
    static constexpr int ResultNothing = 0;
    static constexpr int ResultConfirmed = 1;
    static constexpr int ResultCancelled = 2;

    struct WindowOutcome {
        int Result = ResultNothing;
        std::string Text;
    };
    using ShowWindow =
        std::function<WindowOutcome(const std::string& caption, const std::string& text)>;

    // True when the user confirmed; Text() then holds the edited text. An error of show
    // reaches the caller with Result() and Text() as they were before.
    bool Edit(const std::string& caption, const std::string& text, const ShowWindow& show);

    // 1 confirmed, 2 cancelled, 0 nothing.
    int Result() const { return m_result; }
    // The edited text; "" unless confirmed.
    const std::string& Text() const { return m_text; }

private:
    int m_result = ResultNothing;
    std::string m_text;
};
