#pragma once

#include "ui/model/CQVItemFind.h"

#include <QDialog>

#include <functional>
#include <string>

class CQVDFile;
class CQVProgram;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Find Items: a tool window beside the main window that lists the user items whose title
// contains a text and takes the user to the item found (a click selects it in the item tree,
// a double-click, Enter or F7 opens its dialog). Done and Escape only hide it, so the text and
// the results stay until the next search or until the file closes.
class frmItemFind : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* PlacementKey = "Windows\\Find Items";
    static constexpr const char* HelpPage = "secuseritems.htm";

    struct Callbacks {
        std::function<void(const std::string& itemId)> Select;
        std::function<void(const std::string& itemId)> Edit;
        // A message with an OK button.
        std::function<void(const std::string& text)> Message;
        std::function<void(const std::string& page)> HelpOpen;
    };

    frmItemFind(CQVProgram& program, CQVDFile& site, Callbacks callbacks, QWidget* owner);
    ~frmItemFind() override;

    void Find();
    // Forgets the text and the results (the file they came from was closed).
    void Clear();
    QLineEdit* FindWhat() const { return m_txtFindWhat; }
    QListWidget* Items() const { return m_lstItems; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void EnableFind();
    void SelectCurrent();
    void EditCurrent();
    std::string CurrentId() const;

    CQVProgram& m_program;
    CQVDFile& m_site;
    Callbacks m_callbacks;
    CQVItemFind m_find;
    QLabel* m_lblTitle = nullptr;
    QLineEdit* m_txtFindWhat = nullptr;
    QPushButton* m_cmdFind = nullptr;
    QListWidget* m_lstItems = nullptr;
    QPushButton* m_cmdDone = nullptr;
};
