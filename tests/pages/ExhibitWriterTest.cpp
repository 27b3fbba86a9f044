/*
 * Checks the HTML and the page files made for the exhibits of the sample family project. Each test
 * sets switches or markup settings, has MakeWriters build a loader, a CQVExhibitMarkup and a
 * CQVExhibits over them, then either loads one record and calls the markup directly or goes
 * through CQVExhibits, which picks the form by owner and switch. Lambdas stand in for copying,
 * thumbnails, image maps and person links, and leave their traces in members of the fixture that
 * the tests compare. Pages of texts and pictures are really written to the scratch folder and read
 * back.
 */
#include "tests/support/FamilyExhibitFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/templating/TemplatingTestSupport.h"
#include "tests/tmg/TestProject.h"

#include "media/CImageUtility.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CTMGSentenceFormat.h"
#include "pages/BuildSettings.h"
#include "pages/CQVExhibitMarkup.h"
#include "pages/CQVExhibits.h"
#include "pages/IBuildContext.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVSiteObject.h"
#include "templating/CQVTemplate.h"
#include "templating/CScriptExhibit.h"
#include "templating/CScriptPage.h"
#include "tests/support/TestText.h"
#include "tmg/CExhibitImageSupport.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGExtExhibitLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGStyleFormatter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A build context that only records. Errors and log lines are gathered in Log, and nothing ever
// asks the build to stop. The input, program and output folders are one and the same, so a file
// that a test writes there is found whichever of them the code looks in.
class FakeBuild : public IBuildContext {
public:
    explicit FakeBuild(fs::path output) : m_output(std::move(output)) {}
    const BuildSettings& Settings() const override { return m_settings; }
    // Throwing makes a test fail if the code under test reaches for the site through the context;
    // the site is handed to the script objects directly instead.
    CQVDFile& Site() override { throw std::logic_error("no site"); }
    const fs::path& OutputFolder() const override { return m_output; }
    const fs::path& InputFolder() const override { return m_output; }
    const fs::path& ProgramFolder() const override { return m_output; }
    const std::string& UserDataFolder() const override { return m_none; }
    void Status_Show(const std::string&, bool) override {}
    bool PumpEvents() override { return false; }
    void CheckStop() override {}
    bool ErrorLimitExceeded() override { return false; }
    void SubComponent_Error(int32_t level, const std::string& text) override {
        Log += std::to_string(level) + " " + text + "\n";
    }
    void LogLine(const std::string& text) override { Log += text + "\n"; }
    // Pages reported under another counter are dropped, so PagesWritten holds exhibit pages alone.
    void CountPages(Counter counter, int32_t pages) override {
        if (counter == IBuildContext::ExhibitPages)
            PagesWritten += pages;
    }
    CQVScriptHost& PageScriptHost() override { return Host; }
    const CQVTemplate* PageSetLayouts() const override { return &Layouts; }

    CQVScriptHost Host;
    CQVTemplate Layouts;
    std::string Log;
    int32_t PagesWritten = 0;

private:
    fs::path m_output;
    BuildSettings m_settings;
    std::string m_none;
};

// Image facts as a photo tool embeds them, with markup where text belongs.
class TaggedImages : public CExhibitImageSupport {
public:
    // The real facts are read first and only the caption and byline are replaced, so size and the
    // rest still match the file. A file that yields no facts stays without them.
    std::optional<ImageFacts> ReadImageFacts(const std::string& path) override {
        auto facts = CExhibitImageSupport::ReadImageFacts(path);
        if (facts) {
            facts->iptc.caption = "<b onclick=\"x()\">Gate & \"yard\"</b>";
            facts->iptc.byline = "<i>Anna</i>";
        }
        return facts;
    }
};

// ExhibitFolder is a place on disk and ExhibitFolderURL the same folder as pages link to it. Both
// end with a slash, since file names are put straight behind them. The three titles are the
// fallbacks that tests expect when an exhibit has no words of its own.
CQVExhibitMarkup::Settings DefaultMarkupSettings(const fs::path& output) {
    CQVExhibitMarkup::Settings settings;
    settings.ExhibitFolder = (output / "exhibits/").string();
    settings.ExhibitFolderURL = "exhibits/";
    settings.ImageTitle = "Open the picture";
    settings.MediaTitle = "Play";
    settings.TextTitle = "Read the text";
    settings.ExhibitPageName = "Exhibit";
    return settings;
}

// The family project's exhibits with their files in a scratch folder seen as drive C, written
// into a site folder whose exhibit files go to "exhibits/". File copies, thumbnails and image
// maps are recorded rather than made.
class ExhibitWriter : public testing::Test {
protected:
    // The database must be open and its data set chosen before MakeWriters, which opens the
    // exhibit table on it.
    void SetUp() override {
        WriteFamilyExhibitFiles(files, "Dear Maria,\r\nall is well.");
        fs::create_directories(Output());
        project.Attach(db);
        ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
        db.DSID = 1;
        MakeWriters(nullptr);
    }

    // Lies inside the scratch folder, so a test can plant a file in the site by writing it to
    // files under "site/".
    fs::path Output() const { return files.Path() / "site"; }

