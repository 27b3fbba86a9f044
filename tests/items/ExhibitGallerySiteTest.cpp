#include "tests/sitebuild/BuildFixture.h"

#include "tests/support/TestText.h"
#include "tools/tmgfixture/TestPicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The sample site's gallery item, as the site file holds it.
const std::string SampleGallery =
    "<item t=\"Exhibit Gallery\" id=\"ui36\"><title>Images</title><menu>MenuBar</menu>"
    "<url>ui12</url><enabled>1</enabled><image>photos</image><record-type>Person</record-type>"
    "<primary>Primary Only</primary></item>";

std::string GalleryItem(const std::string& id, const std::string& children,
                        const std::string& title = "Pictures") {
    return "<item t=\"Exhibit Gallery\" id=\"" + id + "\"><title>" + title +
           "</title><menu>None</menu>" + "<enabled>1</enabled>" + children + "</item>";
}

// Thumbnail names end in a checksum of the source path, which lies in a scratch folder.
std::string Stable(const std::string& page) {
    static const std::regex checksum("(gthumbs/et[0-9]+-[0-9]+)-[0-9a-fA-F]+");
    return std::regex_replace(page, checksum, "$1-#");
}

// The family's pictures on drive C: wedding.jpg (Johan, primary), maria.png (Maria, primary),
// lund.png (an event, with an image map) and record.jpg (a citation) are shown as pictures.
void WriteFamilyPictures(BuildSite& site) {
    const fs::path c = site.Folder() / "drive-c" / "Family";
    TestPicture::Write(c / "Pictures/wedding.jpg", 300, 200);
    TestPicture::Write(c / "Pictures/lund.png", 40, 20);
    TestPicture::Write(c / "Pictures/maria.png", 60, 80);
    TestPicture::Write(c / "Pictures/record.jpg", 200, 150);
    site.Write("drive-c/Family/Docs/will.pdf", "%PDF-1.4");
    site.Drives = {{'c', site.Folder() / "drive-c"}};
}

// Galleries without a usable page size: their addresses, titles and page-size settings.
struct PageSize {
    const char* Url;
    const char* Title;
    const char* Setting;
};
const PageSize PageSizes[] = {
    {"nosize", "No size", ""},
    {"zerosize", "Zero size", "<per-page>0</per-page>"},
    {"negativesize", "Negative size", "<per-page>-5</per-page>"},
};

// Galleries that filter and sort: the settings and the boxes' image addresses, in order.
struct Selection {
    const char* Settings;
    std::vector<const char*> Shown;
};
const Selection Selections[] = {
    {"<record-type>Citation</record-type>", {"record.jpg"}},
    {"<record-type>Event</record-type>", {"lund.png"}},
    {"<record-type>Place</record-type>", {}},
    {"<record-type>Person</record-type><primary>Primary Only</primary>",
     {"wedding.jpg", "maria.png"}},
    {"<record-type>Person</record-type><primary>Non-primary Only</primary>", {}},
    {"<text-field>Caption</text-field><text-operator>Equals</text-operator>"
     "<text-contains>MARIA STRÖM</text-contains>",
     {"maria.png"}},
    {"<text-field>Topic</text-field><text-operator>Does Not Contain</text-operator>"
     "<text-contains>a</text-contains>",
     {"lund.png", "record.jpg"}},
    // Sorted by the exhibits' names in lower case: Johan and Maria, Lund, Maria, Record.
    {"<sort-order>Exhibit Topic</sort-order>",
     {"wedding.jpg", "lund.png", "maria.png", "record.jpg"}},
    {"<record-type>Citation</record-type><sort-order>Exhibit Topic</sort-order>", {"record.jpg"}},
};

std::string SelectionUrl(std::size_t index) {
    return "select" + std::to_string(index + 1);
}

