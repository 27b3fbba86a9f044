#pragma once

#include <QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;

// The error report window: the report's text, OK, and a button that copies the whole text to
// the clipboard so that the user can send it on.
class frmErrorMessage : public QDialog {
    Q_OBJECT

public:
    explicit frmErrorMessage(QWidget* owner);

    std::string Message() const;
    void SetMessage(const std::string& text);

protected:
    // Escape does not end the report: only OK (or Enter) does, so a report is not lost to a
    // key pressed while it opened.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CopyText();

    QPlainTextEdit* m_txtMessage = nullptr;
    std::string m_message;
};
