#include "platform/files/PathResolver.h"
#include "platform/files/FileError.h"
#include "platform/files/FileNameCase.h"
#include "tests/support/ScratchFolder.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

class PathResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        drive.Write("family/photos/img_01.jpg", "x");
        drive.Write("family/Notes.TXT", "x");
        project.Write("data/pics/Portrait.JPG", "x");
    }
    ScratchFolder drive;   // stands for drive C: of the machine the project came from
    ScratchFolder project; // a project folder
};

TEST_F(PathResolverTest, FindsWindowsPathsOnAMappedDriveWithoutRegardToCase) {
    PathResolver resolver({{'c', drive.Path()}});
    const char* found[] = {"C:\\Family\\Photos\\IMG_01.JPG", "c:/family/photos/img_01.jpg",
                           "C:\\FAMILY\\.\\photos\\..\\Photos\\Img_01.jpg",
                           "  C:\\family\\notes.txt  ", "C:\\Family\\"};
    for (const char* path : found) {
        auto hit = resolver.Resolve(path, project.Path());
        ASSERT_TRUE(hit) << path;
        EXPECT_TRUE(fs::exists(*hit)) << path;
    }
    EXPECT_EQ(resolver.Resolve("C:\\Family\\Photos\\IMG_01.JPG", project.Path()),
              drive.Path() / "family" / "photos" / "img_01.jpg");
}

TEST_F(PathResolverTest, ReportsUnmappedDrivesNetworkPathsAndMissingFilesAsMissing) {
    PathResolver resolver({{'C', drive.Path()}});
    const char* missing[] = {"D:\\Family\\Photos\\IMG_01.JPG", "C:\\Family\\Photos\\IMG_02.JPG",
                             "\\\\server\\share\\img_01.jpg", "C:\\Family\\img_01.jpg\\x", ""};
    for (const char* path : missing)
        EXPECT_FALSE(resolver.Resolve(path, project.Path())) << path;
    // No drive is mapped unless the user maps it.
    EXPECT_FALSE(PathResolver().Resolve("C:\\Family\\Notes.txt", project.Path()));
}

TEST_F(PathResolverTest, ResolvesRelativePathsAgainstTheCallersFolder) {
    PathResolver resolver;
    auto base = project.Path() / "data";
    EXPECT_EQ(resolver.Resolve("PICS\\portrait.jpg", base), base / "pics" / "Portrait.JPG");
    EXPECT_EQ(resolver.Resolve("..\\..\\Data\\pics\\PORTRAIT.jpg", base / "pics"),
              base / "pics" / "Portrait.JPG");
    EXPECT_EQ(resolver.Resolve("pics/portrait.jpg", base.string() + "/"),
              base / "pics" / "Portrait.JPG");
    // A path of this machine is taken as it is, still without regard to case.
    auto linuxPath = (project.Path() / "DATA" / "pics" / "portrait.jpg").string();
    EXPECT_EQ(resolver.Resolve(linuxPath, "/nowhere"), base / "pics" / "Portrait.JPG");
}

TEST_F(PathResolverTest, PrefersTheExactNameAndSeesFilesAddedLater) {
    project.Write("data/pics/portrait.jpg", "y");
    PathResolver resolver;
    auto base = project.Path() / "data";
    EXPECT_EQ(resolver.Resolve("pics/portrait.jpg", base), base / "pics" / "portrait.jpg");
    EXPECT_EQ(resolver.Resolve("pics/Portrait.JPG", base), base / "pics" / "Portrait.JPG");
    EXPECT_FALSE(resolver.Resolve("pics/late.png", base));
    project.Write("data/pics/Late.PNG", "z");
    EXPECT_EQ(resolver.Resolve("pics/late.png", base), base / "pics" / "Late.PNG");
}

// The Windows path from folder up to the root and down to target: "..\\..\\tmp\\x\\secret.txt".
std::string ClimbTo(const fs::path& folder, const fs::path& target) {
    std::string path;
    for (const auto& part : folder.relative_path())
        if (!part.empty())
            path += "..\\";
    for (const auto& part : target.relative_path())
        path += part.string() + "\\";
    path.pop_back();
    return path;
}

