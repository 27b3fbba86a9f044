#pragma once

#include "ui/model/CBrowserModel.h"

#include <QDialog>

#include <functional>
#include <string>

class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
class QTimer;

// The browser window. Mode 0 shows a page read-only with a "Close" button. Mode 4 is the HTML
// editor: the HTML source in a text area beside a preview of it, with "OK" and "Cancel"; the
// caller sets the text, shows the window modally and reads Result (1 confirmed, 2 not) and
// Text. CBrowserModel holds the logic.
class frmBrowser : public QDialog {
    Q_OBJECT

public:
    explicit frmBrowser(QWidget* owner);

    void SetMode(int mode);
    int Result() const { return m_model.Result(); }
    const std::string& Text() const { return m_model.Text(); }
    // The text to edit in mode 4.
    void SetText(const std::string& text);
    // Shows a page: a local file (path or file URL) here, any other address in the user's
    // web browser.
    void SetURL(const std::string& address);
    // Sizes the window and centres it on its owner.
    void PlaceOnOwner(int width, int height);

    // The help page F1 opens from the program's help folder; none when empty.
    std::string HelpPageLink;
    // Opens a help page; the caller sets it (F1 does nothing without it).
    std::function<void(const std::string& page)> Help_Open;
    // The answer to "Update text to match current window contents?"; tests replace it. By
    // default a question window.
    std::function<CBrowserModel::CloseAnswer()> AskSaveText;

    QPlainTextEdit* Source() const { return m_source; }
    QTextBrowser* Page() const { return m_page; }
    QPushButton* OKButton() const { return m_cmdOK; }
    QPushButton* CancelButton() const { return m_cmdCancel; }
    // The source area's "Paste HTML Text": the HTML fragment of the clipboard, when it
    // offers one, in place of the selection.
    void PasteHtml();

public slots:
    // The close box and Escape: while editing, first asks whether to take the text.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowSourceMenu(const QPoint& position);
    std::string SourceText() const;

    CBrowserModel m_model;
    QPlainTextEdit* m_source = nullptr;
    QTextBrowser* m_page = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QTimer* m_preview = nullptr;
};
