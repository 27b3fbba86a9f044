/*
 * Checks that a picture is read, fitted into a box and written under a name made of key, size and
 * a checksum of the source path. The fixture keeps the pictures in "in" and leaves "out/gthumbs"
 * to the tested object. Results are judged by the returned name, the size fields and the header of
 * the file written. The later tests add a cache folder and use a new CQVThumbnail for each build,
 * so that only files on disk pass between builds. They also check which cache files pruning
 * removes.
 */
#include "media/CQVThumbnail.h"

#include "foundation/CStrings.h"
#include "platform/image/ImageInfoReader.h"
#include "tests/media/TestImages.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace TestImages;

namespace {

class CQVThumbnailTest : public ::testing::Test {
protected:
    fs::path Source(const std::string& name) const { return scratch.Path() / "in" / name; }
    fs::path Thumbs() const { return scratch.Path() / "out" / "gthumbs"; }

    // The name the thumbnail of path must get.
    static std::string ExpectedName(const std::string& key, int width, int height,
                                    const std::string& path, const std::string& extension) {
        char checksum[16];
        std::snprintf(checksum, sizeof checksum, "%06d", CStrings().ModularChecksum(path, 999999));
        return key + "-" + std::to_string(height) + std::to_string(width) + "-" + checksum + "." +
               extension;
    }

    // A missing folder counts as holding no files, since directory_iterator would throw on it.
    std::vector<std::string> FilesInThumbs() const {
        std::vector<std::string> names;
        if (fs::exists(Thumbs()))
            for (const auto& entry : fs::directory_iterator(Thumbs()))
                names.push_back(entry.path().filename().string());
        return names;
    }

    void SetUp() override { fs::create_directories(scratch.Path() / "in"); }

    // The scratch folder must be declared before the thumbnail, whose initializer uses its path.
    ScratchFolder scratch;
    CQVThumbnail thumbnail{scratch.Path() / "out"};
    ImageInfoReader reader;
};

TEST_F(CQVThumbnailTest, FitsIntoTheBoxAndNamesTheFormatWritten) {
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> write;
        int boxWidth, boxHeight;
        int width, height;     // of the thumbnail
        std::string extension; // of its name
        int formatCode;        // of its contents
    };
    // The smaller ratio of box to picture sets the scale. For 400 by 200 in 100 by 100 that is
    // 0.25, giving 100 by 50; for 300 by 300 in 150 by 60 it is 0.2, giving 60 by 60. 3000 by 2000
    // gives a height of 66.7, rounded to 67.
    const std::vector<Case> cases = {
        // Smaller than the box both ways: never enlarged.
        {"small.jpg", [](const fs::path& p) { Jpeg(p, 50, 40); }, 100, 100, 50, 40, "jpg",
         ImageFacts::JpegFormat},
        {"wide.png", [](const fs::path& p) { Png(p, 400, 200); }, 100, 100, 100, 50, "png",
         ImageFacts::PngFormat},
        {"tall.gif", [](const fs::path& p) { Gif(p, 120, 480); }, 100, 100, 25, 100, "gif",
         ImageFacts::GifFormat},
        // As wide as the box: goes through the resize and stays as it is.
        {"edge.jpg", [](const fs::path& p) { Jpeg(p, 100, 60); }, 100, 100, 100, 60, "jpg",
         ImageFacts::JpegFormat},
        {"Photo.JPEG", [](const fs::path& p) { Jpeg(p, 3000, 2000); }, 100, 100, 100, 67, "jpeg",
         ImageFacts::JpegFormat},
        {"box.jpg", [](const fs::path& p) { Jpeg(p, 300, 300); }, 150, 60, 60, 60, "jpg",
         ImageFacts::JpegFormat},
        // Written as JPEG and named so.
        {"scan.tif", [](const fs::path& p) { Tiff(p, 200, 100); }, 100, 100, 100, 50, "jpg",
         ImageFacts::JpegFormat},
        // PNG data under a JPEG name is written as PNG and named ".png".
        {"misnamed.jpg", [](const fs::path& p) { Png(p, 200, 200); }, 100, 100, 100, 100, "png",
         ImageFacts::PngFormat},
    };
    // One object makes all these thumbnails, so each call has to set the size fields anew.
    for (const Case& c : cases) {
        const fs::path source = Source(c.name);
        c.write(source);
        const std::string name =
            thumbnail.MakeThumbnail(source.string(), "k1", c.boxWidth, c.boxHeight);
        EXPECT_EQ(name, ExpectedName("k1", c.width, c.height, source.string(), c.extension))
            << c.name;
        EXPECT_EQ(thumbnail.ThumbWidth, c.width) << c.name;
        EXPECT_EQ(thumbnail.ThumbHeight, c.height) << c.name;
        EXPECT_EQ(thumbnail.LastThumbWidth, c.width) << c.name;
        EXPECT_EQ(thumbnail.LastThumbHeight, c.height) << c.name;
        const auto facts = reader.ReadHeader((Thumbs() / name).string());
        ASSERT_TRUE(facts) << c.name;
        EXPECT_EQ(facts->formatCode, c.formatCode) << c.name;
        EXPECT_EQ(facts->width, c.width) << c.name;
        EXPECT_EQ(facts->height, c.height) << c.name;
    }
}

