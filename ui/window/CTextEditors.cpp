/*
 * Opens an editor on the text of a box and hands back the text the user accepted. OpenEditor
 * starts from the focused widget: the item tree gets its edit command, a colour field its picker,
 * and a text box is read into a FocusedBox, turned into a request by CQVMemoOpener::ForBox and
 * passed to Open. Open chooses Memo_Edit, Html_Edit or the colour picker by the request's kind. An
 * empty optional on the way back means that the box keeps its text.
 */
#include "ui/window/CTextEditors.h"

#include "foundation/Preferences.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVProperty.h"
#include "ui/model/CEditHTML.h"
#include "ui/model/CQVItemTree.h"
#include "ui/model/CQVProgram.h"
#include "ui/window/CColorFields.h"
#include "ui/window/CCommandNotice.h"
#include "ui/window/CHelpMenu.h"
#include "ui/window/CItemTreeFrame.h"
#include "ui/window/CItemTreeView.h"
#include "ui/window/CPropertyPanel.h"
#include "ui/window/CWindowUserItems.h"
#include "ui/window/WaitCursor.h"
#include "ui/window/frmBrowser.h"
#include "ui/window/frmEditMemo.h"
#include "ui/window/frmMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <functional>

namespace {

// What Open Editor needs of the focused box: its Tag, its state, its text and a way to put
// an accepted text back (the box's own change event then stores it).
struct FocusedBox {
    MemoBox Box;
    std::string Text;
    // Holds a plain pointer to the widget, so it may be called only while the box still exists.
    std::function<void(const QString&)> Put;
};

// Gives nothing for a missing widget or one that is neither a QLineEdit nor a QPlainTextEdit.
// MaxLength and HidesText are filled for line boxes only, since a plain text box has no such
// settings.
std::optional<FocusedBox> Focused(QWidget* focus) {
    FocusedBox focused;
    if (!focus)
        return std::nullopt;
    // A tag that is set wins over the tool tip, even when it is empty. The result serves
    // OpenEditor as the property name.
    const QVariant tag = focus->property(CPropertyPanel::TagProperty);
    focused.Box.ToolTip = (tag.isValid() ? tag.toString() : focus->toolTip()).toStdString();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        focused.Box.Locked = line->isReadOnly();
        // A line box without a limit of its own reports Qt's 32767.
        focused.Box.MaxLength = line->maxLength() == 32767 ? 0 : line->maxLength();
        focused.Box.HidesText = line->echoMode() != QLineEdit::Normal;
        focused.Text = line->text().toStdString();
        focused.Put = [line](const QString& text) { line->setText(text); };
        return focused;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        focused.Box.Locked = plain->isReadOnly();
        focused.Text = plain->toPlainText().toStdString();
        focused.Put = [plain](const QString& text) { plain->setPlainText(text); };
        return focused;
    }
    return std::nullopt;
}

} // namespace

CTextEditors::CTextEditors(frmMain& window, CQVProgram& program, IMessageSink& messages)
    : m_window(window), m_program(program), m_messages(messages) {}

void CTextEditors::OpenEditor(bool alternate) {
    QWidget* focus = QApplication::focusWidget();
    // The focus widget belongs to the whole application. isAncestorOf is true only within the same
    // window, so a box in a separate dialog is left alone here.
    if (!focus || !m_window.isAncestorOf(focus))
        return;
    // On the item tree the editor is the selected item's dialog.
    CItemTreeFrame* itemTree = m_window.UserItems().Tree();
    // The tree ends the command in every case: with no item selected no dialog opens, but the
    // notice still goes out. The alternate flag makes no difference here.
    if (itemTree && focus == static_cast<QWidget*>(itemTree->Tree())) {
        if (itemTree->SelectedItem())
            m_window.UserItems().Tree_Command(CQVItemTree::Edit);
        m_window.CommandNotice().Send();
        return;
    }
    // A colour field opens the colour picker; the alternate editor is the memo editor.
    if (!alternate && m_window.ColorFields().OpenEditor(focus))
        return;
    std::optional<FocusedBox> focused = Focused(focus);
    if (!focused)
        return;
    CQVDFile& site = m_program.Document();
    const std::string& name = focused->Box.ToolTip;
    std::string macroTypes;
    if (site.IsLoaded()) {
        // The macro types come from the property that bears the box's name. With no document
        // loaded, an empty name or an unknown property, the string stays empty and the request is
        // still made.
        CQVProperty property(site.Documents());
        if (!name.empty() && property.LoadByName(name))
            macroTypes = property.MacroTypes;
    }
    const CQVMemoOpener::Request request = CQVMemoOpener::ForBox(
        focused->Box, macroTypes, alternate, CQVMemoOpener::IsSecretProperty(site, name),
        m_program.HtmlEditor(), [this](const std::string& key) {
            return m_program.Ini_GetString(CQVMemoOpener::MacroSection, key);
        });
    // Put runs only for an accepted text, so a cancelled edit raises no change event in the box.
    if (const auto text = Open(request, focused->Text))
        focused->Put(QString::fromStdString(*text));
}

