/*
 * Builds the read-only text box and lays out a dialog around it. The caller makes the text box
 * first, then passes it to Arrange with its own picture and button layouts.
 */
#include "ui/window/MessageWindowFrame.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextDocument>

QPlainTextEdit* MessageWindowFrame::NewMessageText(QWidget* parent) {
    auto* text = new QPlainTextEdit(parent);
    text->setObjectName("txtMessage");
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setBackgroundRole(QPalette::Button);
    text->viewport()->setBackgroundRole(QPalette::Button);
    text->document()->setDocumentMargin(3);
    return text;
}

void MessageWindowFrame::Arrange(QDialog& window, QLayout* pictures, QPlainTextEdit* text,
                                 QLayout* buttons, bool sizeGrip) {
    auto* body = new QVBoxLayout;
    body->addWidget(text, 1);
    body->addLayout(buttons);
    auto* top = new QHBoxLayout;
    top->addLayout(pictures);
    top->addLayout(body, 1);
    // Installing this layout on the window hands over the nested layouts and makes the window the
    // text box's parent, so the window must not have a layout yet.
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(8, 8, 8, 0);
    outer->addLayout(top, 1);
    auto* status = new QStatusBar(&window);
    status->setObjectName("StatusBar1");
    status->setSizeGripEnabled(sizeGrip);
    outer->addWidget(status);
}