// The depth must survive the resize: 8 and 4 bits per pixel stay so, where a result turned to full
// colour would read 24.
TEST_F(CQVThumbnailTest, PaletteImagesKeepTheirPaletteAndDepth) {
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> write;
        int bitsPerPixel;
    };
    const std::vector<Case> cases = {
        {"colours.gif", [](const fs::path& p) { Gif(p, 300, 200, 8); }, 8},
        {"sixteen.png", [](const fs::path& p) { Png(p, 300, 200, 4); }, 4},
        {"full.png", [](const fs::path& p) { Png(p, 300, 200); }, 24},
        {"photo.jpg", [](const fs::path& p) { Jpeg(p, 300, 200); }, 24},
    };
    for (const Case& c : cases) {
        c.write(Source(c.name));
        const std::string name = thumbnail.MakeThumbnail(Source(c.name).string(), "p", 100, 100);
        // An empty name would make the path below point at the folder itself, so the test stops
        // here first.
        ASSERT_FALSE(name.empty()) << c.name;
        const auto facts = reader.ReadHeader((Thumbs() / name).string());
        ASSERT_TRUE(facts) << c.name;
        EXPECT_EQ(facts->width, 100) << c.name;
        EXPECT_EQ(facts->bitsPerPixel, c.bitsPerPixel) << c.name;
    }
}

TEST_F(CQVThumbnailTest, TurnsTheImageUprightByItsOrientation) {
    // Stored 400 wide and 200 high, to be shown turned a quarter: 200 wide, 400 high.
    Jpeg(Source("turned.jpg"), 400, 200, 6);
    // The box applies to the upright size: 200 by 400 scaled by 0.25 is 50 by 100. Fitted before
    // turning, it would come out 100 by 50.
    const std::string name = thumbnail.MakeThumbnail(Source("turned.jpg").string(), "o", 100, 100);
    EXPECT_EQ(thumbnail.ThumbWidth, 50);
    EXPECT_EQ(thumbnail.ThumbHeight, 100);
    EXPECT_NE(name.find("-10050-"), std::string::npos) << name;
    const auto facts = reader.ReadHeader((Thumbs() / name).string());
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->width, 50);
    EXPECT_EQ(facts->height, 100);
}

TEST_F(CQVThumbnailTest, UnreadableSourcesGiveNoNameAndLeaveNoFile) {
    // The sources fail in different ways: a JPEG cut short, plain text, the two BMP signature
    // letters without a usable header, a folder and a missing file. They have to give an empty
    // name, not an exception.
    TruncatedJpeg(Source("damaged.jpg"), 600, 400);
    WriteBytes(Source("text.png"), "not a picture\n");
    WriteBytes(Source("header.bmp"), "BM and nothing a decoder could use");
    fs::create_directory(Source("folder.jpg"));
    for (const std::string name :
         {"damaged.jpg", "text.png", "header.bmp", "folder.jpg", "missing.jpg"})
        EXPECT_EQ(thumbnail.MakeThumbnail(Source(name).string(), "x", 100, 100), "") << name;
    EXPECT_TRUE(FilesInThumbs().empty());
}

