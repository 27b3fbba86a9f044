#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

class QComboBox;
class QLabel;

// The small "Choose" window: a prompt over a list that cannot be typed into, OK and Cancel.
// F1 opens the help page the caller named.
class frmGetChoice : public QDialog {
    Q_OBJECT

public:
    static constexpr int16_t ResultOK = 1;
    static constexpr int16_t ResultCancel = 2;

    explicit frmGetChoice(QWidget* owner);

    void SetPrompt(const std::string& prompt);
    // Fills the list from a "||"-separated text and selects position index (from 0).
    void SetChoices(const std::string& choices, int index);
    int16_t Result() const { return m_result; }
    int ChoiceIndex() const { return m_choiceIndex; }
    std::string HelpPageLink;
    // Where F1 sends the help page.
    std::function<void(const std::string& page)> HelpOpen;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    QLabel* m_lblPrompt = nullptr;
    QComboBox* m_cmbChoices = nullptr;
    int16_t m_result = 0;
    int m_choiceIndex = -1;
};
