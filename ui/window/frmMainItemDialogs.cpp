// The item dialogs of the main window: what they may ask of it (help pages, a proposed page
// file name) and the registry that CQVUserItemEditor shows them through.
#include "ui/window/frmMain.h"

#include "foundation/CFileChoice.h"
#include "templating/CQVItemLinks.h"
#include "ui/dialogs/ItemDialogs.h"
#include "ui/model/CHelpPages.h"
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
        context.ProposeName = [this] {
            return CQVItemLinks::Items_ProposeName(m_program->Document());
        };
        context.ProgramFolder = m_program->ProgramFolder();
        context.MapSiteChoices = [this] { return m_program->IniChoice().GetChoices("WebMap"); };
        context.InputSubFolders = [this] {
            std::vector<std::string> names;
            std::error_code error;
            const std::filesystem::path input = m_program->Document().InputFolder();
            for (const auto& entry : std::filesystem::directory_iterator(input, error))
                if (entry.is_directory(error))
                    names.push_back(entry.path().filename().string());
            return names;
        };
        context.InputFolder = [this] { return m_program->Document().InputFolder(); };
        m_itemDialogs = std::make_unique<ItemDialogs>(this, std::move(context));
    }
    return *m_itemDialogs;
}
