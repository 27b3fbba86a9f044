#include "tests/sitebuild/BuildFixture.h"
#include "tests/support/TestText.h"
#include "tools/tmgfixture/TestPicture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// The family project with more of what real projects hold: a second "maria.png" in another
// folder (its name differs only in letter case), a diary kept as an HTML page, and the map of
// Lund with a hot spot on Johan (reference 1) and one on an outside address.
// extraRows: exhibit rows after the fixture's own, for a test that needs more.
TMGFixture::Project ExhibitsProject(const std::string& extraRows = "") {
    std::string text = FamilyDescriptionText();
    const std::string lundMap =
        "Map of Lund [HID:]<map name=\"lund\"><area shape=\"rect\" coords=\"0,0,10,10\" "
        "href=\"p#1\" alt=\"Johan\"><area shape=\"rect\" coords=\"10,0,20,10\" "
        "href=\"http://example.org/lund\" alt='Lund \"old\" & new'></map>[:HID]";
    const std::string oldLund =
        "Map of Lund [HID:]<MAP name=\"lund\"><area href=\"a.htm\"></map>[:HID]";
    text.replace(text.find(oldLund), oldLund.size(), lundMap);
    // After the last exhibit, so that the others keep their record numbers.
    text =
        InsertBefore(text, "\ntable DNA",
                     "15 | Maria young | Maria as a girl | _ | 2 | 2 | 0 | F | "
                     "C:\\\\Family\\\\Old\\\\Maria.PNG | 2 | Maria at twelve | 1 | 1 | | | |\n"
                     "16 | Diary | Her diary | _ | 2 | 2 | 0 | F | | 1 | Maria's diary | 2 | 1 | "
                     "C:\\\\Family\\\\Docs\\\\diary.htm | | |\n"
                     "17 | Lund church | The church | P | 1 | 0 | 0 | F | "
                     "C:\\\\Family\\\\Pictures\\\\lund.png | 2 | Lund church | 0 | 1 | | | |\n" +
                         extraRows);
    return TMGFixture::ParseDescription(text, "exhibits");
}

// The exhibit files on drive C (mapped to a folder of the site), with the sound's second
// version in the alternate folder; missing.jpg is left out on purpose.
void WriteExhibitFiles(BuildSite& site) {
    const fs::path c = site.Folder() / "drive-c" / "Family";
    TestPicture::Write(c / "Pictures/wedding.jpg", 800, 600);
    TestPicture::Write(c / "Pictures/Farm.tif", 300, 200);
    TestPicture::Write(c / "Pictures/lund.png", 40, 20);
    TestPicture::Write(c / "Pictures/maria.png", 600, 800);
    TestPicture::Write(c / "Pictures/record.jpg", 200, 150);
    TestPicture::Write(c / "Old/Maria.PNG", 60, 80);
    site.Write("drive-c/Family/Docs/letter.txt", "Dear Maria,\r\nall is well.");
    site.Write("drive-c/Family/Docs/will.pdf", "%PDF-1.4");
    site.Write("drive-c/Family/Docs/diary.htm",
               "<html><head><title>Diary</title></head><body><p>Rain again.</p>"
               "<p>&lt;% not a script %&gt; <% Response.Write 1 %></p></body></html>");
    site.Write("drive-c/Family/Sound/song.wav", "RIFF");
    site.Write("drive-c/Family/Video/reel.avi", "RIFF");
    site.Write("alternates/song.mp3", "ID3");
    site.Drives = {{'c', site.Folder() / "drive-c"}};
}

// The exhibits project with its files, its exhibit folder beside the output folder, embedded
// sounds and an alternate image folder, ready to open.
std::unique_ptr<BuildSite> ExhibitsSiteReady(const std::string& extraRows = "") {
    auto site = std::make_unique<BuildSite>(ExhibitsProject(extraRows));
    WriteExhibitFiles(*site);
    site->EditSdf({{Setting("Exhibit Folder", "Sub-folder exhibits"),
                    Setting("Exhibit Folder", "Folder beside the Output Folder")},
                   {Setting("Person Audio", "Link"), Setting("Person Audio", "Embedded")},
                   {"<p><n>Alternate Image Folder</n><v/></p>",
                    Setting("Alternate Image Folder", "alternates")}});
    return site;
}

// The exhibits site built once for the tests that read what the build wrote.
class ExhibitsSite : public SharedBuiltSite<ExhibitsSite> {
public:
    static std::unique_ptr<BuildSite> Prepare() { return ExhibitsSiteReady(); }

protected:
    fs::path Exhibits() const { return site.Folder() / "site-x"; }
};

