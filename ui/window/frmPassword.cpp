/*
 * Asks for a password in a small modal window. The typed text reaches m_password only through OK,
 * and any rejection empties it, so Password() never gives text the user did not confirm.
 * AskPassword wraps the whole course: build, adjust, run, return.
 */
#include "ui/window/frmPassword.h"

#include "ui/controls/OkCancelButtons.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmPassword::frmPassword(QWidget* owner) : QDialog(owner) {
    setObjectName("frmPassword");
    setWindowTitle("Password");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    m_lblPrompt = new QLabel(QString::fromUtf8(DefaultPrompt), this);
    m_lblPrompt->setObjectName("lblPrompt");
    m_lblPrompt->setWordWrap(true);
    m_lblPrompt->setMinimumWidth(300);
    layout->addWidget(m_lblPrompt);
    m_txtPassword = new QLineEdit(this);
    m_txtPassword->setObjectName("txtPassword");
    m_txtPassword->setEchoMode(QLineEdit::Password);
    m_txtPassword->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The buddy makes the ampersand in the prompt work: Alt+P in the default prompt moves to the
    // box. A prompt given to SetPrompt needs its own ampersand for this, and "&&" for a literal
    // one.
    m_lblPrompt->setBuddy(m_txtPassword);
    layout->addWidget(m_txtPassword);

    const auto [ok, cancel] = AddOkCancelButtons(*this, *layout);
    connect(ok, &QPushButton::clicked, this, [this] {
        m_password = m_txtPassword->text().toStdString();
        accept();
    });
    // Escape rejects the dialog as Cancel does.
    connect(this, &QDialog::rejected, this, [this] { m_password.clear(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A fixed window that still grows with a longer prompt.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::string frmPassword::Prompt() const {
    return m_lblPrompt->text().toStdString();
}

void frmPassword::SetPrompt(const std::string& prompt) {
    m_lblPrompt->setText(QString::fromStdString(prompt));
}

// The result is a copy, as the window ends with this call. OK on an empty box also returns "".
std::string frmPassword::AskPassword(QWidget* owner, const std::string& caption,
                                     const std::string& prompt) {
    frmPassword window(owner);
    if (!caption.empty())
        window.setWindowTitle(QString::fromStdString(caption));
    if (!prompt.empty())
        window.SetPrompt(prompt);
    window.exec();
    return window.Password();
}
