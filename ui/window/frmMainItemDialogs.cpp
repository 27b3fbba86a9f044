// The item dialogs of the main window: what they may ask of it (help pages, a proposed page
// file name) and the registry that CQVUserItemEditor shows them through.
#include "ui/window/frmMain.h"

#include "templating/CQVGraphicFileChoice.h"
#include "templating/CQVItemLinks.h"
#include "templating/CQVStyles.h"
#include "ui/dialogs/ItemDialogs.h"
#include "ui/model/CHelpPages.h"
#include "ui/model/CQVMemoOpener.h"
#include "ui/model/CQVProgram.h"

ItemDialogs& frmMain::UserItems_Dialogs() {
    if (!m_itemDialogs) {
        ItemDialogContext context;
        context.HelpFolder =
            m_help ? m_help->HelpFolder() : CHelpPages(m_program->ProgramFolder()).HelpFolder();
        context.OpenHelp = [this](const std::filesystem::path& page) {
            if (Help_Open)
                Help_Open(page.string());
        };
        // The button images of the site's folders and theme, as they are when a dialog opens;
        // a folder that cannot be read leaves the list at "none".
        context.GraphicChoices = [this] {
            try {
                return m_program->Styles().GraphicFiles()->GetChoices();
            } catch (const std::exception&) {
                return std::string("none");
            }
        };
        context.ProposeName = [this] {
            return CQVItemLinks::Items_ProposeName(m_program->Document());
        };
        // F7 in an item dialog: the memo editor, with the macros of the field's kind.
        context.OpenEditor = [this](const ItemDialogContext::EditorField& field) {
            MemoBox box;
            box.ToolTip = field.ToolTip;
            box.Locked = field.Locked;
            box.MaxLength = field.MaxLength;
            const CQVMemoOpener::Request request = CQVMemoOpener::ForBox(
                box, field.MacroTypes, field.Alternate, false, [this](const std::string& key) {
                    return m_program->Ini_GetString(CQVMemoOpener::MacroSection, key);
                });
            return request.Kind == CQVMemoOpener::Editor::Memo ? Memo_Edit(request, field.Text)
                                                               : std::nullopt;
        };
        m_itemDialogs = std::make_unique<ItemDialogs>(this, std::move(context));
    }
    return *m_itemDialogs;
}