    // Builds the whole chain anew, from the loader to CQVExhibits. Call it after changing settings
    // or replacing filter, events or names, because the services take plain pointers to those
    // three as they are at this moment. The loader is new too, so a record loaded earlier must be
    // loaded again. The build's Log and PagesWritten start afresh, while copied, gallery and log
    // carry on from before.
    void MakeWriters(std::shared_ptr<IExhibitImageSupport> images) {
        loader = std::make_shared<CTMGExtExhibitLoader>(std::move(images));
        loader->OpenTable(db);
        // Makes the project's drive C the scratch folder, so that C:\Family\Docs\letter.txt is
        // read from Family/Docs/letter.txt below it.
        loader->SetPathResolver(PathResolver({{'c', files.Path()}}));
        loader->QVIgnore = false;
        build = std::make_unique<FakeBuild>(Output());
        build->Host.SetSite(std::make_shared<CQVSiteObject>(site));
        page = std::make_shared<CScriptPage>(nullptr, site);
        scriptExhibit = std::make_shared<CScriptExhibit>(loader, *site);

        CQVExhibitMarkup::Services services;
        services.Loader = loader;
        services.ScriptExhibit = scriptExhibit;
        services.PageContext = page;
        services.Formatter = &formatter;
        services.Images = &imageUtility;
        // Gives a thumbnail named after the key and 2 pixels wide, for example e12-thumb.jpg, or
        // an empty one to play a picture that cannot be shrunk. The thumbnails member is read at
        // each call, so a test can flip it without making the writers again.
        services.MakeThumbnail = [this](const std::string&, const std::string& key, int32_t,
                                        int32_t) {
            return thumbnails ? CQVExhibitMarkup::Thumbnail{key + "-thumb.jpg", 2}
                              : CQVExhibitMarkup::Thumbnail{};
        };
        // Leaves the bare file name in FilePath, as the links need it: the markup puts "exhibits/"
        // before it, which gives exhibits/farm.tif for example.
        services.CopyFile = [this](CTMGExtExhibitLoader& exhibit) {
            copied.push_back(exhibit.RecNo);
            exhibit.FilePath = fs::path(exhibit.FilePath).filename().string();
        };
        // The record number in the name shows which exhibit a media file was copied for: song.wav
        // of exhibit 6 becomes m6-song.wav.
        services.CopyMediaFile = [](const std::string& source, int32_t id) {
            return "m" + std::to_string(id) + "-" + fs::path(source).filename().string();
        };
        // A map without areas, unlike the one CQVExhibits is given below, so the output tells
        // which of the two services made it.
        services.ImageMap = [](const std::string&, const std::string& name) {
            return "<map name=\"" + name + "\"></map>";
        };
        // The page on which exhibits are being shown; an embedded exhibit is recorded for the
        // galleries with this address.
        services.PageHRef = [] { return std::string("p1.htm"); };
        services.AddToGallery = [this](const CTMGExtExhibitLoader& exhibit, const std::string&,
                                       const std::string& link) {
            gallery.emplace_back(exhibit.RecNo, link);
        };
        markup = std::make_unique<CQVExhibitMarkup>(*build, markupSettings, services);

        CQVExhibits::Services entries;
        entries.Loader = loader;
        entries.Markup = markup.get();
        entries.CopyFile = services.CopyFile;
        entries.Formatter = &formatter;
        entries.PeopleFilter = filter.get();
        // Read at call time, so a test may change pagePerson after MakeWriters.
        entries.PagePerson = [this] { return pagePerson; };
        // The brackets show both the person number and the caption that were passed: person 1
        // under the name N1 gives [1:N1].
        entries.PersonLink = [](int32_t person, const std::string& caption) {
            return "[" + std::to_string(person) + ":" + caption + "]";
        };
        entries.PersonName = [](int32_t person) { return "N" + std::to_string(person); };
        // Stands for a source that has no page of its own to link to.
        entries.SourceLink = [](int32_t) { return std::string(); };
        // Keeps the event number it was asked for, so a test can see whose people the map is made
        // with.
        entries.ImageMap = [this](const std::string&, const std::string& name, int32_t event) {
            mapEvent = event;
            return "<map name=\"" + name + "\"><area href=\"p1.htm#i1\"></map>";
        };
        entries.Log = [this](int32_t level, const std::string& text) {
            log += std::to_string(level) + " " + text + "\n";
        };
        entries.Events = events.get();
        entries.Names = names.get();
        exhibits = std::make_unique<CQVExhibits>(exhibitSettings, entries);
    }

    // Takes the record afresh from the table, so fields that a test set on the loader for an
    // earlier case do not carry over. A missing record fails the test with its number.
    void Load(int32_t recNo) {
        bool found = false;
        loader->LoadExhibit(recNo, found);
        ASSERT_TRUE(found) << recNo;
    }
    // Takes the full path through CQVExhibits for a single record, so switches, limits and file
    // copying all have their say, unlike a direct call to the markup. With asXML the result goes
    // into the person entry and the returned string is empty.
    std::string Markup(int32_t ownerKind, int32_t recNo, bool forWitness = false,
                       bool asXML = false) {
        CSetLongSequence list;
        list.Add(recNo, 0);
        return exhibits->Exhibits_Markup(ownerKind, list, forWitness, asXML);
    }
    // The table is flat with six types to a row, so Switch(2, 2, 2) sets element 14. Row 0 is for
    // primary images; the cases below use rows 1 to 4 for the owner kinds of the same number. Type
    // 1 is text, 2 image, 3 audio and 5 video. Call MakeWriters afterwards.
    void Switch(int32_t row, int32_t type, int32_t value) {
        exhibitSettings.Switches[static_cast<std::size_t>(row * 6 + type)] = value;
    }