// An exhibits site of its own, for a test that changes it or builds it again.
struct OwnExhibitsSite {
    CQVBuild::Outcome Build() {
        EXPECT_TRUE(site->Open()) << site->Out();
        const CQVBuild::Outcome outcome = site->Build().MakeSite(true, true);
        log = site->Log();
        return outcome;
    }
    std::unique_ptr<BuildSite> site = ExhibitsSiteReady();
    std::string log;
};

TEST_F(ExhibitsSite, PersonEntriesShowThumbnailsLinksAndSoundsOfTheirExhibits) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string johan = Content(site.Output() / "g0/p1.htm");
    // Maria's portrait is larger than the embedding box: a thumbnail in the image box; her
    // small picture is shown at its own size.
    EXPECT_TRUE(Contains(johan, "<a class=\"qvlb qvlbImage\" href=\"../../site-x/maria.png\""))
        << johan;
    EXPECT_TRUE(Contains(johan, "src=\"../gthumbs/e12-400300-")) << johan;
    EXPECT_TRUE(
        Contains(johan, "width=\"60\" title=\"Maria at twelve\" src=\"../../site-x/ef15.png\""))
        << johan;
    EXPECT_TRUE(fs::is_directory(site.Output() / "gthumbs"));
    EXPECT_TRUE(Contains(ReadText(site.Output() / "g0/p1.htm"), "imagebox.js"));
    // The song with its version from the alternate folder: two sources in file order.
    const std::size_t wav = johan.find("<source src=\"../../site-x/song.wav\">");
    const std::size_t mp3 = johan.find("<source src=\"../../site-x/song.mp3\">");
    EXPECT_TRUE(wav != std::string::npos && mp3 != std::string::npos && wav < mp3) << johan;
    // A document is linked to its copy with the document icon.
    EXPECT_TRUE(Contains(johan, "href=\"../../site-x/will.pdf\"")) << johan;
}

TEST_F(ExhibitsSite, FilesOfTheSameNameGetNamesOfTheirOwnAndAMissingFileIsReportedOnce) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_TRUE(fs::exists(Exhibits() / "maria.png"));
    EXPECT_TRUE(fs::exists(Exhibits() / "ef15.png"));
    EXPECT_EQ(fs::file_size(Exhibits() / "ef15.png"),
              fs::file_size(site.Folder() / "drive-c/Family/Old/Maria.PNG"));
    EXPECT_TRUE(Contains(log, " to ef15.png")) << log;
    EXPECT_EQ(Occurrences(log, "missing.jpg"), 1) << log;
    EXPECT_FALSE(fs::exists(Exhibits() / "missing.jpg"));
}

TEST_F(ExhibitsSite, ExhibitPagesAreWrittenOnceEach) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    // The map of Lund's page: Johan's hot spot links his entry, the outside one keeps its
    // address, and texts from the project are written as text.
    ExpectGolden(Content(site.Output() / "e8.htm"), "exhibit-image-page.htm");
    // The diary is its own page; its own script marks are shown, never run.
    ExpectGolden(ReadText(site.Output() / "e16.htm"), "exhibit-text-page.htm");
    // Pages of the exhibits shown as links: the portrait, the wedding record, the map, the
    // record of the citation, the diary and the church of Lund's place page, each written once
    // however often it is linked.
    for (const char* page : {"e1.htm", "e2.htm", "e8.htm", "e14.htm", "e16.htm", "e17.htm"})
        EXPECT_TRUE(fs::exists(site.Output() / page)) << page;
    EXPECT_TRUE(Contains(log, "Exhibit pages=6")) << log;
}

// A footnote whose citation carries exhibits showed only the exhibits: the page's XML put a
// line end before the footnote's text, and that was the text the format took. And the
// exhibit's own page linked back to nothing.
TEST_F(ExhibitsSite, ACitationsFootnoteShowsItsTextThenItsExhibits) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string page = Content(site.Output() / "g0/p1.htm");
    const std::size_t at = page.find("<li id=\"c2.2\">");
    ASSERT_NE(at, std::string::npos) << page;
    const std::string footnote = page.substr(at, page.find("</li>", at) - at);
    EXPECT_TRUE(footnote.starts_with("<li id=\"c2.2\">[<a href=\"../s1.htm#s2\">S2</a>] Custom "
                                     "census:"))
        << footnote;
    EXPECT_TRUE(Contains(footnote, "<a href=\"../e14.htm\">the record</a>")) << footnote;
    EXPECT_TRUE(Contains(Content(site.Output() / "e14.htm"),
                         "<div class=\"exhbacklinks\"><p>Linked to:</p><ul><li>"
                         "<a href=\"s1.htm#s2\">S2</a></li></ul></div>"))
        << Content(site.Output() / "e14.htm");
}

