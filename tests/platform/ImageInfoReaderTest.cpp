/*
 * Writes small pictures once for the whole suite, with libvips, exiv2 or byte by byte, and checks
 * what the reader finds in them: format, size and depth from the header, and the texts embedded as
 * EXIF, IPTC, XMP or a comment. Damaged, cut off and missing files have to give no result and no
 * noise on stderr. The expectations in the tests repeat what the fixture writers put in, so the
 * two must be changed together. The last test forks the process, to show that a picture pipeline
 * is refused there and does not hang.
 */
#include "platform/image/ImageInfoReader.h"
#include "platform/image/ImageThumbnailer.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestText.h"

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>
#include <vips/vips.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Lets a unique_ptr drop its reference to a libvips image, which is a GObject. unique_ptr does not
// call it for null, so a failed image creation is harmless at this point.
struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using ImagePtr = std::unique_ptr<VipsImage, GObjectUnref>;

// A small image with the given number of bands and a little variety in its pixels.
ImagePtr Pixels(int width, int height, int bands, VipsBandFormat format = VIPS_FORMAT_UCHAR) {
    // The buffer is counted in bytes, not samples: 2 x 2 pixels with one USHORT band need 8 bytes.
    const std::size_t sampleBytes = vips_format_sizeof(format);
    std::vector<unsigned char> data(width * height * bands * sampleBytes);
    // The cast keeps the low byte, so the values run 0, 37, 74 and so on, and wrap at the seventh
    // step from 222 to 3.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 37);
    // The copying variant is needed because data is freed on return while the image lives on.
    return ImagePtr(
        vips_image_new_from_memory_copy(data.data(), data.size(), width, height, bands, format));
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// when the function returns.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A BMP file header and header only: the reader never looks at the pixels.
std::string BmpHeader(int32_t width, int32_t height, uint16_t bits) {
    std::string bytes = "BM";
    // Writes the lowest byte first, as BMP wants it: put(54, 4) gives 36 00 00 00 in hex.
    auto put = [&bytes](uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(54, 4); // file size (not checked)
    put(0, 4);
    // Where the pixels would start: 14 bytes of file header and 40 of info header.
    put(54, 4);
    put(40, 4); // info header size
    put(static_cast<uint32_t>(width), 4);
    // A negative height means that the rows run from top to bottom. The cast keeps its two's
    // complement, so -4 becomes FC FF FF FF.
    put(static_cast<uint32_t>(height), 4);
    put(1, 2); // planes
    put(bits, 2);
    // The info header's fields so far take 16 of its 40 bytes.
    bytes.append(24, '\0'); // rest of the info header
    return bytes;
}

class ImageInfoReaderTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the tests share these files and only read
    // them. The folder must exist before the fixtures are written.
    static void SetUpTestSuite() {
        s_scratch = std::make_unique<ScratchFolder>();
        s_folder = s_scratch->Path();
        ImageInfoReader::StartLibraries(); // for the fixture writers below
        WriteFixtures();
    }
    static void TearDownTestSuite() { s_scratch.reset(); }

    static std::string PathOf(const std::string& name) { return (s_folder / name).string(); }

    static void WriteFixtures() {
        ASSERT_EQ(vips_pngsave(Pixels(3, 2, 3).get(), PathOf("rgb.png").c_str(), nullptr), 0);
        ASSERT_EQ(vips_pngsave(Pixels(3, 2, 3).get(), PathOf("name[1].png").c_str(), nullptr), 0);
        ASSERT_EQ(vips_pngsave(Pixels(4, 5, 4).get(), PathOf("rgba.png").c_str(), nullptr), 0);
        ASSERT_EQ(vips_pngsave(Pixels(2, 2, 1, VIPS_FORMAT_USHORT).get(),
                               PathOf("grey16.png").c_str(), "bitdepth", 16, nullptr),
                  0);
        // Stored as 4-bit palette indexes, so the expected depth is 4 and not the 24 of the
        // colours behind them.
        ASSERT_EQ(vips_pngsave(Pixels(3, 2, 3).get(), PathOf("palette.png").c_str(), "palette",
                               TRUE, "bitdepth", 4, nullptr),
                  0);
        ASSERT_EQ(vips_gifsave(Pixels(7, 3, 3).get(), PathOf("palette.gif").c_str(), "bitdepth", 4,
                               nullptr),
                  0);
        ASSERT_EQ(vips_jpegsave(Pixels(6, 4, 3).get(), PathOf("plain.jpg").c_str(), nullptr), 0);
        ASSERT_EQ(vips_jpegsave(Pixels(5, 3, 1).get(), PathOf("grey.jpg").c_str(), nullptr), 0);
        ASSERT_EQ(vips_tiffsave(Pixels(2, 9, 3).get(), PathOf("rgb.tif").c_str(), nullptr), 0);
        ASSERT_EQ(vips_webpsave(Pixels(8, 2, 3).get(), PathOf("rgb.webp").c_str(), nullptr), 0);
        WriteBytes(PathOf("bottom-up.bmp"), BmpHeader(11, 7, 24));
        WriteBytes(PathOf("top-down.bmp"), BmpHeader(3, -4, 8));
        WriteBytes(PathOf("zero-width.bmp"), BmpHeader(0, 4, 8));
        WriteBytes(PathOf("text.jpg"), "Not an image at all.\n");
        WriteBytes(PathOf("empty.png"), "");
        // The cuts use files written above. A PNG has its signature, a chunk length and a chunk
        // type in 16 bytes and the width in the next 4, so 20 bytes end just before the height.
        WriteBytes(PathOf("truncated.png"), ReadText(PathOf("rgb.png")).substr(0, 20));
        WriteBytes(PathOf("truncated.jpg"), ReadText(PathOf("plain.jpg")).substr(0, 200));
        // The signature takes 6 bytes and the width 2, so the height is missing here too.
        WriteBytes(PathOf("truncated.gif"), ReadText(PathOf("palette.gif")).substr(0, 8));
        // A folder with a picture's name: the path exists but holds no picture.
        fs::create_directory(PathOf("folder.jpg"));
        WriteDescribedJpeg();
        WriteXmpOnlyJpeg();
        // Must come after the described JPEG, whose bytes it reads and changes.
        WriteDamagedExifJpeg();
    }

    // A JPEG with EXIF, IPTC (two by-lines) and a comment segment, written through exiv2.
    static void WriteDescribedJpeg() {
        const std::string path = PathOf("described.jpg");
        ASSERT_EQ(vips_jpegsave(Pixels(6, 4, 3).get(), path.c_str(), nullptr), 0);
        auto image = Exiv2::ImageFactory::open(path);
        image->readMetadata();
        Exiv2::ExifData exif = image->exifData();
        // The line break is there on purpose: the description keeps it, while the EXIF text block
        // must not.
        exif["Exif.Image.ImageDescription"] = "Grandmother at the\r\nfarm";
        exif["Exif.Image.Model"] = "Box Camera 3";
        exif["Exif.Photo.ExifVersion"] = "48 50 51 48"; // "0230"
        image->setExifData(exif);
        Exiv2::IptcData iptc;
        // Byte E9 is not valid UTF-8 when a blank follows it, so the reader has to recognise
        // Latin-1 to return the accented letter.
        iptc["Iptc.Application2.Caption"] = std::string("Caf\xE9 on the square"); // Latin-1
        iptc["Iptc.Application2.Writer"] = "Ann Editor";
        // The by-line may occur more than once. add() appends each of them, whereas assigning by
        // key twice would replace the first.
        Exiv2::StringValue firstByline("Jo Photographer");
        Exiv2::StringValue secondByline("Someone Else");
        iptc.add(Exiv2::IptcKey("Iptc.Application2.Byline"), &firstByline);
        iptc.add(Exiv2::IptcKey("Iptc.Application2.Byline"), &secondByline);
        iptc["Iptc.Application2.Copyright"] = "(c) 1952 the family";
        iptc["Iptc.Application2.DateCreated"] = "1952-07-14";
        iptc["Iptc.Application2.SpecialInstructions"] = "Grandmother feeding hens";
        image->setIptcData(iptc);
        image->setComment("Scanned\x01 from the album");
        // The changes so far exist in memory only; this call puts them into the file.
        image->writeMetadata();
    }

    static void WriteXmpOnlyJpeg() {
        const std::string path = PathOf("xmp.jpg");
        // Written without metadata, so that the XMP added below is the only source of texts.
        ASSERT_EQ(vips_jpegsave(Pixels(2, 2, 3).get(), path.c_str(), "strip", TRUE, nullptr), 0);
        auto image = Exiv2::ImageFactory::open(path);
        image->readMetadata();
        Exiv2::XmpData xmp;
        // The prefix is exiv2's notation for the language of a text and is not part of the text
        // itself.
        xmp["Xmp.dc.description"] = "lang=\"x-default\" The old mill";
        xmp["Xmp.dc.creator"] = "Ola Nordmann";
        xmp["Xmp.photoshop.DateCreated"] = "1931-05-02T10:00:00";
        image->setXmpData(xmp);
        image->writeMetadata();
    }

    // The EXIF segment's contents overwritten with noise: the header is still fine.
    static void WriteDamagedExifJpeg() {
        std::string bytes = ReadText(PathOf("described.jpg"));
        const std::size_t exif = bytes.find("Exif");
        ASSERT_NE(exif, std::string::npos);
        // "Exif" with its two zero bytes takes 6 bytes and the TIFF header 8, which makes 14. Both
        // stay intact, so the segment is still recognised, and the noise hits the 66 bytes that
        // follow.
        for (std::size_t i = exif + 14; i < exif + 80; ++i)
            bytes[i] = static_cast<char>(0xFF - i);
        WriteBytes(PathOf("damaged-exif.jpg"), bytes);
    }

    // Static, so that the files outlive the single test; m_reader, in contrast, is made anew for
    // each test.
    static inline std::unique_ptr<ScratchFolder> s_scratch;
    static inline fs::path s_folder;
    ImageInfoReader m_reader;
};

TEST_F(ImageInfoReaderTest, HeaderFactsOfEachFormat) {
    struct Case {
        std::string name;
        int formatCode;
        int width;
        int height;
        int bitsPerPixel;
    };
    // For pictures without a palette the depth is bands times bits per band: 3 x 8 = 24, 4 x 8 =
    // 32, and 16 for the one 16-bit grey band. The height of -4 in top-down.bmp has to come out as
    // 4.
    const std::vector<Case> cases = {
        {"rgb.png", ImageFacts::PngFormat, 3, 2, 24},
        {"name[1].png", ImageFacts::PngFormat, 3, 2, 24}, // brackets are not load options
        {"rgba.png", ImageFacts::PngFormat, 4, 5, 32},
        {"grey16.png", ImageFacts::PngFormat, 2, 2, 16},
        {"palette.png", ImageFacts::PngFormat, 3, 2, 4},
        {"palette.gif", ImageFacts::GifFormat, 7, 3, 4},
        {"plain.jpg", ImageFacts::JpegFormat, 6, 4, 24},
        {"grey.jpg", ImageFacts::JpegFormat, 5, 3, 8},
        {"described.jpg", ImageFacts::JpegFormat, 6, 4, 24},
        {"damaged-exif.jpg", ImageFacts::JpegFormat, 6, 4, 24},
        {"rgb.tif", ImageFacts::TiffFormat, 2, 9, 24},
        {"rgb.webp", ImageFacts::UnlistedFormat, 8, 2, 24},
        {"bottom-up.bmp", ImageFacts::BmpFormat, 11, 7, 24},
        {"top-down.bmp", ImageFacts::BmpFormat, 3, 4, 8},
    };
    for (const Case& c : cases) {
        // Both ways of reading must agree on the header facts, so each file goes through Read()
        // and ReadHeader().
        for (bool header : {false, true}) {
            const std::string path = PathOf(c.name);
            auto facts = header ? m_reader.ReadHeader(path) : m_reader.Read(path);
            ASSERT_TRUE(facts.has_value()) << c.name;
            EXPECT_EQ(facts->formatCode, c.formatCode) << c.name;
            EXPECT_EQ(facts->width, c.width) << c.name;
            EXPECT_EQ(facts->height, c.height) << c.name;
            EXPECT_EQ(facts->bitsPerPixel, c.bitsPerPixel) << c.name;
        }
    }
}

TEST_F(ImageInfoReaderTest, FilesThatCannotBeRead) {
    const std::vector<std::string> names = {
        "missing.jpg",   "text.jpg",       "empty.png",
        "truncated.png", "truncated.gif",  "folder.jpg",
        "truncated.jpg", "zero-width.bmp", "",
    };
    for (const std::string& name : names) {
        // The empty name is passed on as an empty path, because PathOf("") would give the folder
        // itself.
        const std::string path = name.empty() ? std::string() : PathOf(name);
        // The image libraries may print warnings about bad files; capturing stderr shows that none
        // get through.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(m_reader.Read(path).has_value()) << name;
        EXPECT_FALSE(m_reader.ReadHeader(path).has_value()) << name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
    }
}

TEST_F(ImageInfoReaderTest, EmbeddedTextsOfAJpeg) {
    const auto facts = m_reader.Read(PathOf("described.jpg"));
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->description, "Grandmother at the\r\nfarm");
    EXPECT_EQ(facts->comment, "Scanned  from the album"); // control character blanked
    // The Latin-1 byte of the fixture arrives as UTF-8.
    EXPECT_EQ(facts->iptc.caption, "Caf\u00E9 on the square");
    EXPECT_EQ(facts->iptc.writer, "Ann Editor");
    // Of the two by-lines in the file the first one counts.
    EXPECT_EQ(facts->iptc.byline, "Jo Photographer");
    EXPECT_EQ(facts->iptc.copyright, "(c) 1952 the family");
    EXPECT_EQ(facts->iptc.dateCreated, "1952-07-14");
    EXPECT_EQ(facts->iptc.specialInstructions, "Grandmother feeding hens");
}