    // Must stand before markupSettings, whose initial value calls Output() and so needs the
    // scratch folder to exist already. Members are made in the order they are declared.
    ScratchFolder files;
    TestProject project{TestProject::Family()};
    CTMGDB db;
    std::shared_ptr<CQVDFile> site = TemplatingTest::NewSite();
    std::shared_ptr<CTMGExtExhibitLoader> loader;
    std::unique_ptr<FakeBuild> build;
    std::shared_ptr<CScriptPage> page;
    std::shared_ptr<CScriptExhibit> scriptExhibit;
    CTMGSentenceFormat formatter;
    CImageUtility imageUtility;
    // Null unless a test makes one, as are events and names; MakeWriters then passes null pointers
    // on.
    std::shared_ptr<CQVPeopleFilter> filter;
    std::unique_ptr<CTMGEventLoader> events;
    std::unique_ptr<CTMGNameLoader> names;
    CQVExhibitMarkup::Settings markupSettings = DefaultMarkupSettings(Output());
    CQVExhibits::Settings exhibitSettings;
    std::unique_ptr<CQVExhibitMarkup> markup;
    std::unique_ptr<CQVExhibits> exhibits;
    bool thumbnails = true;
    int32_t pagePerson = 1;
    // Stays -1 until an image map is asked for.
    int32_t mapEvent = -1;
    std::vector<int32_t> copied;
    std::vector<std::pair<int32_t, std::string>> gallery;
    std::string log;
};

// One switch is set for each case and one record is put through it, so the form found in the
// output follows from that switch, the exhibit's own code and the witness setting alone.
TEST_F(ExhibitWriter, SwitchTableAndOwnCodeChooseTheForm) {
    struct Case {
        const char* what;
        int32_t recNo, ownerKind, row, type, value;
        bool forWitness, linkedForWitnesses;
        const char* expected; // a part of the markup, or "" for none
    };
    constexpr int32_t Image = 2, Text = 1, Audio = 3;
    // For images and sounds, 0 hides the exhibit, 1 links it and 2 embeds it; image value 3 embeds
    // record 12 as well. The exhibit can override this: record 1 is linked although the switch
    // says 2, yet 0 still hides it. Both event cases ask on behalf of a witness, and only
    // LinkedForWitnesses turns the embedded picture into a link. A tif or pdf is linked to its
    // file in exhibits/ even where the switch says 2.
    const Case cases[] = {
        {"primary image, embedded", 12, 1, 0, Image, 2, false, false,
         "<div class=\"pid pid-scale\""},
        {"primary image, linked", 12, 1, 0, Image, 1, false, false, "<a href=\"e12.htm\">"},
        {"primary image, choice Embedded", 12, 1, 0, Image, 3, false, false,
         "<div class=\"pid pid-scale\""},
        {"a primary image reads row 0", 12, 1, 1, Image, 2, false, false, ""},
        {"the exhibit's link code", 1, 1, 0, Image, 2, false, false, "<a href=\"e1.htm\">"},
        {"switch 0 hides a coded exhibit", 1, 1, 0, Image, 0, false, false, ""},
        {"event image for a principal", 8, 2, 2, Image, 2, true, false, "<div class=\"pid"},
        {"event image for a witness", 8, 2, 2, Image, 2, true, true, "<a href=\"e8.htm\">"},
        {"source image class", 14, 3, 3, Image, 2, false, false, "<div class=\"sed sed-scale\""},
        {"a document image is linked", 3, 1, 1, Image, 2, false, false,
         "<a href=\"exhibits/farm.tif\">"},
        {"a document text is linked", 7, 1, 1, Text, 2, false, false,
         "<a href=\"exhibits/will.pdf\">"},
        {"embedded text", 5, 1, 1, Text, 1, false, false, "<div class=\"ptd\">Dear Maria,"},
        {"embedded sound", 6, 1, 1, Audio, 2, false, false, "<audio controls preload=\"none\">"},
        {"linked sound", 6, 1, 1, Audio, 1, false, false, "<a href=\"exhibits/song.wav\">"},
        {"video switch does not show sound", 6, 1, 1, 5, 2, false, false, ""},
    };
    for (const Case& c : cases) {
        // Clears the switch left by the case before, which could otherwise show the exhibit in its
        // stead.
        exhibitSettings = {};
        Switch(c.row, c.type, c.value);
        exhibitSettings.LinkedForWitnesses = c.linkedForWitnesses;
        MakeWriters(nullptr);
        const std::string out = Markup(c.ownerKind, c.recNo, c.forWitness);
        // An empty expected text needs a comparison of the whole output, since every string
        // contains the empty one.
        if (*c.expected == '\0')
            EXPECT_EQ(out, "") << c.what;
        else
            EXPECT_TRUE(Contains(out, c.expected)) << c.what << ": " << out;
        // Written into the person entry instead, nothing is returned.
        EXPECT_EQ(Markup(c.ownerKind, c.recNo, c.forWitness, true), "") << c.what;
    }
}

