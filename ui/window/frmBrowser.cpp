/*
 * Joins an HTML source field and a rendered page in one dialog, with CBrowserModel deciding
 * captions, visibility, result and whether the window may close. Edits run from the source field
 * through a short timer to the page; on leaving, the model fetches the source text through a
 * callback. The OK button, the Cancel button and reject each consult the model first and then end
 * the dialog with done. An event filter on the four child widgets sees their keys before they do.
 */
#include "ui/window/frmBrowser.h"

#include "ui/controls/QtText.h"
#include "ui/window/cCustomClipboard.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace {

// The preview follows the source once typing pauses, not on every key.
constexpr int PreviewDelayMs = 300;

} // namespace

frmBrowser::frmBrowser(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmBrowser");
    setWindowTitle("Browser");
    setModal(true);
    setSizeGripEnabled(true);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_source = new QPlainTextEdit(splitter);
    m_source->setObjectName("txtSource");
    m_source->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_source->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_source, &QPlainTextEdit::customContextMenuRequested, this,
            &frmBrowser::ShowSourceMenu);
    m_page = new QTextBrowser(splitter);
    m_page->setObjectName("ie");
    // The page is only looked at: a link is never followed, here or outside.
    m_page->setOpenLinks(false);
    m_page->setOpenExternalLinks(false);
    splitter->addWidget(m_source);
    splitter->addWidget(m_page);

    m_cmdOK = new QPushButton("Close", this);
    m_cmdOK->setObjectName("cmdOK");
    // With no default or auto-default button, Enter does not press one and close the window by
    // accident.
    m_cmdOK->setDefault(false);
    m_cmdOK->setAutoDefault(false);
    m_cmdCancel = new QPushButton("Cancel", this);
    m_cmdCancel->setObjectName("cmdCancel");
    m_cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    // The model is given a function for the text, not the text itself, so it can read the field
    // when it needs it. Its result then sets the dialog code.
    connect(m_cmdOK, &QPushButton::clicked, this, [this] {
        m_model.OK([this] { return SourceText(); });
        done(m_model.Result() == CBrowserModel::ResultConfirmed ? Accepted : Rejected);
    });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] {
        m_model.Cancel();
        done(Rejected);
    });

    m_preview = new QTimer(this);
    m_preview->setSingleShot(true);
    m_preview->setInterval(PreviewDelayMs);
    connect(m_preview, &QTimer::timeout, this,
            [this] { m_page->setHtml(m_source->toPlainText()); });
    // Each change restarts the single-shot countdown: keys at 0 and 200 ms give one preview at 500
    // ms, not two.
    connect(m_source, &QPlainTextEdit::textChanged, m_preview, qOverload<>(&QTimer::start));

    // Every key of the window passes our key rules first.
    for (QWidget* widget : {static_cast<QWidget*>(m_source), static_cast<QWidget*>(m_page),
                            static_cast<QWidget*>(m_cmdOK), static_cast<QWidget*>(m_cmdCancel)})
        widget->installEventFilter(this);

    // Only Yes and No are matched by name; any other way out of the question counts as Cancel.
    AskSaveText = [this] {
        const auto answer = QMessageBox::question(
            this, CBrowserModel::SaveTitle, CBrowserModel::SaveQuestion,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        return answer == QMessageBox::Yes  ? CBrowserModel::CloseAnswer::Yes
               : answer == QMessageBox::No ? CBrowserModel::CloseAnswer::No
                                           : CBrowserModel::CloseAnswer::Cancel;
    };
    // Comes last because SetMode touches the buttons and the source field, which must exist by
    // then.
    SetMode(CBrowserModel::ModePlain);
}

// The mode goes to the model first, as the caption and visibility below are read back from it.
void frmBrowser::SetMode(int mode) {
    m_model.SetMode(mode);
    m_cmdOK->setText(Q(m_model.OKCaption()));
    m_cmdCancel->setVisible(m_model.CancelVisible());
    m_source->setVisible(m_model.Editing());
}

void frmBrowser::SetText(const std::string& text) {
    m_source->setPlainText(Q(text));
    // Setting the text has just started the timer through textChanged. Stopping it and filling the
    // page here shows the preview at once and avoids drawing it a second time.
    m_preview->stop();
    m_page->setHtml(m_source->toPlainText());
    m_source->setFocus();
}

void frmBrowser::SetURL(const std::string& address) {
    // Turns what a user might type, such as a bare file path, into a full URL, so that the test
    // for a local file works on either form.
    QUrl url = QUrl::fromUserInput(Q(address));
    if (url.isLocalFile())
        m_page->setSource(url);
    else
        QDesktopServices::openUrl(url);
}

void frmBrowser::PlaceOnOwner(int width, int height) {
    resize(width, height);
    if (QWidget* owner = parentWidget()) {
        const QRect frame = owner->window()->frameGeometry();
        // For an owner centred at 500, 400 and a size of 600 by 400, the corner goes to 200, 200.
        // Without an owner the window is only resized.
        move(frame.center() - QPoint(width / 2, height / 2));
    }
}

void frmBrowser::PasteHtml() {
    cCustomClipboard clipboard;
    if (!clipboard.ClipboardHasHTML(this))
        return;
    // Inserting through the cursor keeps the step undoable and sets off textChanged, so the
    // preview follows a paste as it follows typing.
    m_source->textCursor().insertText(Q(clipboard.GetClipboardHTML(this)));
}

void frmBrowser::ShowSourceMenu(const QPoint& position) {
    // The caller owns the menu Qt creates here. The pointer frees it after exec, which returns
    // only when the menu has closed.
    std::unique_ptr<QMenu> menu(m_source->createStandardContextMenu(position));
    QAction* pasteHtml = menu->addAction("Paste &HTML Text");
    pasteHtml->setEnabled(!m_source->isReadOnly() && cCustomClipboard().ClipboardHasHTML(this));
    connect(pasteHtml, &QAction::triggered, this, &frmBrowser::PasteHtml);
    // The position arrives in the viewport's coordinates, so the viewport does the mapping to the
    // screen.
    menu->exec(m_source->viewport()->mapToGlobal(position));
}

std::string frmBrowser::SourceText() const {
    return m_source->toPlainText().toStdString();
}

// A window that is not visible ends without a question. Otherwise the model decides, asking
// through AskSaveText if it needs to; when it refuses, nothing happens here and the window stays
// open with its text.
void frmBrowser::reject() {
    if (!isVisible() || m_model.Close([this] { return SourceText(); }, AskSaveText))
        done(m_model.Result() == CBrowserModel::ResultConfirmed ? Accepted : Rejected);
}

// Returning true consumes the key, so the focused widget never sees it; everything not handled
// here goes on as usual.
bool frmBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F1) {
        // F1 is consumed even when there is no page or no handler, so it has no other effect.
        if (!HelpPageLink.empty() && Help_Open)
            Help_Open(HelpPageLink);
        return true;
    }
    // Ctrl+A, with Shift or Alt as well, selects the whole text of the field.
    if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier)) {
        // With the focus on a button there is no text to select, yet the key is still consumed.
        if (watched == m_source)
            m_source->selectAll();
        else if (watched == m_page)
            m_page->selectAll();
        return true;
    }
    // F7 opens no second editor from the editor.
    if (key->key() == Qt::Key_F7)
        return true;
    return QDialog::eventFilter(watched, event);
}
