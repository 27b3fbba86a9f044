/*
 * Decides which menu commands are enabled from a snapshot of the window. CommandState takes a
 * WindowState holding the document, its folders, the focused control and the clipboard, and
 * returns the command flags, or nothing while a section is being shown. WindowFiles::Gather fills
 * the part of the snapshot that depends on files on disk. The tests start from a common open
 * document, change a few fields and compare the names of the enabled commands as sets, so an extra
 * command fails a case just as a missing one does.
 */
#include "ui/model/CommandState.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The file-level commands that are enabled.
std::set<std::string> FileCommands(const CommandStates& c) {
    // A flag left out of this table would go unchecked by the file cases, so a new file command
    // needs a row here. Add is optional, and an unset value is counted as not enabled; the test
    // for a running build looks at the optional itself.
    const std::pair<const char*, bool> all[] = {
        {"Close", c.Close},
        {"Save", c.Save},
        {"SaveAs", c.SaveAs},
        {"Print", c.Print},
        {"MakeSite", c.MakeSite},
        {"MakeStyles", c.MakeStyles},
        {"BrowseSite", c.BrowseSite},
        {"RemoveUnused", c.RemoveUnused},
        {"LogMakeSite", c.LogMakeSite},
        {"LogPublish", c.LogPublish},
        {"OutputFolder", c.OutputFolder},
        {"InputFolder", c.InputFolder},
        {"ThemeFolder", c.ThemeFolder},
        {"UserDataFolderExplore", c.UserDataFolderExplore},
        {"SearchByName", c.SearchByName},
        {"SetUserDataFolder", c.SetUserDataFolder},
        {"Publish", c.Publish},
        {"Add", c.Add.value_or(false)},
    };
    std::set<std::string> enabled;
    for (const auto& [name, on] : all)
        if (on)
            enabled.insert(name);
    return enabled;
}

std::set<std::string> EditCommands(const CommandStates& c) {
    const std::pair<const char*, bool> all[] = {
        {"Undo", c.Undo},
        {"Cut", c.Cut},
        {"Copy", c.Copy},
        {"Paste", c.Paste},
        {"OpenEditor", c.OpenEditor},
        {"Restore", c.Restore},
        {"ColorSample", c.ColorSample},
    };
    std::set<std::string> enabled;
    for (const auto& [name, on] : all)
        if (on)
            enabled.insert(name);
    return enabled;
}

// A file open with its TMG project and both folders, nothing built yet.
WindowState OpenWithProject() {
    // The baseline for most cases. The file flags keep their defaults, so commands that need a
    // built site or a log stay off until a case sets them.
    WindowState state;
    state.Loaded = true;
    state.ProjectPath = "/family/smith.pjc";
    state.InputFolder = "/sites/smith-i/";
    state.OutputFolder = "/sites/smith-o/";
    return state;
}

struct FileCase {
    const char* name;
    WindowState state;
    std::set<std::string> enabled;
};

// Takes the state by value, so the caller's baseline is not altered. The change is a plain
// function pointer, so the lambdas passed in must not capture anything.
WindowState With(WindowState state, void (*change)(WindowState&)) {
    change(state);
    return state;
}

} // namespace