// The picture is 3 pixels wide. A box of 2 by 2 therefore calls for a thumbnail, and a box 3 wide
// does not.
TEST_F(ExhibitWriter, EmbeddedImageIsAThumbnailInALightboxOrShownWhole) {
    Load(12);
    loader->FilePath = "maria.png";
    markupSettings.ResizeEmbeddedImages = true;
    markupSettings.EmbeddedWidth = 2;
    markupSettings.EmbeddedHeight = 2;
    MakeWriters(nullptr);
    // MakeWriters has put a new loader in place, so the record is loaded again and given the bare
    // file name that the copy service would leave.
    Load(12);
    loader->FilePath = "maria.png";
    const std::string whole = "<div class=\"pid pid-scale pidright\" style=\"width:3px;\">"
                              "<a href=\"exhibits/maria.png\"><img alt=\"Maria Ström\" width=\"3\" "
                              "title=\"Maria Ström\" src=\"exhibits/maria.png\" ></a>"
                              "<div class=\"pidc\">Maria Ström</div></div>";
    // The box and the image take their width of 2 from the thumbnail, while the link still opens
    // the full picture.
    EXPECT_EQ(markup->Exh_ImageEmbed("pid", "right", ""),
              "<div class=\"pid pid-scale pidright\" style=\"width:2px;\">"
              "<a class=\"qvlb qvlbImage\" href=\"exhibits/maria.png\" title=\"Maria Ström\">"
              "<img alt=\"Maria Ström\" src=\"gthumbs/e12-thumb.jpg\" width=\"2\">"
              "</a><div class=\"pidc\">Maria Ström</div></div>");
    // Tells whether the page needs the lightbox. It is asked after each embedding, and the true
    // found here must not linger once the next picture is shown without one.
    EXPECT_TRUE(markup->TakeLightbox());

    // Regression: without a thumbnail (a picture too large to shrink, say) the picture was
    // shown at whatever size its file claims. It is shown itself, with no lightbox, but no
    // larger than the embedding box.
    thumbnails = false;
    EXPECT_EQ(markup->Exh_ImageEmbed("pid", "right", ""),
              "<div class=\"pid pid-scale pidright\" style=\"width:2px;\">"
              "<a href=\"exhibits/maria.png\"><img alt=\"Maria Ström\" width=\"2\" "
              "title=\"Maria Ström\" src=\"exhibits/maria.png\" ></a>"
              "<div class=\"pidc\">Maria Ström</div></div>");
    EXPECT_FALSE(markup->TakeLightbox());

    // Small enough, or resizing off: shown whole.
    markupSettings.EmbeddedWidth = 3;
    // The height limit is still 2, so the picture fits a box 3 by 2 and keeps its own width
    // although a thumbnail could be made.
    thumbnails = true;
    MakeWriters(nullptr);
    Load(12);
    loader->FilePath = "maria.png";
    EXPECT_EQ(markup->Exh_ImageEmbed("pid", "right", ""), whole);
    EXPECT_FALSE(markup->TakeLightbox());
}

// Regression: a picture shown in a link to its file had an empty alt text, so that the link
// had no name a screen reader could read when the exhibit had no caption. The picture names
// the link by its own alt text, else its caption or description, else the person whose page
// shows it, else the site's title for pictures; in both forms, thumbnail and whole.
TEST_F(ExhibitWriter, PictureLinksAreNamed) {
    // Each row drops one more source of text, so the next in line has to serve. In the third row
    // the tags go and the line break becomes a space and a character reference, as the text ends
    // up inside an attribute. In the fourth a caption of one blank counts as none. The last finds
    // nothing and falls back on ImageTitle from the markup settings.
    const struct {
        const char *alt, *caption, *description, *subject, *expected;
    } cases[] = {
        {"Two at a gate", "Maria Ström", "Portrait", "Ström, Maria", "Two at a gate"},
        {"", "Maria Ström", "Portrait", "Ström, Maria", "Maria Ström"},
        {"", "", "Portrait of <i>Maria</i>\r\nat home", "Ström, Maria",
         "Portrait of Maria &#13;at home"},
        {"", " ", "", "Ström, Maria", "Ström, Maria"},
        {"", "", "", "", "Open the picture"},
    };
    markupSettings.ResizeEmbeddedImages = true;
    markupSettings.EmbeddedWidth = 2;
    markupSettings.EmbeddedHeight = 2;
    // The two forms are built with different markup, so each must pass every case.
    for (const bool thumbnail : {true, false}) {
        thumbnails = thumbnail;
        MakeWriters(nullptr);
        for (const auto& c : cases) {
            // Loading again puts back the table's values before the four texts of this case are
            // laid over them.
            Load(12);
            loader->AltText = c.alt;
            loader->Caption = c.caption;
            loader->Descript = c.description;
            const std::string out = markup->Exh_ImageEmbed("pid", "", c.subject);
            EXPECT_TRUE(Contains(out, "<img alt=\"" + std::string(c.expected) + "\""))
                << (thumbnail ? "thumbnail: " : "whole: ") << out;
        }
    }
}

