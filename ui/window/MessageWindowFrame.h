#pragma once

class QDialog;
class QLayout;
class QPlainTextEdit;
class QWidget;

// What the message window and the error report window share: the read-only text box, and the
// frame of pictures at the left, the text over the buttons, and a status bar at the foot.
class MessageWindowFrame {
public:
    static QPlainTextEdit* NewMessageText(QWidget* parent);
    static void Arrange(QDialog& window, QLayout* pictures, QPlainTextEdit* text, QLayout* buttons,
                        bool sizeGrip);
};
