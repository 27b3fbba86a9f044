#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;

// The small password window: a prompt, a box that shows "*" for each character and OK/Cancel.
// OK keeps the typed text as the password, Cancel (or Escape) the empty text.
class frmPassword : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* DefaultPrompt = "Enter your &password:";

    explicit frmPassword(QWidget* owner);

    std::string Prompt() const;
    void SetPrompt(const std::string& prompt);
    const std::string& Password() const { return m_password; }

    // The prompt routine: caption and prompt replace the window's own when not empty; returns
    // the password, "" when the user cancelled.
    static std::string AskPassword(QWidget* owner, const std::string& caption,
                                   const std::string& prompt);

private:
    QLabel* m_lblPrompt = nullptr;
    QLineEdit* m_txtPassword = nullptr;
    std::string m_password;
};
