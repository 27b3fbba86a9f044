// The item dialogs of the main window: what they may ask of it (help pages, a proposed page
// file name, the project's flags) and the registry that CQVUserItemEditor shows them through.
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
        // The flags of the project that the open site file names, as read when it opened.
        context.Flags = [this] {
            const CQVSdfCommands& commands = m_program->Commands();
            std::vector<ItemDialogFlag> flags;
            const std::vector<std::string>& values = commands.FlagValues();
            // Slots of custom fields without a flag have no label.
            for (std::size_t index = 0; index < commands.FlagLabels().size(); ++index)
                if (!commands.FlagLabels()[index].empty())
                    flags.push_back({commands.FlagLabels()[index],
                                     index < values.size() ? values[index] : std::string()});
            return flags;
        };
        context.DateFormatChoices = [this] { return m_program->Ini().DateFormats; };
        m_itemDialogs = std::make_unique<ItemDialogs>(this, std::move(context));
    }
    return *m_itemDialogs;
}