TEST(CommandStateTest, FileCommandsFollowTheDocumentProjectAndFolders) {
    // What an open document enables even without a project; both folders being set adds nothing to
    // this by itself.
    const std::set<std::string> openBase = {"Close", "SaveAs", "RemoveUnused", "InputFolder",
                                            "ThemeFolder"};
    // Adds the base set to the names a case lists, so each row shows just what its state brings
    // in.
    auto plus = [&openBase](std::set<std::string> more) {
        more.insert(openBase.begin(), openBase.end());
        return more;
    };
    // Without a project the build and search commands stay off. With a project but no output
    // folder, SearchByName and Add are available while MakeSite and MakeStyles are not.
    const FileCase cases[] = {
        {"no document", WindowState{}, {"SetUserDataFolder"}},
        {"no document, user data folder set",
         With(WindowState{}, [](WindowState& s) { s.UserDataFolder = "/home/u/qv/"; }),
         {"SetUserDataFolder", "UserDataFolderExplore"}},
        {"open without a TMG project",
         With(OpenWithProject(), [](WindowState& s) { s.ProjectPath.clear(); }), openBase},
        {"open with project", OpenWithProject(),
         plus({"MakeSite", "MakeStyles", "SearchByName", "Add"})},
        {"open with project, no output folder",
         With(OpenWithProject(), [](WindowState& s) { s.OutputFolder.clear(); }),
         plus({"SearchByName", "Add"})},
        {"unsaved changes", With(OpenWithProject(), [](WindowState& s) { s.Changed = true; }),
         plus({"Save", "MakeSite", "MakeStyles", "SearchByName", "Add"})},
        {"site built as pages, logs present",
         With(OpenWithProject(),
              [](WindowState& s) {
                  // Filled by position, so this depends on the order in which WindowFiles declares
                  // its members. Reordering them could change what the row tests without a compile
                  // error.
                  s.Files = {true, true, false, true, true};
              }),
         plus({"MakeSite", "MakeStyles", "SearchByName", "Add", "BrowseSite", "OutputFolder",
               "LogMakeSite", "LogPublish"})},
        {"text-format site (p1.txt only)",
         With(OpenWithProject(), [](WindowState& s) { s.Files.OutputHasTextSite = true; }),
         plus({"MakeSite", "MakeStyles", "SearchByName", "Add", "BrowseSite"})},
        {"publish settings complete, nothing built",
         With(OpenWithProject(),
              [](WindowState& s) {
                  s.PublishServerId = "17";
                  s.PublishFtpServer = "ftp.example.org";
                  s.PublishUserName = "smith";
              }),
         plus({"MakeSite", "MakeStyles", "SearchByName", "Add"})},
        {"publish settings complete, site built",
         With(OpenWithProject(),
              [](WindowState& s) {
                  s.PublishServerId = "17";
                  s.PublishFtpServer = "ftp.example.org";
                  s.PublishUserName = "smith";
                  // The one difference from the case before it: an index page in the output folder
                  // turns on both BrowseSite and Publish.
                  s.Files.OutputHasIndexPage = true;
              }),
         plus({"MakeSite", "MakeStyles", "SearchByName", "Add", "BrowseSite", "Publish"})},
        {"publish settings without user name, site built",
         With(OpenWithProject(),
              [](WindowState& s) {
                  s.PublishServerId = "17";
                  s.PublishFtpServer = "ftp.example.org";
                  // The user name is missing, which holds back Publish but not BrowseSite.
                  s.Files.OutputHasIndexPage = true;
              }),
         plus({"MakeSite", "MakeStyles", "SearchByName", "Add", "BrowseSite"})},
        // Files of a closed document's folders do not count.
        {"no document, old output still there",
         With(WindowState{},
              [](WindowState& s) {
                  // The file flags are all set, yet without a loaded document none of them enables
                  // a command.
                  s.Files = {true, true, true, true, true};
              }),
         {"SetUserDataFolder"}},
    };
    for (const FileCase& c : cases) {
        std::optional<CommandStates> commands = CommandState(c.state);
        // The result is optional, so this has to stop the test before the value is dereferenced
        // below.
        ASSERT_TRUE(commands) << c.name;
        EXPECT_EQ(FileCommands(*commands), c.enabled) << c.name;
        EXPECT_FALSE(commands->Print) << c.name;
    }
}

// Publish... stayed greyed until three settings were filled, with no word of which; and it
// asked for the hosting service's server ID, which only the compressed-archive upload reads.
TEST(CommandStateTest, AGreyedPublishSaysWhatIsMissing) {
    // The hint names what is missing in a fixed order: building the site first, then FTP Server,
    // User Name and PMW Server ID. Two missing fields are joined by "and"; three get a comma after
    // the first. The server ID is asked for when the archive upload is on, so the same empty ID is
    // no obstacle in the rows where it is off.
    const struct {
        bool archive;
        const char* serverId;
        const char* ftpServer;
        const char* userName;
        bool built;
        std::string hint;
    } cases[] = {
        {true, "17", "ftp.example.org", "smith", true, ""},
        {true, "17", "ftp.example.org", "", true,
         "To publish, fill in User Name in the Publish section."},
        {true, "", "", "smith", true,
         "To publish, fill in FTP Server and PMW Server ID in the Publish section."},
        {true, "", "", "", true,
         "To publish, fill in FTP Server, User Name and PMW Server ID in the Publish section."},
        {true, "17", "ftp.example.org", "smith", false,
         "To publish, build the site (File > Make Site)."},
        {true, "17", "", "smith", false,
         "To publish, build the site (File > Make Site) and fill in FTP Server in the Publish "
         "section."},
        {false, "", "ftp.example.org", "smith", true, ""},
        {false, "", "", "", true,
         "To publish, fill in FTP Server and User Name in the Publish "
         "section."},
    };
    for (const auto& c : cases) {
        WindowState state = OpenWithProject();
        state.PublishArchive = c.archive;
        state.PublishServerId = c.serverId;
        state.PublishFtpServer = c.ftpServer;
        state.PublishUserName = c.userName;
        // Decides whether the hint asks for a build; the other file flags keep their defaults.
        state.Files.OutputHasIndexPage = c.built;
        const std::optional<CommandStates> commands = CommandState(state);
        ASSERT_TRUE(commands);
        EXPECT_EQ(commands->PublishHint, c.hint)
            << c.archive << c.serverId << c.ftpServer << c.userName;
        // For an open file the command and its hint go together: Publish is enabled exactly when
        // there is nothing left to say.
        EXPECT_EQ(commands->Publish, c.hint.empty());
    }
    // Without a file there is nothing to publish and nothing to say.
    EXPECT_EQ(CommandState(WindowState{})->PublishHint, "");
}

