/*
 * Runs the new, open, close, save and save-as commands on real files in a scratch folder, then
 * checks the files on disk, the open document and what the host was told or asked. Program ties
 * the documents, the commands and a scripted host together. Answers for a question are put in
 * host.Answers before the command that should ask. Program keeps its state between steps, so later
 * checks in a test depend on which file is still open.
 */
#include "SdfTestSupport.h"

#include "platform/base/QVError.h"
#include "platform/process/ForkedChild.h"
#include "sitedef/CQVSdfCommands.h"

#include <gtest/gtest.h>

#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace SdfTest;
namespace fs = std::filesystem;

namespace {

// The two lists are paired by position: EnglishUK, second among the keys, belongs to English (UK).
// A language added to one list needs its partner at the same place in the other.
CQVSdfCommands::Settings ProgramSettings() {
    CQVSdfCommands::Settings settings;
    settings.ProgramFolder = DataFolder();
    settings.LanguageKeys = "English||EnglishUK";
    settings.LanguageNames = "English (U.S.)||English (UK)";
    return settings;
}

// Members are built in the order they are declared. sdf is constructed from docs, and commands
// from docs, sdf, host and lists, so commands has to stay last.
struct Program {
    Program() = default;
    explicit Program(const fs::path& programFolder)
        : commands{docs, sdf, host, lists, [&] {
                       auto settings = ProgramSettings();
                       settings.ProgramFolder = programFolder;
                       return settings;
                   }()} {}
    // Puts body in as it stands, so it must already be well-formed, escaped XML. An empty version
    // leaves out the whole qvversion element, not just its text.
    fs::path WriteSdf(const std::string& name, const std::string& version,
                      const std::string& body = "") {
        fs::path path = temp.Path() / name;
        WriteFile(path, "<?xml version=\"1.0\"?><values>" + body +
                            (version.empty() ? "" : "<qvversion>" + version + "</qvversion>") +
                            "</values>");
        return path;
    }
    ScratchFolder temp;
    CQVSiteDocuments docs;
    CQVDFile sdf{docs};
    RecordingHost host;
    FakeChoiceLists lists;
    CQVSdfCommands commands{docs, sdf, host, lists, ProgramSettings()};
};

const char* Titled = "<s><n>Site</n><p><n>Title</n><v>First Site</v></p></s>";

} // namespace

TEST(SdfCommands, NewFileIsSavedAndReopensUnchanged) {
    Program program;
    fs::path path = program.temp.Path() / "Smith.sdf";
    ASSERT_TRUE(program.commands.SDF_File_New(path.string())) << program.host.Errors.size();
    EXPECT_TRUE(fs::is_directory(program.temp.Path() / "Smith-i"));
    EXPECT_TRUE(fs::is_directory(program.temp.Path() / "Smith-o"));
    std::string saved = ReadText(path);
    EXPECT_EQ(Occurrences(saved, "<qvversion>"), 1);
    // Default items, numbered in document order as opening numbers them, and the person
    // sections.
    const std::size_t home = saved.find("<item t=\"SubPage\" st=\"Main Page\" id=\"ui");
    ASSERT_NE(home, std::string::npos);
    const std::string title = "\"><title>Home</title>";
    // The search text ends inside the id, so its digits are left open. The next > is then found,
    // and one step back is the quote that closes the id, where the comparison starts.
    EXPECT_EQ(saved.substr(saved.find('>', home) - 1, title.size()), title);
    EXPECT_NE(saved.find("<url>ui04</url>"), std::string::npos);
    EXPECT_EQ(program.sdf.CountUserItemsOfType("Chart", false, false), 4);
    EXPECT_EQ(program.sdf.CountUserItemsOfType("Chart", true, false), 0);
    EXPECT_EQ(program.sdf.GetPEValue("fs.spouses", "?"), "All Spouses");
    EXPECT_EQ(program.sdf.GetHeadingFormat(), 0);
    EXPECT_FALSE(program.sdf.Changed());

    ASSERT_TRUE(program.commands.SDF_File_Close());
    ASSERT_TRUE(program.commands.SDF_File_Open(path.string()));
    EXPECT_EQ(program.host.LastStatus, "") << "a file of this version is not converted";
    ASSERT_TRUE(program.commands.SDF_File_Save(path.string(), true));
    std::string reopened = ReadText(path);
    // Every item id is given anew in document order at each load (person sections and tag
    // groups included); a new file is written with those ids, so it comes back byte for byte.
    EXPECT_EQ(reopened, saved);
    int items = Occurrences(reopened, "<item ");
    // With ids running from 1 without gaps, the highest equals the number of items. The number is
    // not padded here, while small ids have two digits (ui04), so the check needs at least ten
    // items.
    EXPECT_NE(reopened.find("id=\"ui" + std::to_string(items) + "\""), std::string::npos);
    EXPECT_EQ(reopened.find("id=\"ps"), std::string::npos);
    ASSERT_TRUE(program.commands.SDF_File_Open(path.string()));
    ASSERT_TRUE(program.commands.SDF_File_Save(path.string(), true));
    EXPECT_EQ(ReadText(path), reopened) << "a second open and save change nothing";
    EXPECT_TRUE(program.host.Questions.empty());
}

