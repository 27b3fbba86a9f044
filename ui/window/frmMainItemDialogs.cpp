// The item dialogs of the main window: what they may ask of it (help pages, a proposed page
// file name, the project's flags) and the registry that CQVUserItemEditor shows them through.
#include "ui/window/frmMain.h"

#include "charts/VcfChartImport.h"
#include "foundation/Preferences.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVSdfCommands.h"
#include "templating/CQVItemLinks.h"
#include "ui/dialogs/ItemDialogs.h"
#include "ui/model/CHelpPages.h"
#include "ui/model/CQVProgram.h"

#include <QFileDialog>
#include <QInputDialog>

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
        context.ImportVcfChart = [this](XmlNode item) { return Chart_ReimportVcf(item); };
        m_itemDialogs = std::make_unique<ItemDialogs>(this, std::move(context));
    }
    return *m_itemDialogs;
}

// "Reload VCF Chart": the chart file and the picture quality are asked for, then the chart is
// imported into the item again.
bool frmMain::Chart_ReimportVcf(XmlNode item) {
    VcfChartImport::Request request;
    request.ChartPath =
        QFileDialog::getOpenFileName(this, "Open VCF Chart", QString(), "VCF Charts (*.vc2 *.VC2)")
            .toStdString();
    if (request.ChartPath.empty())
        return false;
    try {
        request.Quality = VcfChartImport::StoredQuality(item);
    } catch (const QVError& error) {
        Preferences::ReportError(m_messages, error, "");
        return false;
    }
    bool accepted = false;
    request.Quality = QInputDialog::getInt(
        this, "JPEG Quality", "JPEG quality (1-100):", request.Quality, 1, 100, 1, &accepted);
    if (!accepted)
        return false;
    request.ProjectPath = m_program->Document().GetValue("Database.Database");
    request.InputFolder = m_program->Commands().InputFolder();
    request.AskOkCancel = [this](const std::string& text, const std::string&) {
        return Preferences::AskMessage(m_messages, text, {"OK", "Cancel"}, 0) == 0;
    };
    request.Inform = [this](const std::string& text, const std::string&) {
        Preferences::ShowMessage(m_messages, text);
    };
    request.ReportError = [this](const QVError& error) {
        Preferences::ReportError(m_messages, error, "");
    };
    return VcfChartImport::Chart_ImportVCF(item, request);
}
