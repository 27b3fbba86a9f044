// The item dialogs of the main window: what they may ask of it (help pages, a proposed page
// file name) and the registry that CQVUserItemEditor shows them through.
#include "ui/window/frmMain.h"

#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfCommands.h"
#include "sitedef/CQVSiteDocuments.h"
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
        context.SearchByName = [this] { return DoSearchByName(); };
        context.FlagFields = [this] {
            const auto& labels = m_program->Commands().FlagLabels();
            const auto& values = m_program->Commands().FlagValues();
            std::vector<ItemDialogContext::FlagField> flags;
            for (std::size_t i = 0; i < labels.size(); ++i)
                flags.push_back({labels[i], i < values.size() ? values[i] : std::string()});
            return flags;
        };
        context.InputFolder = [this] { return m_program->Commands().InputFolder(); };
        context.ValuesDocument = [this] { return &m_program->Document().Documents().Values(); };
        context.ProposeName = [this] {
            return CQVItemLinks::Items_ProposeName(m_program->Document());
        };
        m_itemDialogs = std::make_unique<ItemDialogs>(this, std::move(context));
    }
    return *m_itemDialogs;
}
