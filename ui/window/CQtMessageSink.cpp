#include "ui/window/CQtMessageSink.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

void CQtMessageSink::ShowReport(const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Ok, m_owner);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

int16_t CQtMessageSink::ShowMessage(const std::string& title, const std::string& text,
                                    const std::vector<std::string>& captions,
                                    int16_t defaultIndex) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::NoButton, m_owner);
    std::vector<QPushButton*> buttons;
    for (const std::string& caption : captions)
        buttons.push_back(box.addButton(QString::fromStdString(caption), QMessageBox::ActionRole));
    if (defaultIndex >= 0 && static_cast<std::size_t>(defaultIndex) < buttons.size())
        box.setDefaultButton(buttons[static_cast<std::size_t>(defaultIndex)]);
    // Escape answers as the cancel button (the second) when there is one, else as the first.
    if (!buttons.empty())
        box.setEscapeButton(buttons.size() > 1 ? buttons[1] : buttons[0]);
    box.exec();
    for (std::size_t index = 0; index < buttons.size(); ++index)
        if (box.clickedButton() == buttons[index])
            return static_cast<int16_t>(index);
    return 0;
}

std::string CQtMessageSink::AskPassword(const std::string& caption, const std::string& prompt) {
    bool ok = false;
    const QString password = QInputDialog::getText(
        m_owner, caption.empty() ? QStringLiteral("Password") : QString::fromStdString(caption),
        prompt.empty() ? QStringLiteral("Password:") : QString::fromStdString(prompt),
        QLineEdit::Password, {}, &ok);
    return ok ? password.toStdString() : std::string();
}