// The box keeps its width in the style, but the image itself gets no width attribute. Areas of an
// HTML image map are measured in pixels of the image as displayed, so scaling it would shift them
// off their targets.
TEST_F(ExhibitWriter, MappedImageUsesItsMapInsteadOfAWidth) {
    Switch(2, 2, 2);
    MakeWriters(nullptr);
    const std::string out = Markup(2, 8);
    EXPECT_EQ(mapEvent, 45); // the map is made with the event's people
    // Read after the markup is made, because the image must refer to the same name that the map
    // carries.
    const std::string mapName = loader->MapName;
    EXPECT_TRUE(Contains(out, "style=\"width:3px;\"><map name=\"" + mapName +
                                  "\"><area href=\"p1.htm#i1\"></map><a href="))
        << out;
    EXPECT_TRUE(Contains(out, "<img alt=\"Map of Lund\" usemap=\"#" + mapName + "\" title="))
        << out;
    // The leading blank and the equals sign pick out the attribute; the box's "width:3px" does not
    // match.
    EXPECT_FALSE(Contains(out, " width=")) << out;
}

// Caption and byline come from inside the image file, so whatever they hold must appear as text.
// The caption is checked in the box, the byline behind its prefix in the credit line, and both
// with angle brackets and quotes turned into entities.
TEST_F(ExhibitWriter, CaptionsAndCreditsFromImageFilesAreText) {
    Switch(2, 2, 2);
    imageUtility.IncludeCreator = true;
    imageUtility.CreatorPrefix = "Photo:";
    MakeWriters(std::make_shared<TaggedImages>());
    const std::string out = Markup(2, 8);
    EXPECT_TRUE(Contains(out, "<div class=\"pidc\">&lt;b onclick=&quot;x()&quot;&gt;Gate &amp; "
                              "&quot;yard&quot;&lt;/b&gt;</div>"))
        << out;
    EXPECT_TRUE(Contains(out, "<div class=\"image-credit\">Photo: &lt;i&gt;Anna&lt;/i&gt;</div>"))
        << out;
    EXPECT_FALSE(Contains(out, "<b ")) << out;
    EXPECT_FALSE(Contains(out, "<i>")) << out;

    // Linked: the icon's tooltip and the page's title text are clean too.
    Switch(2, 2, 1);
    MakeWriters(std::make_shared<TaggedImages>());
    const std::string link = Markup(2, 8);
    EXPECT_FALSE(Contains(link, "<b")) << link;
    // The tooltip is an attribute in double quotes; a bare quote before "yard" would end it and
    // turn the rest into attributes.
    EXPECT_FALSE(Contains(link, "\"yard")) << link;
    // Layout scripts can write this text into a page title, so it must hold no markup either.
    EXPECT_FALSE(Contains(scriptExhibit->TitleText, "<")) << scriptExhibit->TitleText;
}

// Person 2 has exhibit 11, whose file is missing, and exhibit 12, which is shown. The entry is
// made twice and the whole log compared, so a second message, or one about another exhibit, would
// fail the test.
TEST_F(ExhibitWriter, MissingFileIsLoggedOnceAndTheOthersAreShown) {
    Switch(0, 2, 1);
    MakeWriters(nullptr);
    pagePerson = 2;
    const std::string first = exhibits->Exhibits_GetForEntry(1, 2, false, false);
    const std::string second = exhibits->Exhibits_GetForEntry(1, 2, false, false);
    EXPECT_TRUE(Contains(first, "e12.htm")) << first;
    EXPECT_EQ(first, second);
    EXPECT_EQ(log, "1 Exhibit 11 of person 2: file C:\\Family\\Pictures\\missing.jpg not found; "
                   "the exhibit is left out\n");
}

// The switches would show person 1's primary picture, text and sound and the texts of events. Once
// he is limited, only the primary picture is left, and that only if People.PersonImageIL is 1; the
// exhibits of his event vanish in both cases.
TEST_F(ExhibitWriter, LimitedPersonShowsHisPrimaryImageOrNone) {
    Switch(0, 2, 1);
    Switch(1, 1, 1);
    Switch(1, 3, 1);
    Switch(2, 1, 1);
    for (const bool showImage : {true, false}) {
        site->SetValue("People.PersonImageIL", showImage ? "1" : "0");
        // The setting is changed before LoadPeople, and a new filter is made for each pass.
        // MakeWriters must follow, since CQVExhibits holds a plain pointer to the filter.
        filter = std::make_shared<CQVPeopleFilter>();
        filter->LoadPeople(*site, db);
        filter->SetState(1, CQVPeopleFilter::IL);
        MakeWriters(nullptr);
        const std::string own = exhibits->Exhibits_GetForEntry(1, 1, false, false);
        if (showImage)
            EXPECT_EQ(own, "<a href=\"e1.htm\"><img src=\"picicon.gif\" "
                           "alt=\"Johan and Maria Öberg, 1877\" class=\"icon\" "
                           "title=\"Johan and Maria Öberg, 1877\"></a>");
        else
            EXPECT_EQ(own, "");
        EXPECT_EQ(exhibits->Exhibits_GetForEntry(2, 27, false, false), "");
    }
    // Not limited: all of his exhibits that the switches show.
    filter->SetState(1, CQVPeopleFilter::IS);
    // PersonImageIL is still 0 from the last pass, so this also shows that it has no effect on a
    // person who is not limited. The filter object is the same one, so the writers need not be
    // made again.
    const std::string all = exhibits->Exhibits_GetForEntry(1, 1, false, false);
    EXPECT_TRUE(Contains(all, "e1.htm") && Contains(all, "song.wav") && Contains(all, "will.pdf"))
        << all;
}

