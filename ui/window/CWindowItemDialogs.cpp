#include "ui/window/CWindowItemDialogs.h"

#include "ui/window/CHelpMenu.h"
#include "ui/window/CPersonSearch.h"
#include "ui/window/CTextEditors.h"
#include "ui/window/CWindowFileCommands.h"
#include "ui/window/frmMain.h"

#include "charts/VcfChartImport.h"
#include "foundation/CFileChoice.h"
#include "foundation/Preferences.h"
#include "foundation/UserSettings.h"
#include "media/CImageUtility.h"
#include "narrative/FlagEvents.h"
#include "platform/base/QVError.h"
#include "platform/files/PathResolver.h"
#include "sitebuild/CQVBuild.h"
#include "sitebuild/DateWords.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfCommands.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVGraphicFileChoice.h"
#include "templating/CQVItemLinks.h"
#include "templating/CQVStyles.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGPickList.h"
#include "tmg/CTMGTagTypes.h"
#include "ui/controls/GCommonDialog.h"
#include "ui/dialogs/ItemDialogs.h"
#include "ui/model/CHelpPages.h"
#include "ui/model/CPrivateTempFolder.h"
#include "ui/model/CQVMemoOpener.h"
#include "ui/model/CQVProgram.h"
#include "ui/model/CSizeAndPosition.h"
#include "ui/model/DialogTagTypes.h"
#include "ui/window/WindowSizeAndPosition.h"
#include "ui/window/frmVCFChart.h"

#include <QDialog>

#include <memory>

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

// The tag types of the project the open file links, as the window read them with the project;
// the user's types carry the site's flag events, as a build adds them. None while no project
// is linked.
std::shared_ptr<const CTMGTagTypes> WindowTagTypes(CQVProgram& program, bool userTypes) {
    CQVBuild& build = program.Build();
    std::shared_ptr<const CTMGTagTypes> types = build.ProjectTagTypes();
    if (build.ProjectPath().empty() || !types)
        return nullptr;
    if (!userTypes)
        return types;
    auto withFlagEvents = std::make_shared<CTMGTagTypes>(*types);
    FlagEvents::Flags_AddVirtualTagTypes(program.Document(), *withFlagEvents);
    return withFlagEvents;
}

// The site graphics as the open file has them: the style sheets learn the input folder only
// when a build or Make Styles runs, and the user may have changed it since.
std::shared_ptr<CQVGraphicFileChoice> SiteGraphics(CQVProgram& program) {
    std::shared_ptr<CQVGraphicFileChoice> graphics = program.Styles().GraphicFiles();
    graphics->SetInputFolder(program.Document().InputFolder().string());
    return graphics;
}

} // namespace

CWindowItemDialogs::CWindowItemDialogs(frmMain& window, CQVProgram& program, IMessageSink& messages)
    : m_window(window), m_program(program), m_messages(messages) {}

CWindowItemDialogs::~CWindowItemDialogs() = default;