TEST_F(ImageInfoReaderTest, ExifTextBlockLayout) {
    const auto facts = m_reader.Read(PathOf("described.jpg"));
    ASSERT_TRUE(facts.has_value());
    const std::string& text = facts->exifText;
    // Version "0230" is shown as 2.30, and the CR and LF inside the description become one blank
    // each, which explains the two blanks before "farm".
    EXPECT_EQ(text.rfind("EXIF Version 2.30\r\nDescription:\tGrandmother at the  farm\r\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("\r\nModel:\tBox Camera 3\r\n"), std::string::npos) << text;
    // The loop below finds the end of each line because the block ends with a line break.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // Every line is "name:<TAB>value": one tab, after the colon.
    std::size_t lineStart = text.find("\r\n") + 2;
    while (lineStart < text.size()) {
        const std::size_t lineEnd = text.find("\r\n", lineStart);
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 1) << line;
        EXPECT_NE(line.find(":\t"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        lineStart = lineEnd + 2;
    }
}

TEST_F(ImageInfoReaderTest, ImagesWithoutMetadata) {
    for (const std::string name : {"rgb.png", "palette.gif", "bottom-up.bmp"}) {
        const auto facts = m_reader.Read(PathOf(name));
        ASSERT_TRUE(facts.has_value()) << name;
        EXPECT_EQ(facts->exifText, "") << name;
        EXPECT_EQ(facts->description, "") << name;
        EXPECT_EQ(facts->comment, "") << name;
        EXPECT_EQ(facts->iptc.caption, "") << name;
        EXPECT_EQ(facts->iptc.byline, "") << name;
    }
    // The header-only read leaves the texts of a described file alone.
    const auto header = m_reader.ReadHeader(PathOf("described.jpg"));
    // This file has EXIF and IPTC texts, so the empty fields come from the way of reading and not
    // from the file.
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->exifText, "");
    EXPECT_EQ(header->iptc.caption, "");
    // A TIFF's own storage tags (strips, compression) are no picture information.
    const auto tiff = m_reader.Read(PathOf("rgb.tif"));
    ASSERT_TRUE(tiff.has_value());
    EXPECT_EQ(tiff->exifText.find("Strip"), std::string::npos) << tiff->exifText;
}

TEST_F(ImageInfoReaderTest, DamagedExifKeepsTheOtherFacts) {
    testing::internal::CaptureStderr();
    const auto facts = m_reader.Read(PathOf("damaged-exif.jpg"));
    // Fetched before the first ASSERT, so that a failure there does not leave the capture running.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->width, 6);
    // IPTC lies in a segment of its own, so damage to the EXIF segment must not cost it.
    EXPECT_EQ(facts->iptc.caption, "Caf\u00E9 on the square");
    // How much EXIF can be saved is left open: nothing at all is accepted, but a text has to start
    // with its version heading.
    if (!facts->exifText.empty()) {
        EXPECT_EQ(facts->exifText.rfind("EXIF Version", 0), 0u);
    }
}

TEST_F(ImageInfoReaderTest, XmpStandsInForMissingIptc) {
    const auto facts = m_reader.Read(PathOf("xmp.jpg"));
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->iptc.caption, "The old mill");
    // The one XMP description fills both the caption and the general description.
    EXPECT_EQ(facts->description, "The old mill");
    EXPECT_EQ(facts->iptc.byline, "Ola Nordmann");
    // The time of day in the XMP date is cut off, which leaves the form that the IPTC date has.
    EXPECT_EQ(facts->iptc.dateCreated, "1931-05-02");
    EXPECT_EQ(facts->exifText, "");
}

TEST_F(ImageInfoReaderTest, ReadsFromSeveralThreads) {
    std::vector<std::thread> threads;
    std::vector<int> widths(4);
    // t is captured by value because it changes while the threads start. Each thread writes to its
    // own element, so no lock is needed.
    for (std::size_t t = 0; t < widths.size(); ++t)
        threads.emplace_back([this, t, &widths] {
            ImageInfoReader reader;
            // Five odd rounds read the picture 6 pixels wide and five even ones that of 3, which
            // gives 45. A failed read adds nothing, so it shows as a smaller sum.
            for (int i = 0; i < 10; ++i)
                if (auto facts = reader.Read(PathOf(i % 2 ? "described.jpg" : "rgb.png")))
                    widths[t] += facts->width;
        });
    // Wait for the threads before reading their sums.
    for (std::thread& thread : threads)
        thread.join();
    for (int width : widths)
        EXPECT_EQ(width, 5 * 6 + 5 * 3);
}

} // namespace

