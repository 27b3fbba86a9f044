/*
 * Builds a message dialog whose two pictures and four buttons all exist from the start and are
 * only shown or hidden. A caller sets the text, reveals buttons with AddButton, runs the dialog
 * and reads the clicked index from ResultCode. AddButton only notes which button is the default;
 * showEvent applies it on opening. A click stores its index, closes the window and takes the
 * buttons back to a lone OK, ready for the next message.
 */
#include "ui/window/frmMessage.h"

#include "ui/window/MessageWindowFrame.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr const char* OkCaption = "&OK";

} // namespace

frmMessage::frmMessage(QWidget* owner) : QDialog(owner) {
    setObjectName("frmMessage");
    // No close box: the window closes through its buttons, Escape or F9.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(426, 323);

    auto* icons = new QVBoxLayout;
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_MessageBoxInformation,
                                               QStyle::SP_MessageBoxQuestion};
    // Index 0 is the information picture and 1 the question picture; SetIcon and QuestionShown
    // rely on this order.
    for (int index = 0; index < 2; ++index) {
        m_imgIcon[index] = new QLabel(this);
        m_imgIcon[index]->setObjectName(QString("imgIcon(%1)").arg(index));
        m_imgIcon[index]->setPixmap(style()->standardIcon(pictures[index]).pixmap(32, 32));
        m_imgIcon[index]->setFixedSize(32, 32);
        icons->addWidget(m_imgIcon[index]);
    }
    icons->addStretch();
    m_imgIcon[1]->hide();

    m_txtMessage = MessageWindowFrame::NewMessageText(this);
    QFont font("serif");
    font.setStyleHint(QFont::Serif);
    font.setPointSize(12);
    m_txtMessage->setFont(font);

    auto* buttons = new QHBoxLayout;
    for (int index = 0; index < ButtonCount; ++index) {
        m_cmds[index] = new QPushButton(this);
        m_cmds[index]->setObjectName(QString("cmds(%1)").arg(index));
        m_cmds[index]->setMinimumSize(81, 38);
        // Without this, a button would become the default merely by getting the focus. Enter now
        // goes to the button set as default.
        m_cmds[index]->setAutoDefault(false);
        connect(m_cmds[index], &QPushButton::clicked, this, [this, index] { Clicked(index); });
        buttons->addWidget(m_cmds[index]);
    }
    buttons->addStretch();
    m_cmds[0]->setText(OkCaption);
    m_cmds[0]->setDefault(true);
    for (int index = 1; index < ButtonCount; ++index)
        m_cmds[index]->hide();

    MessageWindowFrame::Arrange(*this, icons, m_txtMessage, buttons, true);
}

std::string frmMessage::Message() const {
    return m_txtMessage->toPlainText().toStdString();
}

void frmMessage::SetMessage(const std::string& text) {
    m_txtMessage->setPlainText(QString::fromStdString(text));
}

// An index outside 0 to 3 makes at() throw std::out_of_range; -1 does too, as the cast turns it
// into a huge number. Each call sets the picture again, so the last one decides: 0 then 1 ends
// with the question picture, 1 then 0 with the information picture.
void frmMessage::AddButton(int index, const std::string& caption, bool isDefault) {
    QPushButton* button = m_cmds.at(static_cast<std::size_t>(index));
    button->setText(QString::fromStdString(caption));
    if (isDefault)
        m_focusButton = index;
    button->show();
    SetIcon(index == 0 ? InformationIcon : QuestionIcon);
}

void frmMessage::SetIcon(int32_t iconCode) {
    m_imgIcon[0]->setVisible(iconCode == InformationIcon);
    m_imgIcon[1]->setVisible(iconCode != InformationIcon);
}

QPushButton* frmMessage::Button(int index) const {
    return m_cmds.at(static_cast<std::size_t>(index));
}

// isHidden tells whether the picture itself was hidden; isVisible would be false for both pictures
// until the window is on screen.
bool frmMessage::QuestionShown() const {
    return !m_imgIcon[1]->isHidden();
}

void frmMessage::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_cmds[m_focusButton]->setDefault(true);
    m_cmds[m_focusButton]->setFocus();
}

// The second button is tested first, so with two buttons Escape gives result 1 through Clicked,
// and only otherwise falls through to the plain close.
void frmMessage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !m_cmds[1]->isHidden()) {
        Clicked(1);
        return;
    }
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F9) {
        hide();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The result is stored before accept, whose signals may lead a receiver to read it. Reset comes
// last, when the window is already hidden, so the user does not see the buttons change.
void frmMessage::Clicked(int index) {
    m_resultCode = static_cast<int16_t>(index);
    accept();
    Reset();
}

void frmMessage::Reset() {
    for (int index = ButtonCount - 1; index >= 1; --index)
        m_cmds[index]->hide();
    m_cmds[0]->setText(OkCaption);
    // Back to OK, since the button noted before may now be hidden and could not take the focus.
    m_focusButton = 0;
}