TEST(CommandStateTest, NothingChangesWhileThePanelIsBuiltAndAddIsLeftAloneDuringABuild) {
    WindowState state = OpenWithProject();
    state.ShowingSection = true;
    // No result at all, which a caller can tell apart from a result with everything switched off.
    EXPECT_FALSE(CommandState(state));

    state.ShowingSection = false;
    state.Building = true;
    std::optional<CommandStates> commands = CommandState(state);
    ASSERT_TRUE(commands);
    // Unset is a third state beside on and off: the command is to be left as it is. Reading it as
    // false would grey out Add during a build.
    EXPECT_FALSE(commands->Add.has_value());
    EXPECT_TRUE(commands->MakeSite);
}

// The rows are filled by position, and the three flags in a row have the same type, so swapping
// two of them would compile and test something else.
struct EditCase {
    const char* name;
    ActiveControl active;
    bool locked, selection, clipboard;
    const char* tip;
    bool stringsSection;
    std::set<std::string> enabled;
};

TEST(CommandStateTest, EditCommandsFollowTheFocusedControl) {
    using A = ActiveControl;
    // An unlocked text box offers Undo and OpenEditor; Cut and Copy need a selection and Paste
    // needs clipboard text. Locking it takes away Cut, Paste, OpenEditor and ColorSample but
    // leaves Copy. A strings section removes Restore, for combo boxes too. ColorSample goes by the
    // tool tip, which must end in lower-case "color": "Styles.Body Color" does not qualify.
    const EditCase cases[] = {
        {"nothing focused", A::None, false, false, true, "", false, {}},
        {"text box, no selection, clipboard text",
         A::TextBox,
         false,
         false,
         true,
         "",
         false,
         {"Undo", "OpenEditor", "Restore"}},
        {"text box with selection and clipboard text",
         A::TextBox,
         false,
         true,
         true,
         "",
         false,
         {"Undo", "Cut", "Copy", "Paste", "OpenEditor", "Restore"}},
        {"text box with selection, empty clipboard",
         A::TextBox,
         false,
         true,
         false,
         "",
         false,
         {"Undo", "Cut", "Copy", "OpenEditor", "Restore"}},
        {"locked text box with selection",
         A::TextBox,
         true,
         true,
         true,
         "",
         false,
         {"Undo", "Copy", "Restore"}},
        {"text box in a strings section",
         A::TextBox,
         false,
         false,
         false,
         "",
         true,
         {"Undo", "OpenEditor"}},
        {"colour property",
         A::TextBox,
         false,
         false,
         false,
         "Styles.Body color",
         false,
         {"Undo", "OpenEditor", "Restore", "ColorSample"}},
        {"colour ends in upper case",
         A::TextBox,
         false,
         false,
         false,
         "Styles.Body Color",
         false,
         {"Undo", "OpenEditor", "Restore"}},
        {"locked colour property",
         A::TextBox,
         true,
         false,
         false,
         "Styles.Body color",
         false,
         {"Undo", "Restore"}},
        {"combo box", A::ComboBox, false, false, true, "", false, {"Copy", "Restore"}},
        {"combo box in a strings section", A::ComboBox, false, false, true, "", true, {"Copy"}},
        {"check box", A::CheckBox, false, false, true, "", false, {"Restore"}},
        {"section tree, clipboard text",
         A::SectionTree,
         false,
         false,
         true,
         "",
         false,
         {"Copy", "Paste"}},
        {"section tree, empty clipboard", A::SectionTree, false, false, false, "", false, {"Copy"}},
        {"a button", A::Other, false, true, true, "", false, {}},
    };
    for (const EditCase& c : cases) {
        WindowState state = OpenWithProject();
        state.CurrentSection = c.stringsSection ? "Page Strings" : "Site";
        // Set separately from the section's name, so the two are kept in step here.
        state.StringsSection = c.stringsSection;
        state.Active = c.active;
        state.ActiveLocked = c.locked;
        state.ActiveHasSelection = c.selection;
        state.ClipboardHasText = c.clipboard;
        state.ActiveToolTip = c.tip;
        // True in every row, also where another control has the focus. The button row shows that a
        // filled tree enables no edit command by itself.
        state.SectionTreeHasNodes = true;
        EXPECT_EQ(EditCommands(*CommandState(state)), c.enabled) << c.name;
    }
}

