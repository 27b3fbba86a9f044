#include "tests/support/FamilyExhibitFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/tmg/TestProject.h"

#include "tmg/CExhibitImageSupport.h"
#include "tmg/CTMGExtExhibitLoader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::pair<int32_t, int32_t>> Pairs(const CSetLongSequence& set) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t i = 0; i < set.Count(); ++i)
        pairs.emplace_back(set.Item(i), set.Sequence(i));
    return pairs;
}

// Image facts as a photo tool would embed them, for any picture the real reader can read.
class IptcImages : public CExhibitImageSupport {
public:
    std::optional<ImageFacts> ReadImageFacts(const std::string& path) override {
        auto facts = CExhibitImageSupport::ReadImageFacts(path);
        if (facts) {
            facts->iptc.caption = "Embedded caption";
            facts->iptc.byline = "Anna Lind";
            facts->iptc.writer = "Sven";
            facts->iptc.dateCreated = "1900-06-01";
            facts->iptc.copyright = "Family archive";
            facts->iptc.specialInstructions = "Two people at a gate";
        }
        return facts;
    }
};

// The family project with its exhibit files on drive C, which the loader sees mapped to a
// scratch folder; file names on disk differ in letter case from the recorded paths.
class ExhibitLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        WriteFamilyExhibitFiles(files, "Dear Maria,\r\nall is well in \xE5r.");
        project.Attach(db);
        ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
        db.DSID = 1;
        Open(nullptr);
    }
    void Open(std::shared_ptr<IExhibitImageSupport> images) {
        loader = std::make_unique<CTMGExtExhibitLoader>(std::move(images));
        loader->OpenTable(db);
        loader->SetPathResolver(PathResolver({{'c', files.Path()}}));
    }
    std::string OnDisk(const std::string& relative) const { return (files.Path() / relative); }
    bool Load(int32_t recNo) {
        bool found = false;
        loader->LoadExhibit(recNo, found);
        return found;
    }

    ScratchFolder files;
    TestProject project{TestProject::Family()};
    CTMGDB db;
    std::unique_ptr<CTMGExtExhibitLoader> loader;
};

using Exhibits = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(ExhibitLoaderTest, ListsAnOwnersExhibitsPrimaryFirst) {
    // Johan: the primary portrait first, then by sort value; the image held inside the
    // table, the deleted row and the row of data set 2 are left out.
    EXPECT_EQ(Pairs(loader->GetExhibits(1, 1, 0, false)),
              (Exhibits{{1, -1}, {5, 0}, {7, 0}, {3, 2}, {6, 3}}));
    EXPECT_EQ(Pairs(loader->GetExhibits(1, 1, 0, true)), (Exhibits{{1, -1}}));
    EXPECT_EQ(Pairs(loader->GetExhibits(1, 1, 2, false)), (Exhibits{{1, -1}, {3, 2}}));
    EXPECT_EQ(Pairs(loader->GetExhibits(1, 1, 1, false)), (Exhibits{{5, 0}, {7, 0}}));
    // An internal text is listed; the primary flag counts only for people.
    EXPECT_EQ(Pairs(loader->GetExhibits(2, 27, 0, false)), (Exhibits{{2, 2}}));
    EXPECT_EQ(Pairs(loader->GetExhibits(2, 45, 0, true)), (Exhibits{{8, 0}}));
    EXPECT_EQ(loader->GetExhibits(1, 0, 0, false).Count(), 0);
    EXPECT_FALSE(loader->SeekOwner(1, 0));
    EXPECT_TRUE(loader->SeekOwner(3, 1));
    EXPECT_EQ(loader->RecNo, 0); // listing leaves no current exhibit
    EXPECT_EQ(loader->Where, CTMGExtExhibitLoader::NothingLoaded);
}

