// The item dialogs of the main window: what they may ask of it (help pages, a proposed page
// file name) and the registry that CQVUserItemEditor shows them through.
#include "ui/window/frmMain.h"

#include "sitedef/CQVSdfCommands.h"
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
        context.DateFormatChoices = [this] { return m_program->Ini().DateFormats; };
        context.Flags = [this] {
            // The flags of the project open now; fields without a flag stay out.
            std::vector<ItemDialogContext::FlagField> flags;
            const std::vector<std::string>& labels = m_program->Commands().FlagLabels();
            const std::vector<std::string>& values = m_program->Commands().FlagValues();
            for (std::size_t index = 0; index < labels.size(); ++index)
                if (!labels[index].empty())
                    flags.push_back({labels[index], index < values.size() ? values[index] : ""});
            return flags;
        };
        context.DnaTestFolder = m_program->ProgramFolder() / "Scripts" / "DNA";
        m_itemDialogs = std::make_unique<ItemDialogs>(this, std::move(context));
    }
    return *m_itemDialogs;
}