TEST(CommandStateTest, ItemTreeDecidesItsEditAndCopyCommands) {
    WindowState state = OpenWithProject();
    state.Active = ActiveControl::ItemTree;
    state.ItemTreeVisible = true;
    state.ClipboardHasText = true;
    // No item is selected yet, so the clipboard text accounts for Paste and there is nothing to
    // copy or edit.
    CommandStates none = *CommandState(state);
    EXPECT_EQ(EditCommands(none), (std::set<std::string>{"Paste"}));
    // With the tree visible the item commands are left without a value, whereas a hidden tree sets
    // them to false.
    EXPECT_FALSE(none.ItemCommands.has_value());

    state.ItemSelected = true;
    // Selection and editability are set together; with both, Copy and OpenEditor join Paste.
    state.ItemEditable = true;
    EXPECT_EQ(EditCommands(*CommandState(state)),
              (std::set<std::string>{"Copy", "Paste", "OpenEditor"}));
}

TEST(CommandStateTest, HiddenItemTreeDisablesItemCommandsAndFindItemFollowsTheSection) {
    WindowState state = OpenWithProject();
    state.CurrentSection = "User Items";
    CommandStates commands = *CommandState(state);
    // Compares an optional with false, so an unset value would fail here as well. The tree is
    // hidden because the baseline does not make it visible.
    EXPECT_EQ(commands.ItemCommands, false);
    EXPECT_EQ(commands.FindItem, true);
    state.CurrentSection = "Site";
    // Changing the section name alone switches FindItem off.
    EXPECT_EQ(CommandState(state)->FindItem, false);
}

TEST(CommandStateTest, FilesAreFoundByThePageSuffixAndTheFileTitle) {
    ScratchFolder scratch;
    const auto output = scratch.Path() / "smith-o";
    scratch.Write("smith-o/index.html");
    scratch.Write("smith-log.htm");

    // The title selects the build log: "smith" finds smith-log.htm, although the page suffix
    // passed in is .html. The suffix applies to the index page.
    WindowFiles files = WindowFiles::Gather(output, scratch.Path(), "smith", ".html");
    EXPECT_TRUE(files.OutputFolderExists);
    EXPECT_TRUE(files.OutputHasIndexPage);
    EXPECT_FALSE(files.OutputHasTextSite);
    EXPECT_TRUE(files.BuildLogExists);
    EXPECT_FALSE(files.PublishLogExists);

    // The default suffix does not find "index.html"; a text-format site has "p1.txt".
    EXPECT_FALSE(WindowFiles::Gather(output, scratch.Path(), "smith", ".htm").OutputHasIndexPage);
    scratch.Write("smith-o/p1.txt");
    scratch.Write("qv-ftp.log");
    // With the title "jones" the log of smith no longer counts, while qv-ftp.log is found whatever
    // the title is.
    files = WindowFiles::Gather(output, scratch.Path(), "jones", ".htm");
    EXPECT_TRUE(files.OutputHasTextSite);
    EXPECT_FALSE(files.BuildLogExists);
    EXPECT_TRUE(files.PublishLogExists);

    // A folder that does not exist is reported by a flag and raises no error.
    files = WindowFiles::Gather(scratch.Path() / "missing-o", scratch.Path(), "smith", ".htm");
    EXPECT_FALSE(files.OutputFolderExists);
}

TEST(CommandStateTest, APasswordBoxNeverGivesItsTextToTheClipboard) {
    WindowState state;
    state.Active = ActiveControl::TextBox;
    state.ActiveHasSelection = true;
    state.ClipboardHasText = true;
    // With a selection and clipboard text, an ordinary text box would offer Cut, Copy and Paste.
    // This flag blocks the two that would put the password on the clipboard. No document is loaded
    // here, so the edit commands do not depend on one.
    state.ActiveSecret = true;
    const CommandStates commands = *CommandState(state);
    EXPECT_FALSE(commands.Copy);
    EXPECT_FALSE(commands.Cut);
    EXPECT_TRUE(commands.Paste) << "a password may still be pasted in";
}
