/*
 * Shows one report until the user presses OK. The text is held twice: m_message keeps it exactly
 * as given for Message and the clipboard, and the text box only displays it. Enter works as OK,
 * while Escape is swallowed.
 */
#include "ui/window/frmErrorMessage.h"

#include "ui/window/MessageWindowFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

frmErrorMessage::frmErrorMessage(QWidget* owner) : QDialog(owner) {
    setObjectName("frmErrorMessage");
    // A fixed dialog without a close box: OK (or Enter) ends it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(401, 208);

    auto* icon = new QLabel(this);
    icon->setObjectName("imgIcon");
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    icon->setFixedSize(32, 32);

    m_txtMessage = MessageWindowFrame::NewMessageText(this);

    auto* ok = new QPushButton("&OK", this);
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* copy = new QPushButton("&Copy Text to Clipboard", this);
    copy->setObjectName("cmdCopyText");
    // Otherwise Copy would become the Enter button while it has the focus; this way Enter still
    // means OK.
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this, &frmErrorMessage::CopyText);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addStretch();
    buttons->addWidget(copy);
    auto* iconColumn = new QVBoxLayout;
    iconColumn->addWidget(icon);
    iconColumn->addStretch();
    MessageWindowFrame::Arrange(*this, iconColumn, m_txtMessage, buttons, false);
}

std::string frmErrorMessage::Message() const {
    return m_message;
}

// The box turns CR LF into plain line feeds, so its text could not stand in for m_message when the
// report is copied.
void frmErrorMessage::SetMessage(const std::string& text) {
    m_message = text;
    m_txtMessage->setPlainText(QString::fromStdString(text));
}

void frmErrorMessage::CopyText() {
    // The report as it was given, CR LF line ends included.
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(m_message));
}

void frmErrorMessage::keyPressEvent(QKeyEvent* event) {
    // QDialog would close the window on Escape; here the key is accepted and goes no further.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