// Calls the embedding directly with the text and its HTML flag set by hand. Plain text gets a
// break tag for each line end. Preformatted text keeps its line ends and leading blanks; the line
// end right after the opening pre tag is ignored by browsers. Of an HTML page only the body's
// content is taken. Without class names there are no boxes, and a line break alone parts text and
// caption.
TEST_F(ExhibitWriter, TextEmbeddedAsHtmlBodyPlainOrPreformatted) {
    struct Case {
        const char* what;
        const char* text;
        bool preformatted;
        int32_t ownerKind;
        const char* expected;
    };
    const Case cases[] = {
        {"plain", "Dear Maria,\r\nall is well.", false, 1,
         "<div class=\"ptd\">Dear Maria,<br>all is well.<div class=\"ptc\">Our letter</div></div>"},
        {"preformatted", "Dear Maria,\r\n  all is well.", true, 1,
         "<div class=\"ptd\"><pre>\r\nDear Maria,\r\n  all is well.</pre>\r\n<div "
         "class=\"ptc\">Our letter</div></div>"},
        {"HTML body", "<html><head><title>t</title></head><body><p>Hi</p></body></html>", false, 1,
         "<div class=\"ptd\"><p>Hi</p><div class=\"ptc\">Our letter</div></div>"},
        {"no classes: set off by line breaks", "Dear Maria,", false, 4,
         "Dear Maria,<br>Our letter"},
    };
    for (const Case& c : cases) {
        files.Write("Family/Docs/letter.txt", c.text);
        exhibitSettings = {};
        Switch(c.ownerKind, 1, 2);
        markupSettings.TextIsPreformatted = c.preformatted;
        MakeWriters(nullptr);
        Load(5);
        loader->Caption = "Our letter";
        loader->Text = c.text;
        loader->IsHTML = Contains(c.text, "<p>");
        EXPECT_EQ(
            markup->Exh_TextEmbed(c.ownerKind == 1 ? "ptd" : "", c.ownerKind == 1 ? "ptc" : ""),
            c.expected)
            << c.what;
    }
    // Among the other exhibits of a citation or place the text stands between line breaks.
    files.Write("Family/Docs/letter.txt", "Dear Maria,");
    // Now through CQVExhibits for owner kind 4: it loads the record itself, so the caption set by
    // hand in the cases is gone and only the text stands between the breaks.
    exhibitSettings = {};
    Switch(4, 1, 2);
    markupSettings.TextIsPreformatted = false;
    MakeWriters(nullptr);
    EXPECT_EQ(Markup(4, 5), "<br>Dear Maria,<br>");
}

// Layout 9 serves text pages. Its scripts are run and the exhibit's text takes the place of the
// page data mark.
TEST_F(ExhibitWriter, TextPageIsWrittenOnceFromItsLayout) {
    build->Layouts.SetText(9, "<title><%= Page.Title %></title><main>%%PAGE-DATA%%</main>");
    Load(5);
    // The icon is all the link shows: its alt text names the link.
    const std::string link = "<a href=\"e5.htm\"><img src=\"docicon.gif\" alt=\"Read the text\" "
                             "class=\"icon\" title=\"Read the text\"></a>";
    EXPECT_EQ(markup->Exh_TextLink(), link);
    // The link leaves the page's address in the loader, from where later steps can read it.
    EXPECT_EQ(loader->LinkDocument, "e5.htm");
    EXPECT_EQ(ReadText(Output() / "e5.htm"),
              "<title>Exhibit</title><main>Dear Maria,<br>all is well.</main>");
    EXPECT_EQ(build->PagesWritten, 1);

    // A second link in the build does not write the page again.
    files.Write("site/e5.htm", "kept");
    // The word "kept" was planted in the page; had the page been written again it would be gone.
    Load(5);
    EXPECT_EQ(markup->Exh_TextLink(), link);
    EXPECT_EQ(ReadText(Output() / "e5.htm"), "kept");
    EXPECT_EQ(build->PagesWritten, 1);

    // A layout without scripts still takes the text.
    fs::remove(Output() / "e5.htm");
    // The mark is found in lower case too, and only its first occurrence is replaced; the second
    // stays in the page as it is. The page was deleted first, because one that is already there is
    // left alone.
    build->Layouts.SetText(9, "<main>%%page-data%%</main>%%PAGE-DATA%%");
    Load(5);
    markup->Exh_TextLink();
    EXPECT_EQ(ReadText(Output() / "e5.htm"),
              "<main>Dear Maria,<br>all is well.</main>%%PAGE-DATA%%");
}