TEST(SdfCommands, NewFileWithAnEmptyChartListTitleLeavesOutTheChartsPage) {
    // Takes the place of the program's data folder, so the defaults file can be swapped without
    // touching the real one. The site file itself goes into run.temp.
    ScratchFolder program;
    fs::create_directories(program.Path() / "Defaults");
    fs::copy_file(DataFolder() / "pd.xml", program.Path() / "pd.xml");
    fs::copy_file(DataFolder() / "person-entry.xml", program.Path() / "person-entry.xml");
    WriteFile(program.Path() / "Defaults" / "English (U.S.) - Standard.sdf",
              "<values><s><n>Chart Strings</n><p><n>List Header</n><v/></p></s>"
              "<s><n>Site</n><p><n>Title</n><v>Ann &amp; Bob</v></p></s></values>");
    Program run(program.Path());
    fs::path path = run.temp.Path() / "Smith.sdf";
    ASSERT_TRUE(run.commands.SDF_File_New(path.string()));
    EXPECT_EQ(run.sdf.CountUserItemsOfType("Chart", false, false), 0)
        << "the charts of a page that was left out are left out too";
    EXPECT_EQ(run.sdf.CountUserItemsOfType("Exhibit Gallery", true, true), 1);
    EXPECT_EQ(run.sdf.GetValue("Site.Title"), "Ann & Bob");
}

