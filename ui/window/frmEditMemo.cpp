/*
 * Runs the text editor window: it builds the menus and the plain text area and passes what the
 * user does on to m_editor, which holds the saved text, the macros and the result. The caller adds
 * macros and sets the text before showing the window; Save, Cancel and the close box go through
 * m_editor before it hides. Text set by the code raises the same signal as typing, so
 * m_settingText marks those moments.
 */
#include "ui/window/frmEditMemo.h"

#include "ui/model/CHelpPages.h"

#include "foundation/ClipboardHtml.h"
#include "ui/controls/QtText.h"
#include "ui/model/CQVProgram.h"
#include "ui/window/ChildWindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The area keeps 4 pixels of room at its left and right.
constexpr int AreaMargin = 4;

// The key code a macro's key name gives (DialogControls::KeyCodeFromName) for a key pressed:
// letters, digits and F1 to F12; 0 for any other key.
int32_t KeyCode(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // Qt numbers these keys by their character, as the key codes do
    // Qt's own numbers for the F keys lie elsewhere, so they are moved to begin at 112: F1 gives
    // 112, F5 gives 112 + 4 = 116 and F12 gives 123.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 112 + (qtKey - Qt::Key_F1);
    return 0;
}

} // namespace

frmEditMemo::frmEditMemo(CQVProgram& program, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_program(program) {
    setObjectName("frmEditMemo");
    setWindowTitle(CQVMemoEditor::DefaultCaption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* menus = new QMenuBar(this);
    layout->setMenuBar(menus);

    QMenu* file = menus->addMenu("&File");
    // The text goes to m_editor before the window hides. Hiding ends the modal loop without
    // accept, so the caller learns the outcome from Result, and without reject, so no question is
    // asked.
    connect(AddCommand(file, "mnuFileSaveAndClose", "&Save and Close", QKeySequence("F9")),
            &QAction::triggered, this, [this] {
                m_editor.SaveAndClose(AreaText());
                hide();
            });
    connect(AddCommand(file, "mnuFileCancel", "&Cancel Changes"), &QAction::triggered, this,
            [this] {
                m_editor.CancelChanges();
                hide();
            });

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("Text1");
    m_text->document()->setDocumentMargin(AreaMargin);
    m_text->setStyleSheet("QPlainTextEdit { background: white; }");
    m_text->installEventFilter(this);
    layout->addWidget(m_text);

    // The area does Ctrl+Z, X, C and V itself; the menu entries only carry the captions of
    // those keys, so a shortcut never runs twice.
    m_mnuEdit = menus->addMenu("&Edit");
    QAction* undo = AddCommand(m_mnuEdit, "mnuEditUndo", "&Undo\tCtrl+Z");
    connect(undo, &QAction::triggered, m_text, &QPlainTextEdit::undo);
    m_mnuEdit->addSeparator();
    connect(AddCommand(m_mnuEdit, "mnuEditCut", "Cu&t\tCtrl+X"), &QAction::triggered, m_text,
            &QPlainTextEdit::cut);
    connect(AddCommand(m_mnuEdit, "mnuEditCopy", "&Copy\tCtrl+C"), &QAction::triggered, m_text,
            &QPlainTextEdit::copy);
    connect(AddCommand(m_mnuEdit, "mnuEditPaste", "&Paste\tCtrl+V"), &QAction::triggered, m_text,
            &QPlainTextEdit::paste);
    connect(AddCommand(m_mnuEdit, "mnuEditPasteHTML", "Paste &HTML Text ", QKeySequence("Ctrl+H")),
            &QAction::triggered, this, &frmEditMemo::PasteHtml);
    m_mnuEdit->addSeparator();
    connect(AddCommand(m_mnuEdit, "mnuEditSelectAll", "Select &All\tCtrl+A"), &QAction::triggered,
            m_text, &QPlainTextEdit::selectAll);
    connect(m_mnuEdit, &QMenu::aboutToShow, this, [this] {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        Command("mnuEditPasteHTML")->setEnabled(data && data->hasHtml());
    });

    m_mnuMacro = menus->addMenu("&Macro");
    m_mnuMacro->setObjectName("mnuMacro");

    // Also raised by SetText and RunMacro; with m_settingText on, they do not count as typing
    // here.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_settingText)
            m_editor.MarkChanged();
        Menus_Refresh();
    });
    connect(m_text, &QPlainTextEdit::undoAvailable, this, [this] { Menus_Refresh(); });
    Help_Open = [this](const std::string& page) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(
            Q((CHelpPages(m_program.ProgramFolder()).HelpFolder() / page).string())));
    };
    AskSaveChanges = [this] {
        const auto answer = QMessageBox::question(
            this, windowTitle(), CQVMemoEditor::SaveChangesQuestion,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        return answer == QMessageBox::Yes  ? CQVMemoEditor::CloseAnswer::Yes
               : answer == QMessageBox::No ? CQVMemoEditor::CloseAnswer::No
                                           : CQVMemoEditor::CloseAnswer::Cancel;
    };

    resize(560, 400);
    ChildWindowPlacement::Restore(*this, m_program, PlacementKey);
    // Last, because Reset ends in Menus_Refresh, which needs the area, the Undo command and the
    // Macro menu to exist.
    Reset();
}

