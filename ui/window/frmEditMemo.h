#pragma once

#include "ui/model/CQVMemoEditor.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class CQVProgram;
class QAction;
class QMenu;
class QPlainTextEdit;

// The memo editor: one long text in a large area with the usual editing commands, a command
// that pastes the HTML source of the clipboard, and a Macro menu whose entries wrap the
// selection. The caller adds the macros, sets the text and caption, shows it modally and
// reads Result and Text; CQVMemoEditor holds the logic.
class frmEditMemo : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* PlacementKey = "Windows\\Text Editor";
    static constexpr const char* HelpPage = "editwindow.htm";

    frmEditMemo(CQVProgram& program, QWidget* owner);
    ~frmEditMemo() override;

    void AddMacro(const std::string& caption, const std::string& key, const std::string& text);
    void SetText(const std::string& text);
    // The saved text (when Result is 1).
    const std::string& Text() const { return m_editor.Text(); }
    int Result() const { return m_editor.Result(); }
    // Hides the Macro menu, forgets the macros and marks the text unchanged.
    void Reset();

    // The answer to "Save changes?"; tests replace it. By default a question window.
    std::function<CQVMemoEditor::CloseAnswer()> AskSaveChanges;
    // Opens a help page of the program's help folder; by default the desktop's browser.
    std::function<void(const std::string& page)> Help_Open;

    QPlainTextEdit* TextArea() const { return m_text; }
    QAction* Command(const std::string& name) const;
    void RunMacro(int index);

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* AddCommand(QMenu* menu, const char* name, const QString& caption,
                        const QKeySequence& shortcut = {});
    void Menus_Refresh();
    void PasteHtml();
    std::string AreaText() const;

    CQVProgram& m_program;
    CQVMemoEditor m_editor;
    QPlainTextEdit* m_text = nullptr;
    QMenu* m_mnuEdit = nullptr;
    QMenu* m_mnuMacro = nullptr;
    std::vector<QAction*> m_macroItems;
    std::vector<std::pair<std::string, QAction*>> m_commands;
    bool m_settingText = false;
};