ItemDialogs& CWindowItemDialogs::Dialogs() {
    if (!m_itemDialogs) {
        ItemDialogContext context;
        context.HelpFolder = m_window.HelpMenu().HelpFolder();
        context.OpenHelp = [this](const std::filesystem::path& page) {
            if (m_window.Help_Open)
                m_window.Help_Open(page.string());
        };
        context.SearchByName = [this] { return m_window.PersonSearch().Search(); };
        context.PickListName = [this] { return m_window.PersonSearch().PickedName(); };
        context.PersonName = [this](int32_t id) {
            const CTMGPickList* names = m_window.PersonSearch().Names();
            return names ? names->NameOf(id) : std::string();
        };
        context.DescendsFrom = [this](int32_t ancestor, int32_t person) -> std::optional<bool> {
            const CTMGPickList* names = m_window.PersonSearch().Names();
            if (!names)
                return std::nullopt;
            return names->DescendsFrom(ancestor, person);
        };
        context.IconLibraryFolder = [this] {
            const std::string folder =
                m_program.IniChoice().GetFolder("FileReferences", "IconLibraryFolder",
                                                "help\\icons", m_program.ProgramFolder().string());
            const auto found = PathResolver().Resolve(folder, m_program.ProgramFolder());
            return found ? found->string() : std::string();
        };
        context.KeepPlacement = [this](QDialog& dialog, const std::string& windowKey) {
            const std::string key = std::string(ProgramKey) + "\\Windows\\" + windowKey;
            CSizeAndPosition stored(m_program.Settings());
            stored.SetRegistryKey(key);
            WindowSizeAndPosition::RestoreOrCenter(stored, dialog);
            QObject::connect(&dialog, &QDialog::finished, &dialog, [this, &dialog, key] {
                CSizeAndPosition closing(m_program.Settings());
                closing.SetRegistryKey(key);
                WindowSizeAndPosition::SavePosition(closing, dialog);
            });
        };
        context.ProposeName = [this] {
            return CQVItemLinks::Items_ProposeName(m_program.Document());
        };
        context.DateFormats = [this] { return m_program.Ini().DateFormats; };
        // The flags of the project that the open site file names, as read when it opened;
        // slots of custom fields without a flag have no label and stay out.
        context.Flags = [this] {
            const CQVSdfCommands& commands = m_program.Commands();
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
            const std::vector<CQVListEntry>& tags = m_program.Commands().Tags();
            const std::vector<int32_t>& groups = m_program.Commands().TagGroups();
            for (std::size_t index = 0; index < tags.size(); ++index) {
                const int32_t group = index < groups.size() ? groups[index] : 0;
                if (group != 12 && group != 2 && group != 3)
                    names.push_back(tags[index].Text);
            }
            return names;
        };
        // The open project's tag types as the window read them with the project; none while
        // no project is linked.
        context.EventTagTypes = [this] {
            const std::shared_ptr<const CTMGTagTypes> types = WindowTagTypes(m_program, true);
            return types ? DialogTagTypes::EventTypeNames(*types) : std::vector<std::string>();
        };
        context.TagTypes = [this] {
            const std::shared_ptr<const CTMGTagTypes> types = WindowTagTypes(m_program, false);
            return types ? DialogTagTypes::NamesAndNumbers(*types)
                         : std::vector<std::pair<std::string, int32_t>>();
        };
        context.ValuesDocument = [this] { return &m_program.Document().Documents().Values(); };
        context.ChoiceList = [this](const std::string& name) {
            return m_program.Document().GetChoiceList(name);
        };
        context.FormatDateLong = [this](const std::string& value) {
            CTMGDate date;
            const CQVDFile& site = m_program.Document();
            DateWords::Date_Prepare(date, site, site.GetRawValue("Dates.Subject Date Format"),
                                    "<br>");
            return date.FormatDateLong(value);
        };
        context.SharedSettings = [this](const std::string& path) {
            return SharedSettingsElement(m_program.Document().Documents().Values(), path, false);
        };
        context.SaveSharedSettings = [this](const std::string& path,
                                            const std::map<std::string, std::string>& values) {
            CQVDFile& document = m_program.Document();
            XmlNode element = SharedSettingsElement(document.Documents().Values(), path, true);
            for (XmlNode child : element.Children())
                element.RemoveChild(child);
            for (const auto& [name, value] : values)
                XmlDoc::SetAttr(element, name, value);
            document.SetChanged(true);
        };
        context.ProgramFolder = m_program.ProgramFolder();
        context.MapSiteChoices = [this] { return m_program.IniChoice().GetChoices("WebMap"); };
        // The button images of the site's folders and theme, as they are when a dialog opens;
        // a folder that cannot be read leaves the list at "none".
        context.GraphicChoices = [this] {
            try {
                return SiteGraphics(m_program)->GetChoices();
            } catch (const std::exception&) {
                return std::string("none");
            }
        };
        // F7 in an item dialog: the colour picker on a colour field; else the memo editor, with
        // the macros of the field's kind, or for a field with macro types the HTML editor, as
        // the "HTML Editor" setting says.
        context.OpenEditor = [this](const ItemDialogContext::EditorField& field) {
            MemoBox box;
            box.ToolTip = field.ToolTip;
            box.Locked = field.Locked;
            box.MaxLength = field.MaxLength;
            const CQVMemoOpener::Request request = CQVMemoOpener::ForBox(
                box, field.MacroTypes, field.Alternate, false, m_program.HtmlEditor(),
                [this](const std::string& key) {
                    return m_program.Ini_GetString(CQVMemoOpener::MacroSection, key);
                });
            return m_window.TextEditors().Open(request, field.Text);
        };
        context.DnaTestFolder = m_program.ProgramFolder() / "Scripts" / "DNA";
        context.InputSubFolders = [this] {
            std::vector<std::string> names;
            std::error_code error;
            const std::filesystem::path input = m_program.Document().InputFolder();
            for (const auto& entry : std::filesystem::directory_iterator(input, error))
                if (entry.is_directory(error))
                    names.push_back(entry.path().filename().string());
            return names;
        };
        context.InputFolder = [this] { return m_program.Document().InputFolder(); };
        context.ImportVcfChart = [this](XmlNode item) { return Chart_ImportVCF(item); };
        context.SiteValue = [this](const std::string& name) {
            return m_program.Document().GetValue(name);
        };
        // Pages the dialogs write (the map's preview and editor) open in the user's browser
        // through the window's opener, as help pages do.
        context.OpenPage = [this](const std::filesystem::path& page) {
            if (!m_window.Help_Open)
                return false;
            m_window.Help_Open(page.string());
            return true;
        };
        context.PageFolder = [folder = std::make_shared<std::unique_ptr<CPrivateTempFolder>>()] {
            if (!*folder)
                *folder = std::make_unique<CPrivateTempFolder>();
            return (*folder)->Path();
        };
        // The previews find a graphic as the item images do: a file whose size cannot be read
        // counts as none. A folder that cannot be read shows no picture.
        context.GraphicPath = [this](const std::string& graphicName) {
            try {
                CQVItemLinks links(LinkSettings{}, false, nullptr);
                links.SetGraphics(SiteGraphics(m_program));
                std::string path;
                int32_t width = 0;
                int32_t height = 0;
                links.Item_LoadImage(graphicName, path, width, height, true);
                return path;
            } catch (const std::exception&) {
                return std::string();
            }
        };
        context.ImageCaption = [](const std::filesystem::path& image) {
            CImageUtility facts;
            return facts.Load(image.string(), false, false) ? facts.Caption : std::string();
        };
        m_itemDialogs = std::make_unique<ItemDialogs>(&m_window, std::move(context));
    }
    return *m_itemDialogs;
}

