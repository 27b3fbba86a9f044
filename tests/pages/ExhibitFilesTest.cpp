#include "pages/CQVExhibitFiles.h"

#include "tests/support/ScratchFolder.h"
#include "tmg/CTMGExtExhibitLoader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Exhibit files under "src" of a scratch folder, copied into its "site/exhibits".
class ExhibitFilesTest : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(ExhibitFolder()); }

    fs::path ExhibitFolder() const { return files.Path() / "site" / "exhibits"; }
    std::unique_ptr<CQVExhibitFiles> NewBuild() {
        CQVExhibitFiles::Services services;
        services.LogLine = [this](const std::string& line) { lines.push_back(line); };
        services.LogError = [this](const std::string& text) { errors.push_back(text); };
        services.CountCopied = [this] { ++copied; };
        return std::make_unique<CQVExhibitFiles>(ExhibitFolder(), std::move(services));
    }
    // Copies the exhibit (record number, ID, file) the way the page writers do; the file path
    // the loader is left with.
    std::string Copy(CQVExhibitFiles& build, int32_t recNo, int32_t id, const fs::path& file) {
        loader.RecNo = recNo;
        loader.ID = id;
        loader.FilePath = file.string();
        build.Exh_CopyFile(loader);
        return loader.FilePath;
    }
    std::string InSite(const std::string& name) const {
        return ScratchFolder::Read(ExhibitFolder() / name);
    }

    ScratchFolder files;
    CTMGExtExhibitLoader loader;
    std::vector<std::string> lines, errors;
    int copied = 0;
};

} // namespace

TEST_F(ExhibitFilesTest, EachFileIsCopiedOnceUnderAUniqueName) {
    const fs::path farm = files.Write("src/a/Farm House.JPG", "farm");
    const fs::path other = files.Write("src/b/farm house.jpg", "other farm");
    const fs::path taken = files.Write("src/c/ef12.jpg", "named like a renamed file");
    auto build = NewBuild();

    EXPECT_EQ(Copy(*build, 1, 11, farm), "farm-house.jpg");
    // The same file by another exhibit, its path in other letter case: no second copy.
    EXPECT_EQ(Copy(*build, 2, 12, fs::path(farm.string()).parent_path() / "FARM HOUSE.jpg"),
              "farm-house.jpg");
    // Another file of the same name gets a name made of its exhibit ID.
    EXPECT_EQ(Copy(*build, 3, 12, other), "ef12.jpg");
    // A file whose own name is that name gets one of its own.
    EXPECT_EQ(Copy(*build, 4, 12, taken), "ef12-2.jpg");
    EXPECT_EQ(InSite("farm-house.jpg"), "farm");
    EXPECT_EQ(InSite("ef12.jpg"), "other farm");
    EXPECT_EQ(InSite("ef12-2.jpg"), "named like a renamed file");
    EXPECT_EQ(copied, 3);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Copying exhibit file " + farm.string() + " to farm-house.jpg",
                         "Copying exhibit file " + other.string() + " to ef12.jpg",
                         "Copying exhibit file " + taken.string() + " to ef12-2.jpg"}));
    EXPECT_TRUE(errors.empty());
    // The copy keeps the source's time.
    EXPECT_EQ(fs::last_write_time(ExhibitFolder() / "ef12.jpg"), fs::last_write_time(other));
}

TEST_F(ExhibitFilesTest, FilesInTheExhibitFolderStayAndKeepTheirName) {
    const fs::path inside = files.Write("site/exhibits/Map.png", "map");
    const fs::path outside = files.Write("src/map.png", "another map");
    auto build = NewBuild();
    EXPECT_EQ(Copy(*build, 1, 1, inside), inside.string());
    EXPECT_EQ(Copy(*build, 2, 2, outside), "ef2.png");
    EXPECT_EQ(InSite("Map.png"), "map");
    EXPECT_EQ(InSite("ef2.png"), "another map");
}

TEST_F(ExhibitFilesTest, ANewBuildCopiesOnlyChangedFiles) {
    const fs::path same = files.Write("src/same.jpg", "same");
    const fs::path changed = files.Write("src/changed.jpg", "old");
    {
        auto first = NewBuild();
        Copy(*first, 1, 1, same);
        Copy(*first, 2, 2, changed);
    }
    files.Write("src/changed.jpg", "new text");
    lines.clear();
    copied = 0;
    auto second = NewBuild();
    EXPECT_EQ(Copy(*second, 1, 1, same), "same.jpg");
    EXPECT_EQ(Copy(*second, 2, 2, changed), "changed.jpg");
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Exhibit file " + Lower(same.string()) + " already copied",
                                        "Copying exhibit file " + changed.string()}));
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(InSite("changed.jpg"), "new text");
}

TEST_F(ExhibitFilesTest, AFailedCopyIsLoggedAndTriedAgain) {
    const fs::path file = files.Path() / "src" / "late.jpg";
    auto build = NewBuild();
    EXPECT_EQ(Copy(*build, 1, 1, file), file.string());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Unable to copy exhibit file '" + file.string() + "' to '" +
                                  ExhibitFolder().string() + "/late.jpg': ",
                              0),
              0u)
        << errors[0];
    EXPECT_EQ(copied, 0);
    // The same record is not tried twice; another exhibit with the file tries again, under
    // the same name.
    EXPECT_EQ(Copy(*build, 1, 1, file), file.string());
    files.Write("src/late.jpg", "here now");
    EXPECT_EQ(Copy(*build, 2, 2, file), "late.jpg");
    EXPECT_EQ(InSite("late.jpg"), "here now");
}

TEST_F(ExhibitFilesTest, AFileTakesItsFolderAlong) {
    const fs::path page = files.Write("src/Album.htm", "<img src=\"Album/a.jpg\">");
    files.Write("src/Album/a.jpg", "a");
    files.Write("src/other/album.htm", "other");
    auto build = NewBuild();
    EXPECT_EQ(Copy(*build, 1, 1, page), "album.htm");
    EXPECT_EQ(InSite("album/a.jpg"), "a");
    EXPECT_EQ(build->CopyMediaFile((files.Path() / "src/other/album.htm").string(), 5), "ef5.htm");
    EXPECT_EQ(build->CopyMediaFile(page.string(), 9), "album.htm");
    EXPECT_EQ(build->CopyMediaFile((files.Path() / "src/none.ogg").string(), 5), "");
}

// A copy followed a dangling link standing at its name in the exhibit folder and wrote the
// file wherever the link led; it must replace the link instead.
TEST_F(ExhibitFilesTest, ALinkWhereACopyGoesIsReplacedNotWrittenThrough) {
    const fs::path photo = files.Write("src/photo.jpg", "photo");
    fs::create_directories(files.Path() / "outside");
    fs::create_symlink(files.Path() / "outside" / "photo.jpg", ExhibitFolder() / "photo.jpg");
    auto build = NewBuild();
    EXPECT_EQ(Copy(*build, 1, 1, photo), "photo.jpg");
    EXPECT_FALSE(fs::exists(files.Path() / "outside" / "photo.jpg"));
    EXPECT_FALSE(fs::is_symlink(ExhibitFolder() / "photo.jpg"));
    EXPECT_EQ(InSite("photo.jpg"), "photo");
}