// A page worker forked after the build had run a picture pipeline waited for ever on its first
// thumbnail: libvips runs pipelines on threads it keeps, and fork() copies none of them. Such a
// process is told so and gets no thumbnail instead of a wait.
TEST_F(ImageInfoReaderTest, APipelineInAProcessForkedAfterThePicturesRanIsRefusedNotAwaited) {
    // A pipeline has to run here before the fork, otherwise the child would not be in the
    // situation under test. Encoding the thumbnail belongs to it.
    std::optional<ImageThumbnailer::Thumbnail> here =
        ImageThumbnailer().Fit(PathOf("plain.jpg"), 3, 3);
    ASSERT_TRUE(here);
    ASSERT_TRUE(here->Encode(ImageThumbnailer::Format::Jpeg));
    EXPECT_TRUE(ImageInfoReader::PipelinesUsableHere());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code: 2 if pipelines are said to be usable, 3 if a
    // thumbnail was made after all, 0 if it was refused. _exit() skips the exit handlers and
    // static destructors inherited from the parent, which still needs its test state.
    if (child == 0) {
        alarm(20); // a wait for ever ends the child by a signal
        if (ImageInfoReader::PipelinesUsableHere())
            _exit(2);
        std::optional<ImageThumbnailer::Thumbnail> there =
            ImageThumbnailer().Fit(PathOf("plain.jpg"), 3, 3);
        _exit(there && there->Encode(ImageThumbnailer::Format::Jpeg) ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // If the alarm ended the child, it did not exit normally and this check fails, so a hang
    // becomes a test failure after 20 seconds.
    ASSERT_TRUE(WIFEXITED(status)) << "the forked process did not end by itself";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