TEST_F(ExhibitLoaderTest, LoadsAPictureWithItsFileAndFacts) {
    ASSERT_TRUE(Load(1));
    EXPECT_EQ(loader->FilePath, OnDisk("Family/Pictures/wedding.jpg"));
    EXPECT_EQ(loader->InputPath, loader->FilePath);
    EXPECT_EQ(loader->Where, CTMGExtExhibitLoader::External);
    EXPECT_EQ(loader->ID, 1);
    EXPECT_EQ(loader->XName, "Johan and Maria");
    EXPECT_EQ(loader->GetTypeName(), "Image");
    EXPECT_EQ(loader->Caption, "Johan and Maria Öberg, 1877");
    EXPECT_EQ(loader->Descript, "Wedding portrait ");
    EXPECT_EQ(loader->Width, 3);
    EXPECT_EQ(loader->Height, 2);
    EXPECT_EQ(loader->SubFormat, "png"); // the format the file holds, whatever its name
    EXPECT_FALSE(loader->IsDocument);
    EXPECT_EQ(loader->RLType, "_");
    EXPECT_EQ(loader->RlPer1, 1);
    int32_t mode = -5;
    loader->EmbedMode(9, mode);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(loader->EmbedAlign("right"), "");

    // Regression: a picture the image reader cannot read (an empty file, a document under a
    // picture's name) kept the size and format of the exhibit read before it. It is still
    // found, with no size.
    ASSERT_TRUE(Load(14));
    EXPECT_EQ(loader->Width, 0);
    EXPECT_EQ(loader->Height, 0);
    EXPECT_EQ(loader->SubFormat, "");
    EXPECT_FALSE(Load(11)); // its file is missing
    EXPECT_FALSE(Load(9));  // deleted
    EXPECT_FALSE(Load(99));
    ASSERT_TRUE(Load(10)); // no data-set test when loading by number
}

// Regression: a PNG that claims 60000 x 60000 pixels was embedded at that size. A picture of
// more pixels than a page should make a browser decode is offered as a document, to be linked.
TEST_F(ExhibitLoaderTest, AHugePictureIsOfferedAsADocument) {
    class HugeImages : public CExhibitImageSupport {
    public:
        std::optional<ImageFacts> ReadImageFacts(const std::string& path) override {
            auto facts = CExhibitImageSupport::ReadImageFacts(path);
            if (facts)
                facts->width = facts->height = Side;
            return facts;
        }
        int Side = 60000;
    };
    auto images = std::make_shared<HugeImages>();
    Open(images);
    ASSERT_TRUE(Load(1));
    EXPECT_EQ(loader->Width, 60000);
    EXPECT_TRUE(loader->IsDocument);
    images->Side = 5000; // a large photo is still a picture
    ASSERT_TRUE(Load(1));
    EXPECT_FALSE(loader->IsDocument);
}

TEST_F(ExhibitLoaderTest, ReadsTextExhibitsAndDocuments) {
    ASSERT_TRUE(Load(5));
    EXPECT_EQ(loader->Text, "Dear Maria,\r\nall is well in år.");
    EXPECT_FALSE(loader->IsHTML);
    EXPECT_FALSE(loader->IsDocument);
    int32_t mode = -5;
    loader->EmbedMode(2, mode);
    EXPECT_EQ(mode, 0); // "[:QV-IGNORE:]" took effect, the embed code stays
    EXPECT_EQ(loader->Descript, "[:QV-EMBED:] A letter");

    loader->QVIgnore = false; // removed, not in effect: the next code takes effect
    ASSERT_TRUE(Load(5));
    loader->EmbedMode(1, mode);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(loader->EmbedAlign("left"), "");
    EXPECT_EQ(loader->Descript, " A letter");

    ASSERT_TRUE(Load(7));
    EXPECT_TRUE(loader->IsDocument);
    EXPECT_EQ(loader->Text, "");
    ASSERT_TRUE(Load(2)); // internal text
    EXPECT_EQ(loader->Where, CTMGExtExhibitLoader::Internal);
    EXPECT_EQ(loader->FilePath, "");
    EXPECT_EQ(loader->Text, "");
    loader->EmbedMode(7, mode);
    EXPECT_EQ(mode, 7); // no code: the default
}

