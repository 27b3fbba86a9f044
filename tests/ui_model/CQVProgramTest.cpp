#include "ui/model/CQVProgram.h"

#include "foundation/CUnattendedMessageSink.h"
#include "foundation/UserSettings.h"
#include "platform/settings/SettingsStore.h"
#include "sitebuild/CQVBuildSdfHost.h"
#include "sitebuild/CQVTerminalBuildHost.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfCommands.h"
#include "sitedef/XmlDoc.h"
#include "ui/model/CQVUserItemCommands.h"

#include "tests/support/SampleSiteCopy.h"
#include "tests/support/ScratchFolder.h"
#include "tests/ui_model/ProgramFolderCopy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const char* const Version7 = "Software\\Harvelin\\Quorvel 7";

// The window's site-file host, choosing the starting file File > New is told to.
class StartingFileHost : public CQVBuildSdfHost {
public:
    using CQVBuildSdfHost::CQVBuildSdfHost;
    std::string ChooseDefault(const std::string& choices) override {
        return StartingFile.empty() ? CQVBuildSdfHost::ChooseDefault(choices) : StartingFile;
    }
    std::string StartingFile;
};

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program object as the window makes it, with every question answered unattended.
class CQVProgramTest : public testing::Test {
protected:
    CQVProgramTest() : m_messages(m_out), m_buildHost(m_out), m_sdfHost(m_messages) {}

    std::unique_ptr<CQVProgram> Make(const fs::path& programFolder) {
        return std::make_unique<CQVProgram>(programFolder, SettingsFolder(), m_messages,
                                            m_buildHost, m_sdfHost, m_out);
    }
    fs::path DataFolder() const { return fs::path(QV_SOURCE_DIR) / "data"; }
    fs::path SettingsFolder() const { return m_scratch.Path() / "settings"; }
    // Values written as an earlier run or an earlier version left them.
    UserSettings& Earlier() {
        if (!m_earlier) {
            m_store = std::make_unique<SettingsStore>(SettingsFolder());
            m_earlier = std::make_unique<UserSettings>(*m_store);
        }
        return *m_earlier;
    }

    ScratchFolder m_scratch;
    std::ostringstream m_out;
    CUnattendedMessageSink m_messages;
    CQVTerminalBuildHost m_buildHost;
    StartingFileHost m_sdfHost;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<UserSettings> m_earlier;
};

} // namespace

TEST_F(CQVProgramTest, LoadsTheProgramFolderAndReadsSettingsWithTheirFallbacks) {
    Earlier().SetSettingLong(Version7, "", "Source Category", 0); // counts as 3
    Earlier().SetSettingLong(Version7, "", "HTML Editor", 1);
    auto program = Make(DataFolder());
    ASSERT_TRUE(program->Load()) << m_out.str();
    EXPECT_EQ(program->Stage(), StartupStages::StageReady);
    EXPECT_TRUE(program->FatalText().empty());
    EXPECT_EQ(program->SourceCategory(), 3);
    EXPECT_EQ(program->HtmlEditor(), 1);
    EXPECT_EQ(program->UserItemListState(), 0);
    // The program key now holds what was read, defaults included.
    EXPECT_EQ(Earlier().GetSettingLong(ProgramKey, "", "HTML Editor", -1), 1);
    EXPECT_EQ(Earlier().GetSettingLong(ProgramKey, "", "User Item List State", -1), 0);
    // The welcome text shows once.
    EXPECT_FALSE(program->WelcomeText().empty());
    EXPECT_EQ(program->Ini().PageSuffix, ".htm");
    EXPECT_FALSE(program->Ini().DateFormats.empty());
    EXPECT_NE(program->SortTables(), "");
    program.reset();
    auto again = Make(DataFolder());
    ASSERT_TRUE(again->Load());
    EXPECT_EQ(again->WelcomeText(), "");
    // Nothing open: only the commands without a document.
    WindowState state = again->State();
    EXPECT_FALSE(state.Loaded);
    EXPECT_TRUE(CommandState(state)->SetUserDataFolder);
    EXPECT_FALSE(CommandState(state)->Close);
}

