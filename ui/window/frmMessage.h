#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The message window: a text with one to four buttons. One button shows the information
// picture, more the question picture. Escape and F9 close it without an answer, except that
// Escape is the second button's click while that button shows.
class frmMessage : public QDialog {
    Q_OBJECT

public:
    static constexpr int ButtonCount = 4;
    static constexpr int32_t InformationIcon = 64;
    static constexpr int32_t QuestionIcon = 32;

    explicit frmMessage(QWidget* owner);

    std::string Message() const;
    void SetMessage(const std::string& text);
    // Shows button index (0 to 3) with caption; a default button has the focus on opening.
    void AddButton(int index, const std::string& caption, bool isDefault);
    // 64 shows the information picture, any other code the question picture.
    void SetIcon(int32_t iconCode);
    // The index of the button clicked; 0 until one is.
    int16_t ResultCode() const { return m_resultCode; }

    QPushButton* Button(int index) const;
    bool QuestionShown() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Clicked(int index);
    void Reset();

    QPlainTextEdit* m_txtMessage = nullptr;
    std::array<QLabel*, 2> m_imgIcon{};
    std::array<QPushButton*, ButtonCount> m_cmds{};
    int m_focusButton = 0;
    int16_t m_resultCode = 0;
};
