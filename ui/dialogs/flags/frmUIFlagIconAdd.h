#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

// "Add Icon": names one chosen picture file as the icon of one flag value: the prefix, the
// value ("qm" for "?") and the file's extension. OK only while that name can be made.
class frmUIFlagIconAdd : public QDialog {
    Q_OBJECT

public:
    frmUIFlagIconAdd(const std::string& prefix, const std::string& valueList, QWidget* owner);

    // Shows the file and proposes the value its name already carries.
    void SetInputFile(const std::string& path);
    std::string OutputFileName() const { return m_outputName; }
    QLineEdit* ValueBox() const { return m_value; }
    QPushButton* OKButton() const { return m_ok; }
    // F1 hands this window's help page to it.
    static constexpr const char* HelpPage = "addflagicon.htm";
    std::function<void(const std::string& page)> OpenHelp;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Recompute();

    std::string m_prefix;
    std::string m_inputName;
    std::string m_outputName;
    QLineEdit* m_input = nullptr;
    QLabel* m_preview = nullptr;
    QLineEdit* m_value = nullptr;
    QLineEdit* m_output = nullptr;
    QPushButton* m_ok = nullptr;
};