// A starting file that carried a password gave a new site file that anyone could read.
TEST(SdfCommands, ANewFileThatHoldsAPasswordIsReadableByItsOwnerOnly) {
    ScratchFolder program;
    fs::create_directories(program.Path() / "Defaults");
    fs::copy_file(DataFolder() / "pd.xml", program.Path() / "pd.xml");
    fs::copy_file(DataFolder() / "person-entry.xml", program.Path() / "person-entry.xml");
    WriteFile(program.Path() / "Defaults" / "English (U.S.) - Standard.sdf",
              "<values><s><n>Publish</n><p><n>Password</n><v>pw-7</v></p></s></values>");
    Program run(program.Path());
    fs::path path = run.temp.Path() / "Smith.sdf";
    ASSERT_TRUE(run.commands.SDF_File_New(path.string()));
    // The mask keeps the group and other bits, octal 077: mode 0600 gives 0 and passes, 0644 gives
    // 044 and fails.
    EXPECT_EQ(fs::status(path).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    EXPECT_EQ(run.sdf.GetValue("Publish.Password"), "pw-7");
}

// A name shows only the parts it has: no made-up text stands for a missing surname or given
// name unless the user asks for one (the indexes have their own words for these).
TEST(SdfCommands, NewAndOldSitesAddNoTextForAMissingNamePart) {
    Program program;
    ASSERT_TRUE(program.commands.SDF_File_New((program.temp.Path() / "New.sdf").string()));
    EXPECT_EQ(program.sdf.GetValue("Name Strings.Missing"), "");
    // Bare.sdf has the program's own version, so it is not converted, and it holds only
    // Site.Title. The values read below therefore come from the definitions, not from the file.
    fs::path bare = program.WriteSdf("Bare.sdf", "8.4.0", Titled);
    ASSERT_TRUE(program.commands.SDF_File_Open(bare.string()));
    EXPECT_EQ(program.sdf.GetValue("Name Strings.Missing"), "");
    EXPECT_EQ(program.sdf.GetValue("Index Strings.No Surname"), "(no surname)");
}

// Covers both limits: 1.10.10 is refused, 1.10.11 is the oldest that opens and is converted, and
// 9.0.0 opens with a warning. The first message pads the parts to four, three and three digits, so
// 1.10.10 reads 0001.010.010.
TEST(SdfCommands, VersionGate) {
    Program program;
    fs::path old = program.WriteSdf("Old.sdf", "1.10.10", Titled);
    EXPECT_FALSE(program.commands.SDF_File_Open(old.string()));
    ASSERT_EQ(program.host.Messages.size(), 1u);
    EXPECT_EQ(program.host.Messages[0], "You cannot open SDF files last edited with Version "
                                        "0001.010.010 with Version 0008.004.000.");
    ASSERT_EQ(program.host.Errors.size(), 1u);
    EXPECT_EQ(program.host.Errors[0], "Can not open that SDF file with this version.");

    fs::path none = program.WriteSdf("None.sdf", "", Titled);
    EXPECT_FALSE(program.commands.SDF_File_Open(none.string())) << "no stamp is version 0.0.0";

    fs::path oldest = program.WriteSdf("Oldest.sdf", "1.10.11", Titled);
    ASSERT_TRUE(program.commands.SDF_File_Open(oldest.string()));
    EXPECT_EQ(program.host.LastStatus, "Converted SDF file from 1.10.11");
    EXPECT_FALSE(program.sdf.Changed()) << "the upgrade does not count as a change";
    // The upgrade ran: the old file gets a main page and the person sections.
    EXPECT_EQ(program.sdf.CountUserItemsOfType("SubPage", true, true), 1);
    EXPECT_EQ(program.sdf.GetPEValue("sn.enabled", ""), "1");

    fs::path newer = program.WriteSdf("Newer.sdf", "9.0.0", Titled);
    program.host.Messages.clear();
    ASSERT_TRUE(program.commands.SDF_File_Open(newer.string()));
    ASSERT_EQ(program.host.Messages.size(), 1u);
    EXPECT_EQ(program.host.Messages[0], "This file was written by a newer version of the "
                                        "program. If you save it from this version, you may "
                                        "lose data.");
    // With no scripted answer the host would agree to the question, so Cancel is needed to see the
    // save held back.
    program.host.Answers = {CQVSdfHost::Answer::Cancel};
    EXPECT_FALSE(program.commands.SDF_File_Save(newer.string(), true));
    EXPECT_NE(program.host.Questions.back().find("converted from a different version"),
              std::string::npos);
}

TEST(SdfCommands, FailedOpenLeavesTheOpenDocumentAlone) {
    Program program;
    fs::path good = program.WriteSdf("Good.sdf", "8.4.0", Titled);
    ASSERT_TRUE(program.commands.SDF_File_Open(good.string()));
    program.sdf.SetValue("Site.SubTitle", "edited");
    program.sdf.SetChanged(true);

    // WriteSdf only supplies the path here; the next line replaces the content with XML that
    // breaks off before its closing tag.
    fs::path bad = program.WriteSdf("Bad.sdf", "8.4.0");
    WriteFile(bad, "<values><s><n>Site</n>");
    // The two paths fail at different points: the first has no file to read, the second is found
    // but does not parse. Neither may touch the loaded document, its unsaved edit or its title.
    for (const fs::path& path : {program.temp.Path() / "Missing.sdf", bad}) {
        EXPECT_FALSE(program.commands.SDF_File_Open(path.string()));
        EXPECT_TRUE(program.sdf.IsLoaded());
        EXPECT_TRUE(program.sdf.Changed());
        EXPECT_EQ(program.sdf.GetValue("Site.SubTitle"), "edited");
        EXPECT_EQ(program.sdf.FileTitle(), "Good");
    }
    EXPECT_EQ(program.host.Errors.front(),
              "File '" + (program.temp.Path() / "Missing.sdf").string() + "' not found.");
    EXPECT_TRUE(program.host.Questions.empty()) << "no save prompt for a file never opened";
}

TEST(SdfCommands, CloseAsksAndCanBeCancelled) {
    Program program;
    EXPECT_TRUE(program.commands.SDF_File_Close()) << "nothing open";
    fs::path path = program.WriteSdf("Smith.sdf", "8.4.0", Titled);
    ASSERT_TRUE(program.commands.SDF_File_Open(path.string()))
        << (program.host.Errors.empty() ? "" : program.host.Errors[0]);
    program.sdf.SetChanged(true);
    // Ask uses up an answer each time it is called, so each close that should ask needs its own
    // entry.
    program.host.Answers = {CQVSdfHost::Answer::Cancel};
    EXPECT_FALSE(program.commands.SDF_File_Close());
    EXPECT_EQ(program.host.Questions.back(), "Save changes to Smith.sdf?");
    EXPECT_TRUE(program.sdf.IsLoaded());
    program.host.Answers = {CQVSdfHost::Answer::No};
    EXPECT_TRUE(program.commands.SDF_File_Close());
    EXPECT_FALSE(program.sdf.IsLoaded());
}

TEST(SdfCommands, SaveAsNeverDeletesAnotherSitesFolders) {
    Program program;
    fs::path path = program.WriteSdf("Smith.sdf", "8.4.0", Titled);
    ASSERT_TRUE(program.commands.SDF_File_Open(path.string()));
    // WriteFile makes no folders and reports no failure, so this relies on the open having created
    // Smith-i.
    WriteFile(program.temp.Path() / "Smith-i" / "photo.jpg", "jpeg");

    // Only the case of the letters differs, yet it counts as the same file, even where the file
    // system keeps the two names apart.
    EXPECT_FALSE(program.commands.SDF_File_SaveAs((program.temp.Path() / "SMITH.sdf").string()));
    EXPECT_EQ(program.host.Messages.back(),
              "You can not use the Save As command to save the file over itself.");

    fs::create_directories(program.temp.Path() / "Jones-i");
    fs::create_directories(program.temp.Path() / "Jones-o");
    WriteFile(program.temp.Path() / "Jones-i" / "mine.jpg", "theirs");
    WriteFile(program.temp.Path() / "Jones-o" / "index.htm", "built");
    // No Jones.sdf exists, only its two folders, and that is enough for a refusal. The script is
    // empty and the host would agree to any question, so no answer is what protects them.
    EXPECT_FALSE(program.commands.SDF_File_SaveAs((program.temp.Path() / "Jones.sdf").string()));
    EXPECT_EQ(ReadText(program.temp.Path() / "Jones-i" / "mine.jpg"), "theirs");
    EXPECT_EQ(program.sdf.FileTitle(), "Smith");

    ASSERT_TRUE(program.commands.SDF_File_SaveAs((program.temp.Path() / "Brown.sdf").string()));
    EXPECT_EQ(ReadText(program.temp.Path() / "Brown-i" / "photo.jpg"), "jpeg");
    EXPECT_TRUE(fs::is_directory(program.temp.Path() / "Brown-o"));
    EXPECT_EQ(program.sdf.FileTitle(), "Brown");
    EXPECT_NE(ReadText(program.temp.Path() / "Brown.sdf").find("First Site"), std::string::npos);
}

// Regression: Save As copied what the input folder's links pointed to, so the next build
// published files from outside that the build itself refuses; a link to the folder itself
// left dozens of nested copies. A copy that failed half way was left behind.
TEST(SdfCommands, SaveAsCopiesNoLinkAndLeavesNoHalfMadeCopy) {
    Program program;
    fs::path path = program.WriteSdf("Smith.sdf", "8.4.0", Titled);
    ASSERT_TRUE(program.commands.SDF_File_Open(path.string()));
    const fs::path input = program.temp.Path() / "Smith-i";
    WriteFile(input / "photo.jpg", "jpeg");
    fs::create_directories(program.temp.Path() / "private");
    WriteFile(program.temp.Path() / "private" / "id_rsa", "PRIVATE KEY");
    // A relative target is resolved from the folder that holds the link, so this one points back
    // at Smith-i itself and a copy that followed it would go round.
    fs::create_directory_symlink(".", input / "loop");
    fs::create_directory_symlink(program.temp.Path() / "private", input / "private");
    fs::create_symlink(program.temp.Path() / "private" / "id_rsa", input / "key.txt");
    // Opening a named pipe for reading waits for a writer, so a copy that took it for an ordinary
    // file would hang here.
    ASSERT_EQ(mkfifo((input / "pipe").c_str(), 0600), 0);

    ASSERT_TRUE(program.commands.SDF_File_SaveAs((program.temp.Path() / "Brown.sdf").string()));
    std::vector<std::string> copied;
    for (const auto& entry : fs::recursive_directory_iterator(program.temp.Path() / "Brown-i"))
        copied.push_back(entry.path().lexically_relative(program.temp.Path() / "Brown-i").string());
    EXPECT_EQ(copied, std::vector<std::string>{"photo.jpg"});
    // Each is named with what it is: a named pipe is no link.
    const std::string& said = program.host.Messages.back();
    for (const char* left :
         {"loop (a link)", "private (a link)", "key.txt (a link)", "pipe (a named pipe)"})
        EXPECT_NE(said.find("\n" + std::string(left)), std::string::npos) << said;
    EXPECT_EQ(said.find("Links"), std::string::npos) << said;

    // A path too long for the new folder's name makes the copy fail part way.
    ASSERT_TRUE(program.commands.SDF_File_Open(path.string()));
    fs::path deep = input / "deep";
    // Each pass adds 201 characters, a slash and a 200-letter name, and the loop ends at a length
    // from 3839 to 4039. The file name below then takes 31 to 231 characters, within the usual 255
    // for one name, and the whole path comes to 4071.
    while (deep.string().size() + 201 < 4040)
        deep /= std::string(200, 'd');
    fs::create_directories(deep);
    const fs::path far = deep / std::string(4070 - deep.string().size(), 'f');
    WriteFile(far, "far down");
    ASSERT_EQ(ReadText(far), "far down");
    // This name is 36 characters longer than Smith, so the copied path would need 4071 + 36 =
    // 4107. Linux allows 4096 with the ending zero: the source can be read, but the target cannot
    // be made.
    const std::string longer = "Smith-with-a-much-longer-name-than-before";
    EXPECT_THROW(
        program.commands.SDF_File_SaveAs((program.temp.Path() / (longer + ".sdf")).string()),
        QVError);
    EXPECT_FALSE(fs::exists(program.temp.Path() / (longer + "-i")));
    EXPECT_EQ(program.sdf.FileTitle(), "Smith");
}

// Regression: a disk that filled part way through Save As's copy of the input folder was
// reported as "Input/output error". (A small file system is mounted for the test in a process
// of its own; where none can be, the test is skipped.)
TEST(SdfCommands, SaveAsOnADiskThatFillsSaysSo) {
    Program program;
    fs::path path = program.WriteSdf("Smith.sdf", "8.4.0", Titled);
    ASSERT_TRUE(program.commands.SDF_File_Open(path.string()));
    // One MiB against the 64 KiB file system mounted below, so the copy has to run out of room.
    WriteFile(program.temp.Path() / "Smith-i" / "big.bin", std::string(1 << 20, 'b'));
    const fs::path small = program.temp.Path() / "small";
    fs::create_directories(small);
    constexpr int NoFileSystem = 77;
    ForkedChild saving = ForkedChild::Start([&](ForkedChannel& parent) {
        // The order matters. The child first gets a mount namespace of its own, then makes the
        // mounts in it private so that nothing spreads back to the parent's, and only then mounts
        // the small file system.
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
            return NoFileSystem;
        // The child just sends back what happened, because a test failure recorded in a forked
        // process would not reach the parent's results. This first text arrives if no error is
        // thrown.
        std::string said = "saved";
        try {
            program.commands.SDF_File_SaveAs((small / "Brown.sdf").string());
        } catch (const QVError& error) {
            said = error.Description();
        }
        return parent.Send(said) ? 0 : 1;
    });
    const std::optional<std::string> said = saving.Channel().Receive();
    // The skip is decided before the text is looked at: a child that could not mount sends none,
    // and the assertion below would fail.
    if (saving.Wait() == NoFileSystem)
        GTEST_SKIP() << "no small file system can be mounted here";
    ASSERT_TRUE(said);
    EXPECT_NE(said->find("No space left on device"), std::string::npos) << *said;
}

TEST(SdfCommands, ProjectLinkAndTagSelectionSurviveAMissingProject) {
    Program program;
    fs::path path = program.WriteSdf(
        "Smith.sdf", "8.4.0",
        "<s><n>Database</n><p><n>Database</n><v>C:\\TMG\\smith.pjc</v></p><p><n>DSID</n><v>1</v>"
        "</p><p><n>Tags</n><v/><p><n>Birth</n><v>1</v></p></p></s>");
    ASSERT_TRUE(program.commands.SDF_File_Open(path.string()));
    EXPECT_EQ(program.sdf.GetValue("Database.Database"), "C:\\TMG\\smith.pjc");
    // The host has no project to offer yet, so the link and the tag selection are known only from
    // the file. A save that wrote just the tags of a loaded project would lose them.
    ASSERT_TRUE(program.commands.SDF_File_Save(path.string(), false));
    std::string saved = ReadText(path);
    EXPECT_NE(saved.find("smith.pjc"), std::string::npos);
    EXPECT_NE(saved.find("<n>Birth</n><v>1</v>"), std::string::npos);

    program.host.ProjectAvailable = true;
    // Tags are matched by name. The file gives Birth the value 1, so it comes out selected; Death
    // is not mentioned in the file and stays unselected.
    program.host.Project.TagNames = {"Birth", "Death"};
    ASSERT_TRUE(program.commands.SDF_File_Open(path.string()));
    ASSERT_EQ(program.commands.Tags().size(), 2u);
    EXPECT_TRUE(program.commands.Tags()[0].Selected);
    EXPECT_FALSE(program.commands.Tags()[1].Selected);
    EXPECT_EQ(program.commands.DataSetId(), 1);
}

TEST(SdfCommands, XmlTestReadsTheFirstBytes) {
    ScratchFolder temp;
    // The < has to come first, or right after the three bytes of the UTF-8 byte order mark. A
    // space before it is enough to fail, with or without the mark.
    const std::pair<std::string, bool> cases[] = {{"<values/>", true},
                                                  {"\xEF\xBB\xBF<values/>", true},
                                                  {"\xEF\xBB\xBF values", false},
                                                  {" <values/>", false},
                                                  {"", false}};
    for (const auto& [content, expected] : cases) {
        WriteFile(temp.Path() / "t.sdf", content);
        EXPECT_EQ(CQVSdfCommands::SDF_File_IsXML((temp.Path() / "t.sdf").string()), expected)
            << content;
    }
    EXPECT_FALSE(CQVSdfCommands::SDF_File_IsXML((temp.Path() / "missing.sdf").string()));
}