// The family site with the sample gallery replaced by galleries of every kind the tests read,
// each at an address of its own, built once for the suite.
class GallerySite : public SharedBuiltSite<GallerySite> {
public:
    static std::unique_ptr<BuildSite> Prepare() {
        auto site = std::make_unique<BuildSite>();
        WriteFamilyPictures(*site);
        std::string items;
        int id = 40;
        for (const PageSize& size : PageSizes)
            items +=
                GalleryItem("ui" + std::to_string(id++),
                            std::string("<url>") + size.Url + "</url>" + size.Setting, size.Title);
        for (std::size_t n = 0; n < std::size(Selections); ++n)
            items += GalleryItem("ui" + std::to_string(id++),
                                 "<url>" + SelectionUrl(n) + "</url>" + Selections[n].Settings);
        items += GalleryItem("ui12", "<url>pics</url><box-width>120</box-width>");
        // Only enabled galleries are made, each with its own settings.
        items += GalleryItem("ui29", "<url>off</url>") +
                 "<item t=\"Exhibit Gallery\" id=\"ui30\"><title>Hidden</title><enabled>0"
                 "</enabled><url>hidden</url></item>" +
                 GalleryItem("ui31", "<url>plain</url><enable-lightbox>0</enable-lightbox>"
                                     "<show-filename>1</show-filename>");
        site->EditSdf({{SampleGallery, items}});
        return site;
    }

protected:
    fs::path Output() const { return site.Output(); }
    std::string Page(const std::string& name) const { return ReadText(Output() / name); }
    // What the log says from the start of the gallery titled title to the next gallery.
    std::string GalleryLog(const std::string& title) const {
        const std::string making = "Making Exhibit Gallery ";
        std::size_t start = log.find(making + "&quot;" + title + "&quot;");
        if (start == std::string::npos)
            start = log.find(making + "\"" + title + "\"");
        EXPECT_NE(start, std::string::npos) << title << "\n" << log;
        if (start == std::string::npos)
            return "";
        return log.substr(start, log.find(making, start + making.size()) - start);
    }
};

// Every gallery without a usable page size puts all its boxes on one page without links to
// other pages.
TEST_F(GallerySite, WithoutAPageSizeAllBoxesAreOnOnePage) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    for (const PageSize& size : PageSizes) {
        SCOPED_TRACE(size.Title);
        const std::string url = size.Url;
        const std::string page = Page(url + ".htm");
        // The four pictures, the will and the marriage record; no "999999 per page".
        EXPECT_TRUE(Contains(GalleryLog(size.Title), "6 exhibit items, 1 page<")) << log;
        EXPECT_FALSE(fs::exists(Output() / (url + "-2.htm")));
        EXPECT_TRUE(Contains(page, "class=\"gallery\">")) << page;
        EXPECT_FALSE(Contains(page, url + "-2.htm")) << page;
    }
}

TEST_F(GallerySite, BoxesLinkThePageThatShowedTheExhibitAndNameTheImageForTheLightbox) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string page = Page("pics.htm");
    // Maria's portrait goes to her entry; the lightbox shows the copy in the exhibit folder.
    EXPECT_TRUE(Contains(page, "<a class=\"qvlb qvlbPage\" href=\"g0/p1.htm#i2\" "
                               "rel=\"exhibits/maria.png\"><img alt="))
        << page;
    // The map of Lund is linked from its exhibit page; its thumbnail carries the image map.
    EXPECT_TRUE(std::regex_search(
        page, std::regex("<map name=\"map([0-9]{6})\"[^]*<a id=\"img\\1\" class=\"qvlb "
                         "qvlbPage\" href=\"e8.htm\" rel=\"exhibits/lund.png\">")))
        << page;
    EXPECT_TRUE(std::regex_search(
        page, std::regex("<style>#(ui[0-9]+) div.egib \\{ width: 120px; "
                         "height: 200px; \\}</style>[^]*qv.addLightBoxes\\('\\1',"
                         "'egib','Open image','Go to page'\\);[^]*<div id=\"\\1\" "
                         "class=\"gallery\">")))
        << page;
    EXPECT_TRUE(Contains(page, "imagebox.js")) << page;
}

TEST_F(GallerySite, FiltersAndSortOrderChooseTheBoxes) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    for (std::size_t n = 0; n < std::size(Selections); ++n) {
        const Selection& c = Selections[n];
        SCOPED_TRACE(c.Settings);
        const std::string page = Page(SelectionUrl(n) + ".htm");
        std::vector<std::string> shown;
        static const std::regex rel(" rel=\"exhibits/([^\"]+)\"");
        for (auto it = std::sregex_iterator(page.begin(), page.end(), rel);
             it != std::sregex_iterator(); ++it)
            shown.push_back((*it)[1]);
        EXPECT_EQ(shown, std::vector<std::string>(c.Shown.begin(), c.Shown.end())) << page;
        // A gallery without boxes still has its first page, which menus link to.
        EXPECT_TRUE(Contains(page, "<h2 class=\"page-title\">Pictures</h2>")) << page;
    }
}