TEST_F(ExhibitLoaderTest, ChoosesAWebAlternateWithItsSideCars) {
    ASSERT_TRUE(Load(3)); // Farm.TIF: found, but not a web picture
    EXPECT_TRUE(loader->IsDocument);
    EXPECT_FALSE(loader->IsAlternate);
    EXPECT_EQ(loader->MinWidth, 200);
    EXPECT_EQ(loader->EmbedAlign(""), "left");
    EXPECT_EQ(loader->Descript, "The farm ");

    files.Write("web/farm.jpg", TinyPng);
    files.Write("web/farm.map", "<p>x</p><map name=\"f\"><area href=\"b.htm\"></MAP> tail");
    files.Write("web/farm.txt", "<b>The farm</b> in summer");
    loader->SetAlternatesFolder(OnDisk("web"));
    ASSERT_TRUE(Load(3));
    EXPECT_TRUE(loader->IsAlternate);
    EXPECT_FALSE(loader->IsDocument);
    EXPECT_EQ(loader->FilePath, OnDisk("web/farm.jpg"));
    EXPECT_EQ(loader->InputPath, loader->FilePath);
    EXPECT_EQ(loader->MapHTML, "<map name=\"f\"><area href=\"b.htm\"></MAP>");
    EXPECT_EQ(loader->MapName.substr(0, 3), "map");
    EXPECT_EQ(loader->Text, "<b>The farm</b> in summer");
    EXPECT_TRUE(loader->IsHTML);
    EXPECT_EQ(loader->Width, 3);

    // Only alternates count: a picture without one is not found.
    loader->AlternatesOnly = true;
    EXPECT_TRUE(Load(3));
    EXPECT_FALSE(Load(1));
}

TEST_F(ExhibitLoaderTest, CollectsPlayableVersionsOfSoundAndVideo) {
    ASSERT_TRUE(Load(6));
    EXPECT_EQ(loader->FilePaths, OnDisk("Family/Sound/song.wav"));
    files.Write("alt/song.mp3", "ID3");
    files.Write("alt/SONG.OGG", "OggS");
    loader->SetAlternatesFolder(OnDisk("alt"));
    ASSERT_TRUE(Load(6));
    EXPECT_EQ(loader->FilePaths, OnDisk("Family/Sound/song.wav") + "|" + OnDisk("alt/song.mp3") +
                                     "|" + OnDisk("alt/SONG.OGG"));
    EXPECT_EQ(loader->GetTypeName(), "Audio");
    ASSERT_TRUE(Load(13));
    EXPECT_EQ(loader->FilePaths, OnDisk("Family/Video/reel.avi"));
    EXPECT_EQ(loader->GetTypeName(), "Video");
}

TEST_F(ExhibitLoaderTest, FindsAMissingFileInTheSearchFolder) {
    EXPECT_FALSE(Load(11));
    files.Write("moved/MISSING.jpg", TinyPng);
    loader->SetSearchFolder(OnDisk("moved"));
    ASSERT_TRUE(Load(11));
    EXPECT_EQ(loader->FilePath, OnDisk("moved/MISSING.jpg"));
}

TEST_F(ExhibitLoaderTest, TakesTheImageMapOutOfTheDescription) {
    ASSERT_TRUE(Load(8));
    EXPECT_EQ(loader->MapHTML, "<MAP name=\"lund\"><area href=\"a.htm\"></map>");
    EXPECT_EQ(loader->Descript, "Map of Lund ");
    const std::string first = loader->MapName;
    ASSERT_TRUE(Load(8));
    EXPECT_NE(loader->MapName, first); // every map of a build gets a new name
}

TEST_F(ExhibitLoaderTest, FindsPrimaryImagesAndExhibitsByName) {
    ASSERT_TRUE(loader->FindPrimaryImage(2)); // the first primary image is missing
    EXPECT_EQ(loader->RecNo, 12);
    EXPECT_EQ(loader->Width, 3);
    EXPECT_FALSE(loader->FindPrimaryImage(3));
    EXPECT_EQ(loader->FindByName("Maria"), 12);
    EXPECT_EQ(loader->FindByName("Deleted"), -1);
    EXPECT_EQ(loader->FindByName("Nobody"), -1);
}