// An exhibit that is an HTML page of its own is written without the layout, so the word "layout"
// does not appear. The opening of each script block is turned into text, which keeps the 42 from
// being worked out.
TEST_F(ExhibitWriter, TextThatIsAWholePageRunsNoScriptOfItsOwn) {
    build->Layouts.SetText(9, "layout <%= 1 + 1 %> %%PAGE-DATA%%");
    files.Write("Family/Docs/letter.txt",
                "<html><body><%= 40 + 2 %><% Page.TextOut \"x\" %></body></html>");
    Load(5);
    loader->IsHTML = true; // as for an HTML file
    markup->Exh_TextLink();
    const std::string written = ReadText(Output() / "e5.htm");
    EXPECT_EQ(written, "<html><body>&lt;%= 40 + 2 %>&lt;% Page.TextOut \"x\" %></body></html>");

    // In a layout, a text's script blocks stay text too.
    files.Write("Family/Docs/letter.txt", "<p><%= 40 + 2 %></p>");
    fs::remove(Output() / "e5.htm");
    // Loading again clears the HTML flag set above, so the text goes into the layout this time.
    // The layout's own script gives 2, while the block in the text comes through just as it was
    // typed.
    Load(5);
    markup->Exh_TextLink();
    EXPECT_EQ(ReadText(Output() / "e5.htm"), "layout 2 <p><%= 40 + 2 %></p>");
}

// Layout 8 serves picture pages, where scripts reach the exhibit through the Exhibit object. The
// page data mark has no meaning there and is replaced by a message. The second link returns the
// same markup but leaves the page count at 1.
TEST_F(ExhibitWriter, ImageLinkWritesItsPageOnceByItsLayoutScripts) {
    build->Layouts.SetText(8, "<h1><%= Page.Title %></h1><%= Exhibit.Caption %>|%%PAGE-DATA%%");
    // With this file in place, a png exhibit gets its own icon; where no such icon is found,
    // picicon.gif is used, as for record 14 below.
    files.Write("site/pngicon.gif", "GIF89a");
    Load(12);
    const std::string link = "<a href=\"e12.htm\"><img src=\"pngicon.gif\" alt=\"Maria Ström\" "
                             "class=\"icon\" title=\"Maria Ström\"></a>";
    EXPECT_EQ(markup->Exh_ImageLink(), link);
    EXPECT_EQ(loader->LinkDocument, "e12.htm");
    EXPECT_EQ(scriptExhibit->TitleText, "Maria Ström");
    EXPECT_EQ(ReadText(Output() / "e12.htm"),
              "<h1>Maria Ström</h1>Maria Ström|Invalid Image Pages Content Script");
    EXPECT_EQ(build->PagesWritten, 1);
    Load(12);
    EXPECT_EQ(markup->Exh_ImageLink(), link);
    EXPECT_EQ(build->PagesWritten, 1);

    // A link text makes the link; the default title and the fallback icon otherwise.
    Load(14);
    // The record's link text marks which words form the link; those before and after stay outside
    // it, and no icon is shown.
    EXPECT_EQ(markup->Exh_ImageLink(), " See; also <a href=\"e14.htm\">the record</a> here");
    Load(14);
    loader->LinkText.clear();
    EXPECT_EQ(markup->Exh_ImageLink(), "<a href=\"e14.htm\"><img src=\"picicon.gif\" "
                                       "alt=\"Open the picture\" class=\"icon\" "
                                       "title=\"Open the picture\"></a>");
    // The fallback title is for the icon only. The page's title text stays empty when the exhibit
    // has no caption.
    EXPECT_EQ(scriptExhibit->TitleText, "");
}

// The sound has an mp3 of the same base name in the alternates folder, so two sources are offered,
// the exhibit's own file first. Both copies carry the exhibit's number. The film has no caption:
// its box takes the title "Play" and leaves the caption out.
TEST_F(ExhibitWriter, SoundAndFilm) {
    files.Write("alt/song.mp3", "ID3");
    loader->SetAlternatesFolder((files.Path() / "alt").string());
    Load(6);
    loader->Caption = "Our song";
    EXPECT_EQ(markup->Exh_MediaEmbed(true),
              "<div title=\"Our song\" class=\"qv-audio\"><div class=\"qv-mc\"><div "
              "class=\"mec\">Our song"
              "</div><audio controls preload=\"none\"><source src=\"exhibits/m6-song.wav\">"
              "<source src=\"exhibits/m6-song.mp3\"></audio></div></div>");
    Load(13);
    EXPECT_EQ(markup->Exh_MediaEmbed(false),
              "<div title=\"Play\" class=\"qv-video\"><div class=\"qv-mc\"><video controls "
              "preload=\"metadata\"><source src=\"exhibits/m13-reel.avi\"></video></div></div>");
    loader->FilePath = "reel.avi";
    EXPECT_EQ(markup->Exh_MediaLink(false),
              "<a href=\"exhibits/reel.avi\"><img src=\"aviicon.gif\" "
              "alt=\"Play\" class=\"icon\" title=\"Play\"></a>");
}