TEST_F(GallerySite, OnlyEnabledGalleriesAreMadeAndEachKeepsItsOwnSettings) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_FALSE(fs::exists(Output() / "hidden.htm"));
    EXPECT_FALSE(Contains(log, "Hidden")) << log;
    EXPECT_TRUE(fs::exists(Output() / "off.htm"));
    const std::string plain = Page("plain.htm");
    // Without the lightbox the style stays, the script goes.
    EXPECT_TRUE(Contains(plain, " div.egib { width: 100px; height: 200px; }")) << plain;
    EXPECT_FALSE(Contains(plain, "imagebox.js")) << plain;
    EXPECT_FALSE(Contains(plain, "addLightBoxes")) << plain;
    EXPECT_TRUE(Contains(plain, "<div class=\"filename\">wedding</div>")) << plain;
    EXPECT_TRUE(Contains(log, "Making Exhibit Gallery &quot;Pictures&quot;") ||
                Contains(log, "Making Exhibit Gallery \"Pictures\""))
        << log;
}

// A site of its own, with the sample gallery replaced by items and the site-file edits given.
struct OwnGallerySite {
    OwnGallerySite(const std::string& items, std::map<std::string, std::string> edits = {}) {
        WriteFamilyPictures(site);
        edits.emplace(SampleGallery, items);
        site.EditSdf(edits);
        EXPECT_TRUE(site.Open()) << site.Out();
        outcome = site.Build().MakeSite(true, true);
        log = site.Log();
    }
    std::string Page(const std::string& name) const { return ReadText(site.Output() / name); }

    BuildSite site;
    CQVBuild::Outcome outcome = CQVBuild::Outcome::NotStarted;
    std::string log;
};

// Exhibit files kept beside the output folder are out of the pages' reach as images: their
// boxes link the page that showed them and name no image.
TEST_F(GallerySite, ImagesOutsideTheSiteFolderAreNotNamedForTheLightbox) {
    const OwnGallerySite own(
        GalleryItem("ui12", "<url>pics</url><record-type>Citation</record-type>"),
        {{Setting("Exhibit Folder", "Sub-folder exhibits"),
          Setting("Exhibit Folder", "Folder beside the Output Folder")}});
    ASSERT_EQ(own.outcome, CQVBuild::Outcome::Completed) << own.log;
    const std::string page = own.Page("pics.htm");
    EXPECT_TRUE(Contains(page, "<a class=\"qvlb\" href=\"e14.htm\"><img")) << page;
    EXPECT_FALSE(Contains(page, "qvlbPage")) << page;
    EXPECT_FALSE(Contains(page, "rel=\"exhibits/")) << page;
}

TEST_F(GallerySite, ABoxSizeThatIsNoNumberFailsTheBuild) {
    const OwnGallerySite own(GalleryItem("ui12", "<url>pics</url><box-height></box-height>"));
    EXPECT_EQ(own.outcome, CQVBuild::Outcome::Failed);
    EXPECT_TRUE(Contains(own.log, "Type mismatch")) << own.log;
}