TEST_F(ExhibitsSite, ASecondBuildFindsTheCopiesOfTheFirst) {
    OwnExhibitsSite own;
    ASSERT_EQ(own.Build(), CQVBuild::Outcome::Completed) << own.log;
    ASSERT_EQ(own.Build(), CQVBuild::Outcome::Completed) << own.log;
    EXPECT_TRUE(Contains(own.log, "wedding.jpg already copied")) << own.log;
    EXPECT_TRUE(Contains(own.log, "Exhibit files copied=0")) << own.log;
}

TEST_F(ExhibitsSite, AMobileSitesThumbnailsLieBesideItsPages) {
    OwnExhibitsSite own;
    own.site->EditSdf({{Setting("Mobile Media", "0"), Setting("Mobile Media", "1")}});
    ASSERT_EQ(own.Build(), CQVBuild::Outcome::Completed) << own.log;
    const std::string maria = Content(own.site->Output() / "site/g0/p1.htm");
    const std::size_t src = maria.find("src=\"../gthumbs/e12-");
    ASSERT_NE(src, std::string::npos) << maria;
    const std::size_t end = maria.find('"', src + 5);
    EXPECT_TRUE(fs::exists(own.site->Output() / "site/g0" / maria.substr(src + 5, end - src - 5)));
}

TEST_F(ExhibitsSite, APlacesExhibitsShowOnItsInformationPage) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    std::string pages;
    for (const auto& entry : fs::directory_iterator(site.Output()))
        if (entry.path().filename().string().rfind("pi", 0) == 0)
            pages += ReadText(entry.path());
    EXPECT_TRUE(Contains(pages, "<a href=\"e17.htm\">")) << pages;
    EXPECT_TRUE(fs::exists(site.Output() / "e17.htm"));
}

// Regression: a source's or a place's picture shown as a thumbnail links into the lightbox, but
// the source pages and place information pages never loaded the lightbox script, so the link
// left the page for the bare picture. Pages without such a picture load nothing.
TEST_F(ExhibitsSite, SourceAndPlacePagesWithAThumbnailLoadTheLightbox) {
    OwnExhibitsSite own;
    // A picture of the census, the source that the people's citations name as S2.
    own.site =
        ExhibitsSiteReady("18 | Census page | The census | M | 2 | 0 | 0 | F | "
                          "C:\\\\Family\\\\Pictures\\\\census.png | 2 | Census | 0 | 1 | | | |\n");
    own.site->EditSdf({{Setting("Source Images", "Link"), Setting("Source Images", "Embedded")},
                       {Setting("Place Images", "Link"), Setting("Place Images", "Embedded")}});
    const fs::path pictures = own.site->Folder() / "drive-c" / "Family" / "Pictures";
    TestPicture::Write(pictures / "census.png", 800, 600);
    TestPicture::Write(pictures / "lund.png", 800, 600);
    ASSERT_EQ(own.Build(), CQVBuild::Outcome::Completed) << own.log;
    std::set<std::string> withThumbnail;
    for (const auto& entry : fs::directory_iterator(own.site->Output())) {
        const std::string name = entry.path().filename().string();
        const bool source =
            name.size() > 1 && name[0] == 's' && std::isdigit(static_cast<unsigned char>(name[1]));
        const bool place = name.rfind("pi", 0) == 0;
        if (!source && !place)
            continue;
        const std::string page = ReadText(entry.path());
        const bool thumbnail = Contains(page, "class=\"qvlb qvlbImage\"");
        if (thumbnail)
            withThumbnail.insert(name);
        EXPECT_EQ(Contains(page, "imagebox.js"), thumbnail) << name;
        EXPECT_EQ(
            Contains(page, source ? "qv.addExhibitLights('sed'," : "qv.addExhibitLights('pid',"),
            thumbnail)
            << name << "\n"
            << page;
    }
    EXPECT_EQ(withThumbnail, (std::set<std::string>{"pi2.htm", "s1.htm"}));
}

} // namespace