// Only pictures reached the exhibit galleries: sounds, films and texts were never recorded.
// Each is recorded with what its box links to: the page that shows it when it is embedded,
// its file when that is shown as a document, else its own exhibit page.
TEST_F(ExhibitWriter, EveryKindOfExhibitIsRecordedForTheGalleries) {
    // Text and picture links write pages, so both layouts are needed.
    build->Layouts.SetText(8, "%%PAGE-DATA%%");
    build->Layouts.SetText(9, "%%PAGE-DATA%%");
    // In the order of the calls below, as the whole list is compared. Embedded exhibits point to
    // p1.htm, the page showing them; the pdf and the sound to their files; the linked text and
    // picture to their own pages.
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {5, "p1.htm"},
        {5, "e5.htm"},
        {7, "exhibits/will.pdf"},
        {6, "p1.htm"},
        {6, "exhibits/song.wav"},
        {13, "p1.htm"},
        {12, "e12.htm"},
    };
    Load(5);
    markup->Exh_TextEmbed("ptd", "ptc");
    Load(5);
    markup->Exh_TextLink();
    Load(7);
    markup->Exh_TextLink();
    Load(6);
    markup->Exh_MediaEmbed(true);
    Load(6);
    markup->Exh_MediaLink(true);
    Load(13);
    markup->Exh_MediaEmbed(false);
    Load(12);
    markup->Exh_ImageLink();
    EXPECT_EQ(gallery, expected);
}

// The lists are made by the recording services, so each entry shows the person number and the name
// that were used.
TEST_F(ExhibitWriter, BackLinksNameThePagesThatUseAnExhibit) {
    auto styles = std::make_shared<CTMGStyleFormatter>();
    styles->LoadStyles(db);
    events = std::make_unique<CTMGEventLoader>();
    events->OpenTable(db);
    names = std::make_unique<CTMGNameLoader>(styles);
    names->OpenTable(db);
    exhibitSettings.IncludeBackLinks = true;
    exhibitSettings.BackLinkPrefix = "Used by:";
    // Needed after events and names are made, since CQVExhibits is given plain pointers to both.
    MakeWriters(nullptr);
    Load(1);
    EXPECT_EQ(exhibits->Exh_GetBackLinks(*loader),
              "<div class=\"exhbacklinks\"><p>Used by:</p><ul><li>[1:N1]</li></ul></div>");
    // The link service returns an empty string for sources, and the list keeps an empty item for
    // it.
    Load(13); // a source without a page
    EXPECT_EQ(exhibits->Exh_GetBackLinks(*loader),
              "<div class=\"exhbacklinks\"><p>Used by:</p><ul><li></li></ul></div>");
    Load(8); // the wedding: both principals, then the witness, by the names they bear in it
    const std::string wedding = exhibits->Exh_GetBackLinks(*loader);
    EXPECT_TRUE(wedding.starts_with("<div class=\"exhbacklinks\"><p>Used by:</p><ul><li>[1:"))
        << wedding;
    // Only the order and the numbers are checked here: 1 opens the list, then 2, then 3.
    EXPECT_LT(wedding.find("</li><li>[2:"), wedding.find("</li><li>[3:")) << wedding;
    EXPECT_TRUE(wedding.ends_with("]</li></ul></div>")) << wedding;
    Load(14); // a citation's exhibit lists nobody
    EXPECT_EQ(exhibits->Exh_GetBackLinks(*loader), "");

    // With back links switched off, even exhibit 1, which had an entry above, gives an empty
    // string without the surrounding box.
    exhibitSettings.IncludeBackLinks = false;
    MakeWriters(nullptr);
    Load(1);
    EXPECT_EQ(exhibits->Exh_GetBackLinks(*loader), "");
}

// The address is made from the record number of the exhibit found, so record 8 gives e8.htm. An
// unknown name gives an empty string, which a page script can test for.
TEST_F(ExhibitWriter, ExhibitPageLinkByName) {
    EXPECT_EQ(exhibits->Exh_HRef("Johan and Maria"), "e1.htm");
    EXPECT_EQ(exhibits->Exh_HRef("Lund"), "e8.htm");
    EXPECT_EQ(exhibits->Exh_HRef("Nobody"), "");
}

// A picture that is not an exhibit gets a page named by its ID, padded to five digits, so 7 gives
// img00007.htm. It uses layout 8 like exhibit pictures, its caption is escaped before it becomes
// the page title, and it does not count as an exhibit page.
TEST_F(ExhibitWriter, ImagePageOfAPicture) {
    build->Layouts.SetText(8, "<title><%= Page.Title %></title>");
    CImageUtility image;
    image.ID = 7;
    image.Caption = "<script>x</script>";
    EXPECT_EQ(markup->MakeImagePage(image), "img00007.htm");
    EXPECT_EQ(ReadText(Output() / "img00007.htm"), "<title>&lt;script&gt;x&lt;/script&gt;</title>");
    EXPECT_EQ(build->PagesWritten, 0);
}

} // namespace
