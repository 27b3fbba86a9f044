/*
 * Works out which commands of the main window are enabled, from a snapshot of its state. Gather
 * reads the disk facts beforehand, so CommandState itself touches no file and depends on its
 * argument alone. CommandState settles the file and publish commands first, then lets EditCommands
 * and EditorCommands add those that follow the focused control. Whatever no step sets keeps its
 * default, which is off or absent.
 */
#include "ui/model/CommandState.h"

#include <system_error>
#include <vector>

namespace fs = std::filesystem;

WindowFiles WindowFiles::Gather(const fs::path& outputFolder, const fs::path& documentFolder,
                                const std::string& fileTitle, const std::string& pageSuffix) {
    // The overloads taking an error code don't throw; a path that can't be examined counts as not
    // there.
    std::error_code error;
    WindowFiles files;
    // An empty folder must be skipped: joined with a file name it would give a relative path,
    // looked up in the current directory.
    if (!outputFolder.empty()) {
        files.OutputFolderExists = fs::is_directory(outputFolder, error);
        files.OutputHasIndexPage =
            fs::is_regular_file(outputFolder / ("index" + pageSuffix), error);
        files.OutputHasTextSite = fs::is_regular_file(outputFolder / "p1.txt", error);
    }
    if (!documentFolder.empty()) {
        files.BuildLogExists =
            fs::is_regular_file(documentFolder / (fileTitle + "-log.htm"), error);
        files.PublishLogExists = fs::is_regular_file(documentFolder / "qv-ftp.log", error);
    }
    return files;
}

namespace {

void EditCommands(const WindowState& state, CommandStates& commands) {
    switch (state.Active) {
    case ActiveControl::TextBox:
        commands.Undo = true;
        // The order of these lines matters. Paste takes over Cut while Cut still means "unlocked
        // and with a selection"; the password rule is applied to Cut afterwards. A password box
        // can therefore be pasted into but not cut from.
        commands.Cut = !state.ActiveLocked && state.ActiveHasSelection;
        // Paste replaces a selection, as Cut does.
        commands.Paste = commands.Cut && state.ClipboardHasText;
        commands.Copy = state.ActiveHasSelection && !state.ActiveSecret;
        commands.Cut = commands.Cut && !state.ActiveSecret;
        break;
    case ActiveControl::ComboBox:
        commands.Copy = true;
        break;
    case ActiveControl::SectionTree:
        commands.Copy = state.SectionTreeHasNodes;
        commands.Paste = state.ClipboardHasText;
        break;
    case ActiveControl::ItemTree:
        commands.Copy = state.ItemSelected;
        commands.Paste = state.ClipboardHasText;
        break;
    default:
        break;
    }
}

void EditorCommands(const WindowState& state, CommandStates& commands) {
    // In a strings section of an open file Restore stays off for each kind of control.
    const bool strings = state.Loaded && !state.CurrentSection.empty() && state.StringsSection;
    switch (state.Active) {
    case ActiveControl::TextBox:
        commands.OpenEditor = !state.ActiveLocked;
        commands.Restore = !strings;
        break;
    case ActiveControl::ItemTree:
        commands.OpenEditor = state.ItemSelected && state.ItemEditable;
        break;
    case ActiveControl::ComboBox:
    case ActiveControl::CheckBox:
        commands.Restore = !strings;
        break;
    default:
        break;
    }
    const std::string& tip = state.ActiveToolTip;
    // Needs OpenEditor as the switch left it, so it has to come last. The match is exact in case:
    // "Page.back-color" passes, "Color" does not. The length test keeps the subtraction from
    // wrapping on a short tool tip.
    commands.ColorSample =
        commands.OpenEditor && tip.size() >= 5 && tip.compare(tip.size() - 5, 5, "color") == 0;
}

// The hosting service's server ID is read only by the compressed-archive upload, which asks the
// service to unpack; a plain FTP upload never uses it.
bool NeedsServerId(const WindowState& state) {
    return state.PublishArchive && state.PublishServerId.empty();
}

// "a, b and c".
std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    // One name stands alone, two are joined by " and ", and three give "FTP Server, User Name and
    // PMW Server ID".
    for (std::size_t index = 0; index < names.size(); ++index)
        text += (index == 0 ? "" : index + 1 == names.size() ? " and " : ", ") + names[index];
    return text;
}

// The tests here mirror the conditions of the Publish command and must change together with them.
// While they agree, a loaded file with Publish off has an unbuilt site or a missing setting, so
// the hint is not empty.
std::string PublishHint(const WindowState& state, bool siteBuilt) {
    std::vector<std::string> missing;
    if (state.PublishFtpServer.empty())
        missing.emplace_back("FTP Server");
    if (state.PublishUserName.empty())
        missing.emplace_back("User Name");
    if (NeedsServerId(state))
        missing.emplace_back("PMW Server ID");
    const std::string settings =
        missing.empty() ? "" : "fill in " + Listed(missing) + " in the Publish section";
    if (siteBuilt)
        return settings.empty() ? "" : "To publish, " + settings + ".";
    return "To publish, build the site (File > Make Site)" +
           (settings.empty() ? std::string(".") : " and " + settings + ".");
}

} // namespace

std::optional<CommandStates> CommandState(const WindowState& state) {
    // No states at all, rather than all of them off, so a caller can tell "leave the commands
    // alone" from "disable them".
    if (state.ShowingSection)
        return std::nullopt;
    const bool loaded = state.Loaded;
    const bool project = !state.ProjectPath.empty();
    CommandStates commands;
    commands.Close = loaded;
    commands.Save = state.Changed;
    commands.SaveAs = loaded;
    commands.MakeSite =
        loaded && project && !state.OutputFolder.empty() && !state.InputFolder.empty();
    commands.MakeStyles = commands.MakeSite;
    commands.BrowseSite =
        loaded && (state.Files.OutputHasIndexPage || state.Files.OutputHasTextSite);
    commands.RemoveUnused = loaded;
    commands.LogMakeSite = loaded && state.Files.BuildLogExists;
    commands.LogPublish = loaded && state.Files.PublishLogExists;
    commands.OutputFolder = loaded && state.Files.OutputFolderExists;
    commands.InputFolder = loaded && !state.InputFolder.empty();
    commands.ThemeFolder = commands.InputFolder;
    commands.UserDataFolderExplore = !state.UserDataFolder.empty();
    commands.SearchByName = loaded && project;
    commands.SetUserDataFolder = !loaded;
    // BrowseSite already implies a loaded file and a built site, so it must be set before this
    // line, and Publish before the hint.
    commands.Publish = commands.BrowseSite && !NeedsServerId(state) &&
                       !state.PublishFtpServer.empty() && !state.PublishUserName.empty();
    if (loaded && !commands.Publish)
        commands.PublishHint = PublishHint(state, commands.BrowseSite);
    if (!state.Building)
        commands.Add = loaded && project;
    EditCommands(state, commands);
    // With the tree shown both values stay absent; with it hidden, Find Item is still offered in
    // the "User Items" section.
    if (!state.ItemTreeVisible) {
        commands.ItemCommands = false;
        commands.FindItem = state.CurrentSection == "User Items";
    }
    EditorCommands(state, commands);
    return commands;
}
