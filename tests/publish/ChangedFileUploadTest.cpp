/*
 * Checks how the upload of single files chooses its folders and where they go on the server. One
 * test maps local paths to remote ones; the other collects folders from a small site in normal and
 * in archive mode, where the folders that travel as archives must be left out. The context carries
 * the settings in and the number of files out.
 */
#include "publish/CQVChangedFileUpload.h"

#include "UploadRunFixture.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

CQVUploadSettings SiteSettings(const fs::path& site, const std::string& subFolder, bool archive) {
    CQVUploadSettings settings;
    settings.OutputFolder = site.string() + "/";
    settings.SubFolder = subFolder;
    settings.ArchiveMode = archive;
    return settings;
}

// Only paths are computed, so the site folder need not exist on disk.
TEST(ChangedFileUpload, MapsLocalFoldersToRemotePaths) {
    const fs::path site = "/home/ann/Family-o";
    const struct {
        const char* subFolder;
        const char* folder;
        const char* remote;
    } cases[] = {
        {"", "", ""},
        {"", "g12", "g12"},
        {"", "images/family", "images/family"},
        {"family", "", "family"},
        {"family", "g12", "family/g12"},
        {"a/b", "images/family", "a/b/images/family"},
    };
    UploadRunTesting::RecordingView view;
    for (const auto& c : cases) {
        CQVUploadContext context(SiteSettings(site, c.subFolder, false), view);
        // Appending an empty name would leave a trailing slash on the path, so the site itself is
        // used for that case.
        const fs::path folder = *c.folder ? site / c.folder : site;
        EXPECT_EQ(CQVChangedFileUpload(context).RemotePath(folder), c.remote)
            << c.subFolder << " + " << c.folder;
    }
}

TEST(ChangedFileUpload, CollectsParentsBeforeChildrenAndLeavesTheRootToArchives) {
    ScratchFolder scratch;
    const fs::path site = scratch.Path() / "Family-o";
    for (const char* file : {"index.htm", "style.css", "g1/p1.htm", "g1/sub/x.htm", "images/a.jpg"})
        scratch.Write(std::string("Family-o/") + file, "x");
    UploadRunTesting::RecordingView view;

    CQVUploadContext normal(SiteSettings(site, "", false), view);
    CQVChangedFileUpload files(normal);
    files.CollectRegularFolders();
    EXPECT_EQ(files.RegularFolders(),
              (std::vector<fs::path>{site, site / "g1", site / "g1/sub", site / "images"}));
    // TaskTotal counts files, not folders: five files lie in the four folders.
    EXPECT_EQ(normal.TaskTotal, 5);

    // In archive mode the output folder and the page-group folder go in archives, and the
    // folders below a page-group folder are not sent at all.
    CQVUploadContext archive(SiteSettings(site, "", true), view);
    CQVChangedFileUpload rest(archive);
    rest.CollectRegularFolders();
    EXPECT_EQ(rest.RegularFolders(), std::vector<fs::path>{site / "images"});
    // Only "images/a.jpg" is left.
    EXPECT_EQ(archive.TaskTotal, 1);
}

} // namespace