TEST_F(CQVProgramTest, MissingRequiredFolderEndsStartUpWithTheFatalText) {
    const fs::path folder = ProgramFolderCopy(m_scratch, {"Menus"});
    auto program = Make(folder);
    EXPECT_FALSE(program->Load());
    EXPECT_EQ(program->FatalText(), StartupStages::FatalFolderText(folder / "Menus"));
    EXPECT_EQ(program->Stage(), StartupStages::StageProgramFolders);
    ASSERT_FALSE(m_messages.Answers().empty());
    EXPECT_EQ(m_messages.Answers().back().title, "Quorvel Error");
    EXPECT_EQ(m_messages.Answers().back().text, program->FatalText());
}

TEST_F(CQVProgramTest, SettingsFileWithoutDateFormatsEndsStartUpWithItsStage) {
    const fs::path folder = ProgramFolderCopy(m_scratch, {"quorvel.ini"});
    m_scratch.Write("program/quorvel.ini", "[LanguageChoices]\nLanguage1=ENGLISH\n");
    auto program = Make(folder);
    EXPECT_FALSE(program->Load());
    EXPECT_NE(program->FatalText().find("No DateFormatChoices entries in quorvel.ini file."),
              std::string::npos);
    EXPECT_NE(program->FatalText().find("[LOC=7]"), std::string::npos);
}

TEST_F(CQVProgramTest, FontFallsBackToTheEarlierVersionAndPlacementRoundTrips) {
    SettingsFont old{"DejaVu Serif", 12, true, false, false};
    Earlier().SetSettingFont(Version7, "Fonts", "Main", old);
    auto program = Make(DataFolder());
    ASSERT_TRUE(program->Load());
    SettingsFont font = program->MainFont_Load();
    EXPECT_EQ(font.Name, "DejaVu Serif");
    EXPECT_DOUBLE_EQ(font.Size, 12);
    EXPECT_TRUE(font.Bold);
    // Not written into the program key until the window closes.
    EXPECT_EQ(Earlier().GetSettingString(ProgramKey, "Fonts", "Main\\FontName", ""), "");
    font.Name = "DejaVu Sans";
    font.Size = 14;
    program->MainFont_Store(font);
    EXPECT_EQ(program->MainFont_Load().Name, "DejaVu Sans");

    EXPECT_FALSE(program->Placement_Load().Stored());
    WindowPlacement placement;
    placement.Left = 40;
    placement.Top = 30;
    placement.Width = 900;
    placement.Height = 700;
    placement.WindowState = WindowPlacement::Minimised;
    program->Placement_Store(placement);
    WindowPlacement back = program->Placement_Load();
    EXPECT_TRUE(back.Stored());
    EXPECT_EQ(back.Left, 40);
    EXPECT_EQ(back.Height, 700);
    // A window closed minimised comes back normal.
    EXPECT_EQ(back.WindowState, WindowPlacement::Normal);
}

TEST_F(CQVProgramTest, OpeningTheSampleSiteEnablesMakeSite) {
    const fs::path sdf = SampleSiteCopy("program-test.sdf");
    auto program = Make(DataFolder());
    ASSERT_TRUE(program->Load());
    ASSERT_TRUE(program->SDF_File_Open(sdf.string())) << m_out.str();
    WindowState state = program->State();
    EXPECT_TRUE(state.Loaded);
    EXPECT_FALSE(state.ProjectPath.empty());
    // The project's tag types are shared by its data sets (data set 0): all of them are listed.
    std::vector<std::string> tags;
    for (const CQVListEntry& tag : program->Commands().Tags())
        tags.push_back(tag.Text);
    EXPECT_THAT(tags, testing::IsSupersetOf({"Birth", "Death"}));
    std::optional<CommandStates> commands = CommandState(state);
    EXPECT_TRUE(commands->MakeSite);
    EXPECT_TRUE(commands->Close);
    EXPECT_FALSE(commands->SetUserDataFolder);
    EXPECT_TRUE(program->SDF_File_Close());
    EXPECT_FALSE(program->State().Loaded);
    EXPECT_TRUE(program->State().ProjectPath.empty());
}