// Adding a Visual Chartform chart and "Reload VCF Chart": the chart file and the picture
// quality are asked for, then the chart is imported into the item.
bool CWindowItemDialogs::Chart_ImportVCF(XmlNode item) {
    VcfChartImport::Request request;
    cCommonDialog dialog = GCommonDialog::For(&m_window);
    dialog.DialogTitle = "Choose Visual Chartform File";
    dialog.InitDir = m_window.Files().LastFolder();
    dialog.Flags = cCommonDialog::OfnFileMustExist;
    dialog.Filter = "Visual Chartform Files (*.vc2)|*.VC2";
    dialog.ShowOpen();
    request.ChartPath = dialog.FileName;
    if (request.ChartPath.empty())
        return false;
    try {
        request.Quality = VcfChartImport::StoredQuality(item);
    } catch (const QVError& error) {
        Preferences::ReportError(m_messages, error, "");
        return false;
    }
    frmVCFChart quality(&m_window);
    quality.SetFileName(std::filesystem::path(request.ChartPath).filename().string());
    quality.SetQuality(request.Quality);
    quality.exec();
    if (quality.Result() != CQVVcfQuality::OK)
        return false;
    request.Quality = quality.Quality();
    request.ProjectPath = m_program.Document().GetValue("Database.Database");
    request.SiteFolder = m_program.Document().Folder();
    request.InputFolder = m_program.Commands().InputFolder();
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
