// A shared project, or one imported from elsewhere, may name any file of the machine as an
// exhibit. Only files inside the folders the site names (the project's folder, its image
// folder, the alternate image folder and the mapped drives) may reach the site, however the
// path or a link on the way leads out.
#include "tests/sitebuild/BuildFixture.h"
#include "tools/tmgfixture/TestPicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The project's image folder is project data too: it may name the machine's folders.
TMGFixture::Project HostileExhibitsProject(const std::string& imageFolder) {
    TMGFixture::Project project = TMGFixture::ParseDescription(FamilyDescriptionText(), "family");
    for (auto& [section, entry] : project.PjcEntries)
        if (entry.starts_with("ImageDirectory="))
            entry = "ImageDirectory=" + imageFolder;
    const TMGFixture::Project overlay = TMGFixture::ParseDescription(
        ReadText(fs::path(QV_SOURCE_DIR) / "tests/fixtures/hostile-exhibits.tmgdesc"), "overlay");
    for (const auto& [suffix, table] : overlay.Tables)
        project.Tables[suffix] = table;
    return project;
}

class ExhibitPaths : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const fs::path outside = site.Folder() / "outside";
        TestPicture::Write(outside / "secret.jpg", 77, 33);
        site.Write("outside/secret.wav", "RIFF TOP SECRET sound");
        site.Write("outside/secret.avi", "RIFF TOP SECRET film");
        site.Write("outside/secret.txt", "TOP SECRET notes");
        const fs::path project = site.Folder() / "proj";
        auto link = [&](const std::string& name, const fs::path& target) {
            fs::create_directories((project / name).parent_path());
            fs::create_symlink(target, project / name);
        };
        link("pictures/secret.jpg", outside / "secret.jpg");
        link("sound/secret.wav", outside / "secret.wav");
        link("film/secret.avi", outside / "secret.avi");
        link("notes/secret.txt", outside / "secret.txt");
        TestPicture::Write(project / "pictures/good.jpg", 60, 40);
        // The picture's companion folder: a file of its own, a link out, a link to itself.
        site.Write("proj/pictures/good/inside.txt", "fine");
        link("pictures/good/leak.txt", outside / "secret.txt");
        link("pictures/good/loop", project / "pictures/good");
        // An alternate of the good picture that is a link out.
        fs::create_directories(site.Folder() / "alternates");
        fs::create_symlink(outside / "secret.jpg", site.Folder() / "alternates/good.jpg");
        fs::create_directories(site.Folder() / "drive-c/Family/Pictures");
        site.Drives = {{'c', site.Folder() / "drive-c"}};
        site.EditSdf({{"<p><n>Alternate Image Folder</n><v/></p>",
                       Setting("Alternate Image Folder", "alternates")}});
    }

    BuildSite site{HostileExhibitsProject(GetParam())};
};

// Regression: "..\..\etc\passwd" climbed out of the project, "\etc\hostname" was taken from
// the root of the machine, and links in the project, in a companion folder and in the
// alternate folder were followed: all of them were copied into the site without a word. A
// project image folder of "\etc" (or one that climbs there) made the machine's folder one that
// exhibits are copied from, and "passwd" was found there by name.
TEST_P(ExhibitPaths, FilesOutsideTheSitesFoldersNeverReachTheSiteAndTheLogNamesThem) {
    ASSERT_TRUE(site.Open()) << site.Out();
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Out();
    const std::string secretPicture = ReadText(site.Folder() / "outside/secret.jpg");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(site.Output())) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name != "passwd" && name != "hostname" &&
                    name.find("secret") == std::string::npos)
            << entry.path();
        const std::string text = ReadText(entry.path());
        EXPECT_FALSE(Contains(text, "TOP SECRET")) << entry.path();
        EXPECT_FALSE(Contains(text, "root:x:0:0")) << entry.path();
        EXPECT_NE(text, secretPicture) << entry.path();
    }
    EXPECT_GT(files, 0);

    // The picture inside the project is there, as itself, with its own companion file.
    const fs::path exhibits = site.Output() / "exhibits";
    EXPECT_EQ(ReadText(exhibits / "good.jpg"), ReadText(site.Folder() / "proj/pictures/good.jpg"));
    EXPECT_TRUE(fs::exists(exhibits / "good/inside.txt"));
    EXPECT_FALSE(fs::exists(exhibits / "good/leak.txt"));
    EXPECT_FALSE(fs::exists(exhibits / "good/loop"));

    const std::string log = site.Log();
    // Each refused exhibit is named; a file that is there but outside says so.
    const struct {
        const char* exhibit;
        bool outside;
    } refused[] = {{"Exhibit 101 of person 1: file ..\\..\\", true},
                   {"Exhibit 102 of person 1: file \\etc\\hostname", false},
                   {"Exhibit 103 of person 1: file pictures\\secret.jpg", true},
                   {"Exhibit 104 of person 1: file sound\\secret.wav", true},
                   {"Exhibit 105 of person 1: file film\\secret.avi", true},
                   {"Exhibit 106 of person 1: file notes\\secret.txt", true}};
    for (const auto& r : refused) {
        const std::size_t at = log.find(r.exhibit);
        ASSERT_NE(at, std::string::npos) << r.exhibit << "\n" << log;
        const std::string line = log.substr(at, log.find('\n', at) - at);
        EXPECT_TRUE(Contains(line, " not found")) << line;
        if (r.outside) {
            EXPECT_TRUE(Contains(line, "not found (it lies outside the project")) << line;
        }
    }
    EXPECT_TRUE(Contains(log, "good/leak.txt leads out of the project")) << log;
    const bool imageFolderLeadsOut = std::string(GetParam()) != "C:\\Family\\Pictures";
    // The project records its folders with a closing backslash.
    EXPECT_EQ(Contains(log, "The project's image folder '" + std::string(GetParam()) +
                                "\\' lies outside the project's folder and the mapped drives"),
              imageFolderLeadsOut)
        << log;
}

INSTANTIATE_TEST_SUITE_P(ImageFolders, ExhibitPaths,
                         ::testing::Values("C:\\Family\\Pictures", "\\etc",
                                           "..\\..\\..\\..\\..\\..\\..\\..\\etc"));

} // namespace
