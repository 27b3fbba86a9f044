#include "ui/window/frmErrorMessage.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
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

    m_txtMessage = new QPlainTextEdit(this);
    m_txtMessage->setObjectName("txtMessage");
    m_txtMessage->setReadOnly(true);
    m_txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_txtMessage->setBackgroundRole(QPalette::Button);
    m_txtMessage->viewport()->setBackgroundRole(QPalette::Button);
    m_txtMessage->document()->setDocumentMargin(3);

    auto* ok = new QPushButton("&OK", this);
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* copy = new QPushButton("&Copy Text to Clipboard", this);
    copy->setObjectName("cmdCopyText");
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this, &frmErrorMessage::CopyText);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addStretch();
    buttons->addWidget(copy);
    auto* body = new QVBoxLayout;
    body->addWidget(m_txtMessage, 1);
    body->addLayout(buttons);
    auto* top = new QHBoxLayout;
    auto* iconColumn = new QVBoxLayout;
    iconColumn->addWidget(icon);
    iconColumn->addStretch();
    top->addLayout(iconColumn);
    top->addLayout(body, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 0);
    outer->addLayout(top, 1);
    auto* status = new QStatusBar(this);
    status->setObjectName("StatusBar1");
    status->setSizeGripEnabled(false);
    outer->addWidget(status);
}

std::string frmErrorMessage::Message() const {
    return m_message;
}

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