// A picture first shown on a place information page was recorded with an empty link, so its
// gallery box led nowhere: it leads to that page. Sounds, films and texts reach the galleries
// as well, with the icon of their kind in place of a thumbnail.
TEST(ExhibitGalleryPages, EveryKindOfExhibitHasABoxThatLeadsToItsPage) {
    const std::string church =
        "15 | Lund church | | P | 2 | 0 | 0 | F | "
        "C:\\\\Family\\\\Pictures\\\\lund.png | 2 | Lund church | 0 | 1 | | | |\n";
    BuildSite site{TMGFixture::ParseDescription(
        InsertBefore(FamilyDescriptionText(), "\ntable DNA", church), "places")};
    WriteFamilyPictures(site);
    site.EditSdf({{SampleGallery,
                   GalleryItem("ui12", "<url>placepics</url><record-type>Place</record-type>") +
                       GalleryItem("ui40", "<url>everything</url>")},
                  {Setting("Place Images", "Link"), Setting("Place Images", "Thumbnail")}});
    ASSERT_TRUE(site.Open()) << site.Out();
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Log();

    const std::string places = ReadText(site.Output() / "placepics.htm");
    std::smatch link;
    ASSERT_TRUE(std::regex_search(places, link, std::regex(" href=\"(pi[0-9]+\\.htm)\"")))
        << places;
    const std::string placePage = ReadText(site.Output() / link[1].str());
    EXPECT_TRUE(Contains(placePage, "Lund church")) << placePage;

    const std::string everything = ReadText(site.Output() / "everything.htm");
    // The will is shown as a document, the marriage record on a text page of its own.
    for (const char* box : {"href=\"exhibits/will.pdf\"><img alt=\"will\" src=\"docicon.gif\"",
                            "href=\"e2.htm\"><img alt=\"Marriage record\" src=\"docicon.gif\""})
        EXPECT_TRUE(Contains(everything, box)) << box << "\n" << everything;
    EXPECT_FALSE(Contains(everything, "href=\"\"")) << everything;
}

// The family project with 250 more pictures, shown by turns on Johan's and Maria's pages.
TMGFixture::Project ManyPicturesProject(BuildSite& site) {
    std::string rows;
    for (int n = 1; n <= 250; ++n) {
        const std::string number = std::to_string(n);
        const std::string person = std::to_string(1 + n % 2);
        rows += std::to_string(14 + n) + " | Photo " + number + " | | _ | " + person + " | " +
                person + " | 0 | F | C:\\\\Family\\\\Album\\\\photo" + number +
                ".jpg | 2 | Photo " + number + " | " + number + " | 1 | | | |\n";
        TestPicture::Write(site.Folder() / "drive-c/Family/Album" / ("photo" + number + ".jpg"), 24,
                           16);
    }
    return TMGFixture::ParseDescription(InsertBefore(FamilyDescriptionText(), "\ntable DNA", rows),
                                        "gallery");
}

TEST(ExhibitGalleryPages, TwoHundredFiftyExhibitsAtAHundredPerPageMakeThreeLinkedPages) {
    BuildSite scratch;
    BuildSite site{ManyPicturesProject(scratch)};
    fs::copy(scratch.Folder() / "drive-c", site.Folder() / "drive-c", fs::copy_options::recursive);
    WriteFamilyPictures(site);
    site.EditSdf({{SampleGallery,
                   GalleryItem("ui12", "<url>album</url><per-page>100</per-page>"
                                       "<record-type>Person</record-type><text-field>Topic"
                                       "</text-field><text-contains>photo</text-contains>")}});
    ASSERT_TRUE(site.Open()) << site.Out();
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Log();
    EXPECT_TRUE(Contains(site.Log(), "250 exhibit items, 3 pages, 100 per page")) << site.Log();
    const char* pages[] = {"album.htm", "album-2.htm", "album-3.htm"};
    for (const char* page : pages)
        ExpectGolden(Stable(Content(site.Output() / page)), std::string("gallery-") + page);
    // Each page links its neighbours; the first has no previous page, the last no next one.
    struct Links {
        const char* Page;
        const char* Previous;
        const char* Next;
    };
    for (const Links& links : {Links{"album.htm", nullptr, "album-2.htm"},
                               Links{"album-2.htm", "album.htm", "album-3.htm"},
                               Links{"album-3.htm", "album-2.htm", nullptr}}) {
        const std::string text = ReadText(site.Output() / links.Page);
        const std::size_t start = text.find("<div class=\"page-links\">");
        ASSERT_NE(start, std::string::npos) << text;
        const std::string nav = text.substr(start, text.find("</div>", start) - start);
        for (const char* other : pages) {
            const bool linked = (links.Previous && std::string(other) == links.Previous) ||
                                (links.Next && std::string(other) == links.Next);
            EXPECT_EQ(Contains(nav, std::string("href=\"") + other + "\""), linked)
                << links.Page << " -> " << other << "\n"
                << nav;
        }
    }
    EXPECT_FALSE(fs::exists(site.Output() / "album-4.htm"));
}

} // namespace