// A file the program saved is written back byte for byte when nothing changed: the shipped
// sample, a file saved after an Add, the starting files of File > New and a new site made from
// each. Before this was fixed the shipped sample grew by a third on Open and Save (values it
// lacked filled in, item ids numbered anew) and a new site's item ids changed on the first
// Open and Save, as did those of a file saved after an Add. A shipped file the program would
// write otherwise is left, as the program saves it, in the build folder's "resaved" folder.
TEST_F(CQVProgramTest, OpenAndSaveWriteShippedAndNewFilesBackByteForByte) {
    auto program = Make(DataFolder());
    ASSERT_TRUE(program->Load());
    auto openAndSave = [&program, this](const fs::path& file, const std::string& shippedName) {
        SCOPED_TRACE(shippedName);
        const std::string before = Bytes(file);
        ASSERT_TRUE(program->SDF_File_Open(file.string())) << m_out.str();
        ASSERT_TRUE(program->Commands().SDF_File_Save(file.string(), true));
        ASSERT_TRUE(program->SDF_File_Close());
        const std::string after = Bytes(file);
        EXPECT_TRUE(after == before) << "written otherwise: " << shippedName;
        if (after != before && !shippedName.empty()) {
            const fs::path resaved = fs::path(QV_BINARY_DIR) / "resaved";
            fs::create_directories(resaved);
            fs::copy_file(file, resaved / shippedName, fs::copy_options::overwrite_existing);
        }
    };
    openAndSave(SampleSiteCopy("resave.sdf"), "sample.sdf");

    // After an Add: the new item's id was numbered after all the others, so the next Open
    // and Save numbered every item after it anew.
    const fs::path added = SampleSiteCopy("resave-added.sdf");
    ASSERT_TRUE(program->SDF_File_Open(added.string())) << m_out.str();
    CQVDFile& site = program->Document();
    CQVUserItemCommands commands(site,
                                 CQVUserItemCommands::EditingFactory(site, DataFolder().string()),
                                 [](IUserItem&, XmlNode) { return IUserItem::DialogOK; });
    const XmlNode first = XmlDoc::FirstChild(site.UserItemsElement(), "item");
    ASSERT_TRUE(first);
    ASSERT_TRUE(
        commands
            .Add({"User Items.Items", "Link", "Locked", "Register", "master_index", "masterindex"},
                 first)
            .StoredOK());
    ASSERT_TRUE(program->Commands().SDF_File_Save(added.string(), true));
    ASSERT_TRUE(program->SDF_File_Close());
    openAndSave(added, "");

    std::vector<fs::path> starting;
    for (const auto& entry : fs::directory_iterator(DataFolder() / "Defaults"))
        if (entry.path().extension() == ".sdf")
            starting.push_back(entry.path());
    ASSERT_FALSE(starting.empty());
    for (const fs::path& shipped : starting) {
        const fs::path copy = m_scratch.Path() / "starting" / shipped.filename();
        fs::create_directories(copy.parent_path());
        fs::copy_file(shipped, copy, fs::copy_options::overwrite_existing);
        openAndSave(copy, shipped.filename().string());

        // File > New from it, then Open and Save.
        m_sdfHost.StartingFile = shipped.stem().string();
        const fs::path made = m_scratch.Path() / ("new-" + shipped.stem().string()) / "site.sdf";
        fs::create_directories(made.parent_path());
        ASSERT_TRUE(program->Commands().SDF_File_New(made.string())) << m_out.str();
        ASSERT_TRUE(program->SDF_File_Close());
        openAndSave(made, "");
    }
}