TEST_F(CQVThumbnailTest, AFailedWriteLeavesNoTemporaryFile) {
    Jpeg(Source("a.jpg"), 300, 200);
    // The name must be foretold exactly, with 66.7 rounded to 67, or the folder made below would
    // not be in the way and the write would succeed.
    const std::string name = ExpectedName("w", 100, 67, Source("a.jpg").string(), "jpg");
    // A folder in the thumbnail's place: the finished file cannot be put there.
    fs::create_directories(Thumbs() / name / "inside");
    EXPECT_EQ(thumbnail.MakeThumbnail(Source("a.jpg").string(), "w", 100, 100), "");
    EXPECT_EQ(FilesInThumbs(), std::vector<std::string>{name});
    EXPECT_TRUE(fs::is_directory(Thumbs() / name));
}

TEST_F(CQVThumbnailTest, RemakesTheSameFileWithTheSourcesTimes) {
    Jpeg(Source("same.jpg"), 300, 200);
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(Source("same.jpg"), old);
    const std::string first = thumbnail.MakeThumbnail(Source("same.jpg").string(), "s", 100, 100);
    ASSERT_FALSE(first.empty());
    // With the first file gone, finding it afterwards proves that the second call wrote it.
    fs::remove(Thumbs() / first);
    const std::string second = thumbnail.MakeThumbnail(Source("same.jpg").string(), "s", 100, 100);
    EXPECT_EQ(second, first);
    EXPECT_EQ(FilesInThumbs(), std::vector<std::string>{first});
    EXPECT_EQ(fs::last_write_time(Thumbs() / first), old);
    // Readable by the web server like every other file of the site.
    struct stat info {};
    ASSERT_EQ(::stat((Thumbs() / first).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0644, 0644u);
}

// The loop uses up 3 to 99999, so the next key is the first with six digits. Five is a least
// width: the number neither wraps nor is cut.
TEST_F(CQVThumbnailTest, KeysCountFromOneWithAtLeastFiveDigits) {
    EXPECT_EQ(thumbnail.NewID(), "t00001");
    EXPECT_EQ(thumbnail.NewID(), "t00002");
    for (int i = 3; i < 100000; ++i)
        thumbnail.NewID();
    EXPECT_EQ(thumbnail.NewID(), "t100000");
}

// The choice rests on the path's text alone; no such files are made. Capitals become small
// letters, jpg and jpeg stay apart, and a dot in a folder name does not count. MakeThumbnail can
// still use another extension, as for misnamed.jpg above, where the contents decide.
TEST_F(CQVThumbnailTest, ExtensionFromTheSourcePath) {
    for (const auto& [path, extension] :
         std::vector<std::pair<std::string, std::string>>{{"a.GIF", "gif"},
                                                          {"a.png", "png"},
                                                          {"a.Jpeg", "jpeg"},
                                                          {"a.jpg", "jpg"},
                                                          {"a.tif", "jpg"},
                                                          {"dir.png/noext", "jpg"}})
        EXPECT_EQ(CQVThumbnail::ThumbExtension(path), extension) << path;
}

// A plain file stands where the output folder should be, so "gthumbs" cannot be created in it. An
// unreadable source gives an empty name, but this throws.
TEST_F(CQVThumbnailTest, AFolderThatCannotBeMadeIsAnError) {
    WriteBytes(scratch.Path() / "file", "x");
    CQVThumbnail blocked(scratch.Path() / "file");
    Jpeg(Source("a.jpg"), 20, 20);
    EXPECT_THROW(blocked.MakeThumbnail(Source("a.jpg").string(), "t", 100, 100),
                 fs::filesystem_error);
}

} // namespace

