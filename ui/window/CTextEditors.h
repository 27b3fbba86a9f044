#pragma once

#include "ui/model/CQVMemoOpener.h"

#include <optional>
#include <string>

class CQVProgram;
class IMessageSink;
class frmMain;

// The text editors of the main window and its item dialogs: Open Editor and Open Alternate
// Editor on the box that has the focus (the memo editor, the HTML editor or the colour
// picker), and the editor a request names.
class CTextEditors {
public:
    CTextEditors(frmMain& window, CQVProgram& program, IMessageSink& messages);

    // The editor for the window's focused box; on the item tree, the selected item's dialog.
    void OpenEditor(bool alternate);
    // The editor the request names on text (the colour picker on a colour field): the
    // accepted text, or nothing when the user did not accept an edit or the request opens no
    // editor.
    std::optional<std::string> Open(const CQVMemoOpener::Request& request, const std::string& text);
    // The HTML editor (frmBrowser in mode 4) with caption on text: the confirmed text, or
    // nothing. An error is reported, never passed on; the field that had the focus gets it
    // back.
    std::optional<std::string> Html_Edit(const std::string& caption, const std::string& text);
    // The memo editor with the request's caption and macros on text: the saved text, or
    // nothing when it was not changed and saved.
    std::optional<std::string> Memo_Edit(const CQVMemoOpener::Request& request,
                                         const std::string& text);

private:
    frmMain& m_window;
    CQVProgram& m_program;
    IMessageSink& m_messages;
};