TEST_F(ExhibitLoaderTest, TakesEmbeddedTextsAndValueCodes) {
    Open(std::make_shared<IptcImages>());
    loader->UseSpecialInstructionsAsAlt = true;
    ASSERT_TRUE(Load(1));
    EXPECT_EQ(loader->Caption, "Johan and Maria Öberg, 1877"); // explicit captions stay
    EXPECT_EQ(loader->ImageCreator, "Anna Lind");
    EXPECT_EQ(loader->ImageWriter, "Sven");
    EXPECT_EQ(loader->ImageDate, "1900-06-01");
    EXPECT_EQ(loader->ImageCopyright, "Family archive");
    EXPECT_EQ(loader->AltText, "Two people at a gate");
    ASSERT_TRUE(Load(8));
    EXPECT_EQ(loader->Caption, "Embedded caption");

    // Value codes: the credit wins over the embedded creator; the link text keeps an
    // escaped ";" inside its first part.
    loader->UseSpecialInstructionsAsAlt = false;
    ASSERT_TRUE(Load(14));
    EXPECT_EQ(loader->Descript, "");
    EXPECT_EQ(loader->ImageCreator, "Photo: Erik");
    EXPECT_EQ(loader->AltText, "");
    EXPECT_EQ(loader->LinkText, "See\\; also ;the record; here");
    EXPECT_EQ(loader->LinkTextHTML("r.htm"), " See; also <a href=\"r.htm\">the record</a> here");
    loader->LinkText = "Source";
    EXPECT_EQ(loader->LinkTextHTML("s.htm"), " <a href=\"s.htm\">Source</a>");
    loader->LinkText = "Read;here";
    EXPECT_EQ(loader->LinkTextHTML("s.htm"), " Read<a href=\"s.htm\">here</a>");
}

TEST_F(ExhibitLoaderTest, ClosesItsTableWhenReleased) {
    EXPECT_EQ(db.TableCount(), 1);
    loader.reset();
    EXPECT_EQ(db.TableCount(), 0);
}

struct CodeCase {
    std::string Description;
    int32_t MinWidth;
    std::string Remaining;
};

// Value codes on a project of its own: only the description differs between cases.
TEST(ExhibitLoaderCodes, ValueCodesAreTakenOnlyWhenClosed) {
    const std::vector<CodeCase> cases = {
        {"A [qv-min-width:]120[:QV-MIN-WIDTH] photo", 120, "A  photo"},
        {"Open [QV-MIN-WIDTH:]200 without a close", 0, "Open [QV-MIN-WIDTH:]200 without a close"},
        {"[QV-MIN-WIDTH:]wide[:QV-MIN-WIDTH]", 0, ""},
        {"No <map here", 0, "No <map here"},
    };
    for (const CodeCase& c : cases) {
        TestProject project(TestProject::Parse(
            "table I\ncolumns IDEXHIBIT | XNAME | DESCRIPT | RLTYPE | RLNUM | EXHTYPE | DSID\n"
            "1 | x | " +
            c.Description + " | _ | 1 | 1 | 1\n"));
        CTMGDB db;
        project.Attach(db);
        ASSERT_TRUE(db.OpenDataset());
        CTMGExtExhibitLoader loader;
        loader.OpenTable(db);
        bool found = false;
        loader.LoadExhibit(1, found);
        ASSERT_TRUE(found);
        EXPECT_EQ(loader.MinWidth, c.MinWidth) << c.Description;
        EXPECT_EQ(loader.Descript, c.Remaining) << c.Description;
        EXPECT_EQ(loader.MapHTML, "");
    }
}

TEST(ExhibitImageSupport, FormatExtensionsAndSideCarMaps) {
    CExhibitImageSupport images;
    EXPECT_EQ(images.FormatToExtension(ImageFacts::JpegFormat), "jpg");
    EXPECT_EQ(images.FormatToExtension(67), "gif");
    EXPECT_EQ(images.FormatToExtension(54), "tif");
    EXPECT_EQ(images.FormatToExtension(30), "unknown30");
    EXPECT_EQ(images.NewMapName(), "map000001");
    EXPECT_EQ(images.NewMapName(), "map000002");
    ScratchFolder folder;
    folder.Write("a.htm", "<p>htm</p>");
    folder.Write("a.html", "<p>html</p>");
    folder.Write("a.map", "<map name=\"m\">no end");
    EXPECT_EQ(images.GetTextFile((folder.Path() / "a.jpg").string()), "<p>htm</p>");
    std::string html = "x", name = "y";
    images.LoadImageMap((folder.Path() / "a.jpg").string(), html, name);
    EXPECT_EQ(html, "");
    EXPECT_EQ(name, "");
}

} // namespace

