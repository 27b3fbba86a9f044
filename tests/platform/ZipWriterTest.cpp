/*
 * Writes archives through ZipWriter and reads them back with libzip to compare names and contents.
 * A writer is used in a fixed order: NewZip, AppendFile for each file, then WriteZipAndClose,
 * which is when the archive appears on disk. The second test breaks this sequence at several
 * points and checks what is left in the folder.
 */
#include "platform/zip/ZipWriter.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

// Every entry of the archive at path with its contents, read back through libzip.
std::map<std::string, std::string> Entries(const fs::path& path) {
    std::map<std::string, std::string> entries;
    int code = 0;
    // ZIP_CHECKCONS adds stricter consistency checks, so a damaged archive fails to open. The
    // result is then an empty map, which differs from the expected entries.
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, i, 0, &stat);
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, i, 0);
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        // The name belongs to the open archive, so it is copied into the map before zip_close.
        entries[stat.name] = bytes;
    }
    zip_close(archive);
    return entries;
}

TEST(ZipWriter, PutsEachFileAtTheRootUnderItsOwnName) {
    ScratchFolder scratch;
    const fs::path index = scratch.Write("site/index.htm", "<html>home</html>");
    const fs::path person = scratch.Write("site/g12/p12345.htm", std::string(70000, 'p'));
    const fs::path archive = scratch.Path() / "site-1.zip";

    ZipWriter zip;
    ASSERT_TRUE(zip.NewZip(archive.string())) << zip.LastError();
    ASSERT_TRUE(zip.AppendFile(index.string())) << zip.LastError();
    ASSERT_TRUE(zip.AppendFile(person.string())) << zip.LastError();
    EXPECT_FALSE(fs::exists(archive)); // nothing is written before the archive is complete
    ASSERT_TRUE(zip.WriteZipAndClose()) << zip.LastError();

    // The folders are dropped: site/g12/p12345.htm is stored as p12345.htm.
    const std::map<std::string, std::string> expected = {{"index.htm", "<html>home</html>"},
                                                         {"p12345.htm", std::string(70000, 'p')}};
    EXPECT_EQ(Entries(archive), expected);
}

TEST(ZipWriter, LeavesNoPartialArchiveBehind) {
    ScratchFolder scratch;
    const fs::path page = scratch.Write("site/index.htm", "new");
    const fs::path other = scratch.Write("site/sub/index.htm", "same name");
    const fs::path archive = scratch.Path() / "site.zip";
    scratch.Write("older/index.htm", "old");
    {
        // Puts a complete archive at the target path first, to show later that a failed write does
        // not damage it.
        ZipWriter older;
        ASSERT_TRUE(older.NewZip(archive.string()));
        ASSERT_TRUE(older.AppendFile((scratch.Path() / "older/index.htm").string()));
        ASSERT_TRUE(older.WriteZipAndClose());
    }

    ZipWriter zip;
    ASSERT_TRUE(zip.NewZip(archive.string()));
    // A refused file sets LastError but does not spoil the writer: the next append still succeeds.
    EXPECT_FALSE(zip.AppendFile((scratch.Path() / "missing.htm").string()));
    EXPECT_NE(zip.LastError().find("missing.htm"), std::string::npos) << zip.LastError();
    ASSERT_TRUE(zip.AppendFile(page.string()));
    EXPECT_FALSE(zip.AppendFile(other.string())); // two files cannot share the root name
    EXPECT_NE(zip.LastError().find("index.htm"), std::string::npos) << zip.LastError();

    fs::remove(page); // gone before the archive is written
    // AppendFile accepted the page, yet its content is needed again at this point, so its removal
    // makes the write fail.
    EXPECT_FALSE(zip.WriteZipAndClose());
    EXPECT_NE(zip.LastError(), "");
    // The archive still holds "old" and not "new": the failed write left the earlier file in
    // place.
    EXPECT_EQ(Entries(archive), (std::map<std::string, std::string>{{"index.htm", "old"}}));
    // The iterator does not descend into folders, so it counts top-level entries alone, and a
    // leftover temporary file beside the archive would make it four.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Path()), fs::directory_iterator{}),
              3); // site, older and the old archive: no temporary file left

    {
        ZipWriter abandoned; // destroyed before WriteZipAndClose
        ASSERT_TRUE(abandoned.NewZip((scratch.Path() / "abandoned.zip").string()));
        ASSERT_TRUE(abandoned.AppendFile((scratch.Path() / "older/index.htm").string()));
    }
    EXPECT_FALSE(fs::exists(scratch.Path() / "abandoned.zip"));

    ZipWriter nowhere;
    // NewZip accepts a path whose folder does not exist; the error comes from WriteZipAndClose.
    ASSERT_TRUE(nowhere.NewZip((scratch.Path() / "no/such/folder/a.zip").string()));
    ASSERT_TRUE(nowhere.AppendFile((scratch.Path() / "older/index.htm").string()));
    EXPECT_FALSE(nowhere.WriteZipAndClose());
    EXPECT_NE(nowhere.LastError().find("Cannot write the archive"), std::string::npos);
}

} // namespace