namespace {

// A build keeps each thumbnail in the site's cache; the next build copies it from there while
// the picture and the box are unchanged, and makes it anew (from the picture) when either
// changed. Unused entries go when a build prunes the cache.
TEST_F(CQVThumbnailTest, CacheServesUnchangedPicturesAndPrunesUnusedOnes) {
    const fs::path cache = scratch.Path() / "site-cache" / "thumbnails";
    const fs::path source = Source("photo.jpg");
    Jpeg(source, 400, 200);
    CQVThumbnail first(scratch.Path() / "out");
    first.SetCacheFolder(cache);
    const std::string name = first.MakeThumbnail(source.string(), "e7", 100, 100);
    ASSERT_FALSE(name.empty());
    const std::string made = ReadText(Thumbs() / name);

    // The cached image stands in for the picture: mark it to see that it is what is copied.
    std::vector<fs::path> images;
    // The cache also holds files that are not images, so the image is picked out by its extension.
    for (const auto& entry : fs::directory_iterator(cache))
        if (entry.path().extension() == ".img")
            images.push_back(entry.path());
    ASSERT_EQ(images.size(), 1u);
    // The mark goes behind the image's own data, so the header still shows the recorded size and
    // the entry is accepted.
    WriteBytes(images.front(), made + "cached");
    fs::remove_all(scratch.Path() / "out");
    CQVThumbnail second(scratch.Path() / "out");
    second.SetCacheFolder(cache);
    EXPECT_EQ(second.MakeThumbnail(source.string(), "e7", 100, 100), name);
    EXPECT_EQ(ReadText(Thumbs() / name), made + "cached");
    // A copy from the cache has to set the same fields as a newly made thumbnail. Ratio is 100 /
    // 400 = 0.25.
    EXPECT_EQ(second.ThumbWidth, 100);
    EXPECT_EQ(second.ThumbHeight, 50);
    EXPECT_FLOAT_EQ(second.Ratio, 0.25f);

    // Another box, or a changed picture, is made from the picture.
    CQVThumbnail third(scratch.Path() / "out");
    third.SetCacheFolder(cache);
    const std::string small = third.MakeThumbnail(source.string(), "e7", 50, 50);
    EXPECT_EQ(ReadText(Thumbs() / small).find("cached"), std::string::npos);
    // The path stays the same, so only the size part of the name changes. 100 by 100 shows that
    // the entry for the 400 by 200 picture was not used.
    Jpeg(source, 300, 300);
    EXPECT_EQ(third.MakeThumbnail(source.string(), "e7", 100, 100),
              ExpectedName("e7", 100, 100, source.string(), "jpg"));

    // Entries no build used since the given time go; used ones stay.
    const auto later = fs::file_time_type::clock::now() + std::chrono::hours(1);
    CQVThumbnail::PruneCache(cache, fs::file_time_type::clock::now() - std::chrono::hours(1));
    // The limit of an hour ago spares all files. Six are three entries of an image and a text file
    // each: the first, the one for the smaller box and the one for the changed picture.
    EXPECT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator()), 6);
    CQVThumbnail::PruneCache(cache, later);
    EXPECT_TRUE(fs::is_empty(cache));
}

} // namespace