// The project's image folder is project data, like the exhibit table: it becomes a folder
// exhibits are copied from only when it names a folder inside the project or a mapped drive.
// Regression: "\etc", a climb out of the project and the machine's root were all used.
TEST_F(ExhibitLoaderTest, TheProjectsImageFolderCountsOnlyInsideTheProjectOrAMappedDrive) {
    namespace fs = std::filesystem;
    using Outcome = CTMGExtExhibitLoader::ImageFolder;
    const fs::path projectFolder = db.DataFolder();
    fs::create_directories(projectFolder / "Pictures");
    fs::create_directories(files.Path() / "Pics");
    fs::create_directory_symlink("/etc", projectFolder / "linked");
    const struct {
        const char* recorded;
        bool driveMapped;
        Outcome outcome;
        fs::path folder;
    } cases[] = {
        {"\\etc", false, Outcome::LeadsOut, {}},
        {"..\\..\\..\\..\\..\\..\\..\\..\\", false, Outcome::LeadsOut, {}},
        {"\\.", false, Outcome::LeadsOut, {}},
        {"/", false, Outcome::LeadsOut, {}},
        {"linked", false, Outcome::LeadsOut, {}},
        {"C:\\Pics", false, Outcome::Missing, {}},
        {"C:\\Pics", true, Outcome::Used, files.Path() / "Pics"},
        {"\\Pics", true, Outcome::Used, files.Path() / "Pics"},
        {"Pictures", false, Outcome::Used, projectFolder / "Pictures"},
        {"", false, Outcome::Missing, {}},
    };
    for (const auto& c : cases) {
        CTMGExtExhibitLoader fresh;
        fresh.OpenTable(db);
        if (c.driveMapped)
            fresh.SetPathResolver(PathResolver({{'c', files.Path()}}));
        EXPECT_EQ(fresh.SetProjectImageFolder(c.recorded), c.outcome) << c.recorded;
        const fs::path used = fresh.SearchFolder();
        EXPECT_EQ(used.parent_path(), c.folder) << c.recorded;
        EXPECT_EQ(fresh.LiesInsideSiteFolders("/etc/passwd"), false) << c.recorded;
    }
}

// Regression: a drive mapped to "/" let a project's exhibit paths reach every file of the
// machine without a word. Such folders stay usable, and the build log says what they open,
// once for each folder however often it is named.
TEST_F(ExhibitLoaderTest, FoldersThatOpenFarMoreThanTheProjectAreNamed) {
    namespace fs = std::filesystem;
    const fs::path projectFolder = fs::canonical(db.DataFolder());
    const fs::path home = files.Path() / "home";
    fs::create_directories(home);
    const struct {
        fs::path drive;
        const char* why;
    } cases[] = {
        {"/", "the root of the machine"},
        {home, "the home folder"},
        {projectFolder.parent_path(), "a folder that holds the project's folder"},
        {files.Path() / "Family", nullptr},
    };
    for (const auto& c : cases) {
        CTMGExtExhibitLoader fresh;
        fresh.OpenTable(db);
        // The drive's folder named as the image folder too is still one folder, named once.
        fresh.SetPathResolver(PathResolver({{'c', c.drive}, {'d', c.drive}}));
        fresh.SetAlternatesFolder(c.drive.string());
        const std::vector<std::string> warnings = fresh.WideFolderWarnings(home);
        if (!c.why) {
            EXPECT_TRUE(warnings.empty()) << c.drive << ": " << warnings.front();
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u) << c.drive;
        EXPECT_NE(warnings[0].find("'" + fs::canonical(c.drive).string() + "', " + c.why),
                  std::string::npos)
            << warnings[0];
    }
}