// Stored here, while the window still has its size; the base destructor takes the child widgets
// down afterwards.
frmEditMemo::~frmEditMemo() {
    ChildWindowPlacement::Store(*this, m_program, PlacementKey);
}

QAction* frmEditMemo::AddCommand(QMenu* menu, const char* name, const QString& caption,
                                 const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    m_commands.emplace_back(name, action);
    return action;
}

// Gives null for an unknown name. Menus_Refresh and the Edit menu's opening use the result
// unchecked, so renaming a command means changing its name there too.
QAction* frmEditMemo::Command(const std::string& name) const {
    for (const auto& [commandName, action] : m_commands)
        if (commandName == name)
            return action;
    return nullptr;
}

// The item's index is the count before it is added, so the first macro gets 0 and the name
// mnuMacroItem(0). RunMacro hands that index to m_editor, so the menu items and the editor's
// macros must keep the same order.
void frmEditMemo::AddMacro(const std::string& caption, const std::string& key,
                           const std::string& text) {
    m_editor.AddMacro(caption, key, text);
    const int index = static_cast<int>(m_macroItems.size());
    const MemoMacro& macro = m_editor.Macros().back();
    QAction* item = m_mnuMacro->addAction(Q(macro.MenuCaption()));
    item->setObjectName(Q("mnuMacroItem(" + std::to_string(index) + ")"));
    connect(item, &QAction::triggered, this, [this, index] { RunMacro(index); });
    m_macroItems.push_back(item);
    Menus_Refresh();
}

void frmEditMemo::SetText(const std::string& text) {
    // setPlainText raises textChanged at once; the flag keeps that from marking a change. The call
    // also empties the undo history, so Undo ends up disabled.
    m_settingText = true;
    m_text->setPlainText(Q(text));
    m_settingText = false;
    m_editor.SetText(text);
    Menus_Refresh();
}

void frmEditMemo::Reset() {
    m_editor.Reset();
    // Deleting an action also takes it out of the menu and ends its connection.
    for (QAction* item : m_macroItems)
        delete item;
    m_macroItems.clear();
    Menus_Refresh();
}

void frmEditMemo::RunMacro(int index) {
    QTextCursor cursor = m_text->textCursor();
    // Positions count UTF-16 units, as in QTextCursor, so the text is handed over as UTF-16; in
    // UTF-8 the selection would shift after the first non-ASCII letter.
    const int start = cursor.selectionStart();
    const std::u16string text = m_text->toPlainText().toStdU16String();
    const MemoEdit edit = m_editor.ApplyMacro(index, text, start, cursor.selectionEnd() - start);
    // The change goes in as one edit, so Undo takes it back whole.
    m_settingText = true;
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(QString::fromStdU16String(edit.Text));
    cursor.endEditBlock();
    m_settingText = false;
    // The first call sets the anchor and the second moves only the end: Start 3 and Length 4
    // select positions 3 to 7.
    cursor.setPosition(edit.Start);
    cursor.setPosition(edit.Start + edit.Length, QTextCursor::KeepAnchor);
    m_text->setTextCursor(cursor);
    Menus_Refresh();
}

void frmEditMemo::PasteHtml() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasHtml())
        return;
    const std::string html = ClipboardHtml::GetClipboardHTML(data->html().toStdString());
    // Inserted as plain text, so the tags show as source; a selection is replaced. m_settingText
    // is off, so textChanged marks the change.
    m_text->textCursor().insertText(Q(html));
}

void frmEditMemo::Menus_Refresh() {
    Command("mnuEditUndo")->setEnabled(m_text->document()->isUndoAvailable());
    // Without macros the whole Macro menu leaves the bar.
    m_mnuMacro->menuAction()->setVisible(!m_macroItems.empty());
}

std::string frmEditMemo::AreaText() const {
    return m_text->toPlainText().toStdString();
}

// Escape and the close box both end here. While the window shows, m_editor decides with the area's
// text and may ask; if it returns false, the window stays open.
void frmEditMemo::reject() {
    if (!isVisible() || m_editor.Close(AreaText(), [this] { return AskSaveChanges(); }))
        QDialog::reject();
}

bool frmEditMemo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1) {
            Help_Open(HelpPage);
            return true;
        }
        // Ctrl and a macro's key runs the first macro of that key; the key types nothing.
        if (key->modifiers() == Qt::ControlModifier) {
            // The test is for Ctrl alone, so Ctrl+Shift with the same key goes on to the area. A
            // negative index means that no macro has the key.
            const int index = m_editor.MacroForKey(KeyCode(key->key()));
            if (index >= 0) {
                RunMacro(index);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