// Exhibit paths come from projects anybody may have written or imported: a path that climbs
// out, a rooted path and a link that leads out once found any file of the machine. A lookup
// confined to the allowed folders finds files inside them only, and says when a file was
// there but outside.
TEST_F(PathResolverTest, ConfinedLookupsFindOnlyFilesInsideTheAllowedFolders) {
    ScratchFolder outside;
    outside.Write("secret.txt", "x");
    const fs::path base = project.Path() / "data";
    fs::create_symlink(outside.Path() / "secret.txt", base / "pics/link.jpg");
    fs::create_symlink(outside.Path(), base / "linked-folder");
    fs::create_symlink(base / "pics/Portrait.JPG", base / "inside-link.jpg");
    PathResolver resolver({{'c', drive.Path()}});
    const std::vector<fs::path> allowed = resolver.AllowedFolders({base});
    const std::string secret = (outside.Path() / "secret.txt").string();
    struct Case {
        std::string path;
        bool found;
        bool leadsOut;
    } cases[] = {
        {"pics\\portrait.jpg", true, false},
        {"inside-link.jpg", true, false},
        {"pics\\..\\pics\\Portrait.JPG", true, false},
        {(base / "pics/Portrait.JPG").string(), true, false},
        {"C:\\Family\\Notes.txt", true, false},
        {"\\Family\\Notes.txt", true, false}, // rooted: on the mapped drive
        {ClimbTo(base, outside.Path() / "secret.txt"), false, true},
        {"C:\\" + ClimbTo(drive.Path(), outside.Path() / "secret.txt"), false, true},
        {secret, false, true},
        {"pics\\link.jpg", false, true},
        {"linked-folder\\secret.txt", false, true},
        {"pics\\missing.jpg", false, false},
        {"D:\\Family\\Notes.txt", false, false},
    };
    for (const Case& c : cases) {
        const PathResolver::Confined result = resolver.ResolveInside(c.path, base, allowed);
        EXPECT_EQ(result.Found.has_value(), c.found) << c.path;
        EXPECT_EQ(result.LeadsOut, c.leadsOut) << c.path;
    }
    // The unconfined lookup still finds what a setting of the user names.
    EXPECT_TRUE(resolver.Resolve(secret, base));
}

TEST(FileNameCase, FoldsCapitalsOfTheScriptsFileNamesUse) {
    EXPECT_EQ(FileNameCase::Fold("IMG_01.JPG"), "img_01.jpg");
    EXPECT_TRUE(FileNameCase::Equal("\xC3\x89T\xC3\x89.htm", "\xC3\xA9t\xC3\xA9.HTM")); // ÉTÉ
    EXPECT_TRUE(FileNameCase::Equal("\xC5\x81\xC3\xB3"
                                    "d\xC5\xBA",
                                    "\xC5\x82\xC3\xB3"
                                    "d\xC5\xBA"));                            // Łódź
    EXPECT_TRUE(FileNameCase::Equal("\xD0\x9C\xD0\xBE", "\xD0\xBC\xD0\xBE")); // Мо / мо
    EXPECT_FALSE(FileNameCase::Equal("a.jpg", "b.jpg"));
    EXPECT_EQ(FileNameCase::Fold("A\xFF"
                                 "B"),
              "a\xFF"
              "b"); // not UTF-8: bytes kept
}

TEST(FileError, NumbersAndNamesTheFile) {
    struct Case {
        int err;
        FileError::Action action;
        int32_t number;
        std::string description;
    };
    const Case cases[] = {
        {ENOENT, FileError::Action::Reading, 53, "File not found reading /x/a.htm"},
        {ENOENT, FileError::Action::Writing, 76, "Path not found writing /x/a.htm"},
        {EACCES, FileError::Action::Opening, 70, "Permission denied opening /x/a.htm"},
        {ENOSPC, FileError::Action::Writing, 61, "Disk full writing /x/a.htm"},
    };
    for (const auto& c : cases) {
        QVError e = FileError::FromErrno(c.err, c.action, "/x/a.htm", "CGroupFile");
        EXPECT_EQ(e.Number(), c.number);
        EXPECT_EQ(e.Description(), c.description);
        EXPECT_EQ(e.Source(), "CGroupFile");
    }
}