std::optional<std::string> CTextEditors::Open(const CQVMemoOpener::Request& request,
                                              const std::string& text) {
    switch (request.Kind) {
    case CQVMemoOpener::Editor::Memo:
        return Memo_Edit(request, text);
    case CQVMemoOpener::Editor::Html:
        return Html_Edit(request.Caption, text);
    case CQVMemoOpener::Editor::ColorPicker:
        return m_window.ColorFields().Pick(request.ToolTip, text);
    default:
        return std::nullopt;
    }
}

std::optional<std::string> CTextEditors::Html_Edit(const std::string& caption,
                                                   const std::string& text) {
    // Taken before the browser opens, because the new window takes the focus. The QPointer turns
    // null if the field is destroyed while the browser runs, and the test further down then skips
    // it.
    QPointer<QWidget> field = QApplication::focusWidget();
    // An open item dialog becomes the owner, so that the editor lies above it and not behind it.
    // Without a modal dialog the main window owns the editor.
    QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                       : static_cast<QWidget*>(&m_window);
    CEditHTML edit;
    // The hourglass shows while the editor opens.
    std::optional<WaitCursor> wait(std::in_place);
    try {
        // Edit passes the title and source to show into this callback, which blocks in exec until
        // the browser closes and then returns its result and text.
        edit.Edit(caption, text, [&](const std::string& title, const std::string& source) {
            frmBrowser browser(owner);
            browser.SetMode(CBrowserModel::ModeHtmlEdit);
            browser.setWindowTitle(QString::fromStdString(title));
            browser.PlaceOnOwner(800, 600);
            browser.SetText(source);
            // Ends the hourglass just before the user starts to edit. The optional exists so that
            // the cursor can end here, ahead of its scope.
            wait.reset();
            browser.exec();
            return CEditHTML::WindowOutcome{browser.Result(), browser.Text()};
        });
    } catch (const QVError& error) {
        Preferences::ReportError(m_messages, error, "");
    } catch (const std::exception& error) {
        Preferences::ReportError(m_messages, QVError(0, error.what(), "CEditHTML.Edit"), "");
    }
    // Covers an error raised before the callback's own reset. After a normal run the optional is
    // already empty and this does nothing.
    wait.reset();
    // The field shows itself afresh and has the focus again.
    if (field) {
        // Hiding a widget takes the focus from it, so setFocus has to come last.
        field->hide();
        field->show();
        field->setFocus();
    }
    if (edit.Result() != CEditHTML::ResultConfirmed)
        return std::nullopt;
    return edit.Text();
}

std::optional<std::string> CTextEditors::Memo_Edit(const CQVMemoOpener::Request& request,
                                                   const std::string& text) {
    frmEditMemo editor(m_program, QApplication::activeModalWidget()
                                      ? QApplication::activeModalWidget()
                                      : static_cast<QWidget*>(&m_window));
    // Macros, text, caption and help handler are all set before exec, which returns only when the
    // editor has closed.
    for (const MemoMacro& macro : request.Macros)
        editor.AddMacro(macro.Caption, macro.Key, macro.Text);
    editor.SetText(text);
    editor.setWindowTitle(QString::fromStdString(request.Caption));
    editor.Help_Open = [this](const std::string& page) { m_window.HelpMenu().Page(page); };
    editor.exec();
    if (editor.Result() != CQVMemoEditor::ResultSaved)
        return std::nullopt;
    return editor.Text();
}
