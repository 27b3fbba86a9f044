// The item dialogs of the main window: what they may ask of it (help pages, a proposed page
// file name, the project's flags) and the registry that CQVUserItemEditor shows them through.
#include "ui/window/frmMain.h"

#include "charts/VcfChartImport.h"
#include "foundation/CFileChoice.h"
#include "foundation/Preferences.h"
#include "platform/base/QVError.h"
#include "sitebuild/DateWords.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfCommands.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVGraphicFileChoice.h"
#include "templating/CQVItemLinks.h"
#include "templating/CQVStyles.h"
#include "tmg/CTMGDate.h"
#include "ui/dialogs/ItemDialogs.h"
#include "ui/model/CHelpPages.h"
#include "ui/model/CQVMemoOpener.h"
#include "ui/model/CQVProgram.h"

#include <QFileDialog>
#include <QInputDialog>

namespace {

// The element at a path of element names from the root ("/values/misc/search-index"), each
// missing step made when create is set. The path is the program's own, never user text.
XmlNode SharedSettingsElement(XmlDoc& site, const std::string& path, bool create) {
    XmlNode node = site.Root();
    std::size_t at = path.find('/', 1);
    if (!node || path.substr(1, at - 1) != node.Name())
        return {};
    while (at != std::string::npos) {
        const std::size_t next = path.find('/', at + 1);
        const std::string name = path.substr(at + 1, next - at - 1);
        XmlNode child = node.FirstChildElement(name);
        if (!child && !create)
            return {};
        node = child ? child : XmlDoc::AppendElement(node, name);
        at = next;
    }
    return node;
}

} // namespace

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
        context.ProposeName = [this] {
            return CQVItemLinks::Items_ProposeName(m_program->Document());
        };
        context.DateFormats = [this] { return m_program->Ini().DateFormats; };
        // The flags of the project that the open site file names, as read when it opened;
        // slots of custom fields without a flag have no label and stay out.
        context.Flags = [this] {
            const CQVSdfCommands& commands = m_program->Commands();
            const std::vector<std::string>& labels = commands.FlagLabels();
            const std::vector<std::string>& values = commands.FlagValues();
            std::vector<ItemDialogFlag> flags;
            for (std::size_t index = 0; index < labels.size(); ++index)
                if (!labels[index].empty())
                    flags.push_back({labels[index], index < values.size() ? values[index] : ""});
            return flags;
        };
        // The user's tag types that tag groups may select: every type of the open project
        // but the Parent, Father and Mother groups.
        context.UserTagTypes = [this] {
            std::vector<std::string> names;
            const std::vector<CQVListEntry>& tags = m_program->Commands().Tags();
            const std::vector<int32_t>& groups = m_program->Commands().TagGroups();
            for (std::size_t index = 0; index < tags.size(); ++index) {
                const int32_t group = index < groups.size() ? groups[index] : 0;
                if (group != 12 && group != 2 && group != 3)
                    names.push_back(tags[index].Text);
            }
            return names;
        };
        context.ValuesDocument = [this] { return &m_program->Document().Documents().Values(); };
        context.ChoiceList = [this](const std::string& name) {
            return m_program->Document().GetChoiceList(name);
        };
        context.FormatDateLong = [this](const std::string& value) {
            CTMGDate date;
            const CQVDFile& site = m_program->Document();
            DateWords::Date_Prepare(date, site, site.GetRawValue("Dates.Subject Date Format"),
                                    "<br>");
            return date.FormatDateLong(value);
        };
        context.SharedSettings = [this](const std::string& path) {
            return SharedSettingsElement(m_program->Document().Documents().Values(), path, false);
        };
        context.SaveSharedSettings = [this](const std::string& path,
                                            const std::map<std::string, std::string>& values) {
            CQVDFile& document = m_program->Document();
            XmlNode element = SharedSettingsElement(document.Documents().Values(), path, true);
            for (XmlNode child : element.Children())
                element.RemoveChild(child);
            for (const auto& [name, value] : values)
                XmlDoc::SetAttr(element, name, value);
            document.SetChanged(true);
        };
        context.ProgramFolder = m_program->ProgramFolder();
        context.MapSiteChoices = [this] { return m_program->IniChoice().GetChoices("WebMap"); };
        // The button images of the site's folders and theme, as they are when a dialog opens;
        // a folder that cannot be read leaves the list at "none".
        context.GraphicChoices = [this] {
            try {
                return m_program->Styles().GraphicFiles()->GetChoices();
            } catch (const std::exception&) {
                return std::string("none");
            }
        };
        // F7 in an item dialog: the memo editor, with the macros of the field's kind, or for
        // a field with macro types the HTML editor, as the "HTML Editor" setting says.
        context.OpenEditor = [this](const ItemDialogContext::EditorField& field) {
            MemoBox box;
            box.ToolTip = field.ToolTip;
            box.Locked = field.Locked;
            box.MaxLength = field.MaxLength;
            const CQVMemoOpener::Request request = CQVMemoOpener::ForBox(
                box, field.MacroTypes, field.Alternate, false, m_program->HtmlEditor(),
                [this](const std::string& key) {
                    return m_program->Ini_GetString(CQVMemoOpener::MacroSection, key);
                });
            return Editor_Open(request, field.Text);
        };
        context.DnaTestFolder = m_program->ProgramFolder() / "Scripts" / "DNA";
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