namespace {

// Regression: a cache entry that was a link (to /etc/passwd) or held forged bytes was copied
// into the site as a thumbnail. Such an entry is made again from the picture.
TEST_F(CQVThumbnailTest, ACacheEntryThatIsALinkOrNotTheRecordedImageIsMadeAgain) {
    const fs::path cache = scratch.Path() / "site-cache" / "thumbnails";
    const fs::path source = Source("photo.jpg");
    Jpeg(source, 400, 200);
    WriteBytes(scratch.Path() / "secret.txt", "root:x:0:0:root:/root:/bin/bash\n");
    // other.jpg has just the size of the real thumbnail, 100 by 50, so its header cannot give it
    // away, only its being a link. square.jpg is a proper image of the wrong size.
    Jpeg(scratch.Path() / "other.jpg", 100, 50);
    Jpeg(scratch.Path() / "square.jpg", 60, 60);
    const struct {
        const char* entry;
        std::function<void(const fs::path& image)> plant;
    } entries[] = {
        {"a link to a private file",
         [&](const fs::path& image) { fs::create_symlink(scratch.Path() / "secret.txt", image); }},
        {"a link to an image of the recorded size",
         [&](const fs::path& image) { fs::create_symlink(scratch.Path() / "other.jpg", image); }},
        {"bytes that are no image",
         [&](const fs::path& image) { WriteBytes(image, "root:x:0:0:root:/root:/bin/bash\n"); }},
        {"an image of another size",
         [&](const fs::path& image) { fs::copy_file(scratch.Path() / "square.jpg", image); }},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry);
        fs::remove_all(cache);
        fs::remove_all(scratch.Path() / "out");
        CQVThumbnail first(scratch.Path() / "out");
        first.SetCacheFolder(cache);
        const std::string name = first.MakeThumbnail(source.string(), "e7", 100, 100);
        ASSERT_FALSE(name.empty());
        const std::string made = ReadText(Thumbs() / name);
        // Only the image is replaced. The text file beside it stays as the first build wrote it,
        // so the entry still belongs to this picture and box. The old image is removed first
        // because create_symlink and copy_file fail on an existing path.
        for (const auto& file : fs::directory_iterator(cache))
            if (file.path().extension() == ".img") {
                fs::remove(file.path());
                e.plant(file.path());
            }
        fs::remove_all(scratch.Path() / "out");
        CQVThumbnail second(scratch.Path() / "out");
        second.SetCacheFolder(cache);
        EXPECT_EQ(second.MakeThumbnail(source.string(), "e7", 100, 100), name);
        // The name would be the same with wrong contents, so the bytes are compared. This relies
        // on the same picture giving the same bytes each time.
        EXPECT_EQ(ReadText(Thumbs() / name), made);
    }
}

// Regression: pruning a cache folder that was a link deleted the user's own "*.txt", "*.img"
// and "*.tmp" files where it led; and any such name in the cache folder itself went too.
TEST_F(CQVThumbnailTest, PruningTakesOnlyTheCachesOwnFilesAndNeverGoesThroughALink) {
    // The limit lies ahead of the files made here, so age spares none of them; name and place
    // decide.
    const auto later = fs::file_time_type::clock::now() + std::chrono::hours(1);
    // The endings are those of the cache, but the first three names are not sixteen hexadecimal
    // digits. The last one begins that way and fails on the x, where a temporary file of the cache
    // has a number.
    const std::vector<std::string> userFiles = {"notes.txt", "photo.img", "draft.tmp",
                                                "0123456789abcdef.txt.x.tmp"};
    const fs::path documents = scratch.Path() / "documents";
    fs::create_directories(documents);
    for (const std::string& name : userFiles)
        WriteBytes(documents / name, "the user's own");
    const fs::path linkedCache = scratch.Path() / "linked-cache";
    fs::create_directory_symlink(documents, linkedCache);
    // This name would pass as the cache's own, so it survives only because the folder is reached
    // through a link.
    WriteBytes(documents / "0123456789abcdef.txt", "looks like an entry");
    CQVThumbnail::PruneCache(linkedCache, later);
    // The trailing dot makes the system follow the link, so a look at this path alone would show
    // an ordinary folder.
    CQVThumbnail::PruneCache(linkedCache / ".", later);
    for (const std::string& name : userFiles)
        EXPECT_TRUE(fs::exists(documents / name)) << name;
    EXPECT_TRUE(fs::exists(documents / "0123456789abcdef.txt"));

    // In the cache folder itself, only the cache's own names go.
    const fs::path cache = scratch.Path() / "site-cache" / "thumbnails";
    fs::create_directories(cache);
    for (const std::string& name : userFiles)
        WriteBytes(cache / name, "the user's own");
    // A text file with its image, an image without a text file and a temporary file with a number
    // in its name: all four have to go.
    for (const char* name : {"0123456789abcdef.txt", "0123456789abcdef.img", "fedcba9876543210.img",
                             "0123456789abcdef.img.4242.tmp"})
        WriteBytes(cache / name, "entry");
    CQVThumbnail::PruneCache(cache, later);
    std::vector<std::string> left;
    for (const auto& file : fs::directory_iterator(cache))
        left.push_back(file.path().filename().string());
    // A directory listing has no defined order, so both lists are sorted before they are compared.
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = userFiles;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

} // namespace
