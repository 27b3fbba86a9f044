/*
 * Checks the slide show item on generated pictures in a scratch folder, and then in whole site
 * builds. Each item goes through GetSubPageContent, which returns the frame markup and adds a
 * start-up script and a script file to the page, so a test looks at both the returned text and the
 * page. Errors take two paths: a folder that is missing or refused is reported through a callback
 * and gives empty output, while a setting that is no number is thrown. In both cases the page must
 * be left without a script. The site tests show what the build does with these results: it copies
 * pictures and script, and it logs a page it had to drop.
 */
#include "items/CQVUSlideShow.h"
#include "media/CImageUtility.h"
#include "platform/base/QVError.h"
#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"
#include "templating/PageServices.h"
#include "tests/sitebuild/BuildFixture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestText.h"
#include "tools/tmgfixture/TestPicture.h"

#include <gtest/gtest.h>

#include <exiv2/exiv2.hpp>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The ready script of a page: what the item added, without the page's wrapping.
std::string ReadyScript(const CScriptPage& page) {
    // The script is what stands between the opening of the ready function and its closing. The
    // result is empty when the page has no ready script, which tests use as a sign that nothing
    // was added.
    const std::string tags = page.ScriptTags();
    const std::string start = "$(document).ready(function(){";
    const std::size_t from = tags.find(start);
    if (from == std::string::npos)
        return {};
    return tags.substr(from + start.size(), tags.find("});</script>", from) - from - start.size());
}

// An input folder with a slide folder "trip" of generated pictures, the program's image facts
// object over it, and the slide show items made from markup.
class SlideShowTest : public ::testing::Test {
protected:
    SlideShowTest() {
        // The folder ends with a slash and is given to the image object as well; both have to name
        // the same place, because the item and the picture facts are looked up under it.
        services.InputFolder = (scratch.Path() / "site-i").string() + "/";
        fs::create_directories(fs::path(services.InputFolder) / "trip");
        services.Images = std::make_shared<CImageUtility>();
        services.Images->InputFolder = services.InputFolder;
        // Each report is kept as its level, a space and the text, so an expected entry starts with
        // a number such as 2.
        services.ReportError = [this](int32_t level, const std::string& text) {
            errors.push_back(std::to_string(level) + " " + text);
        };
    }

    fs::path Trip(const std::string& name) const {
        return fs::path(services.InputFolder) / "trip" / name;
    }

    // A JPEG whose embedded IPTC caption is the text given.
    void CaptionedJpeg(const std::string& name, const std::string& caption) const {
        const fs::path path = Trip(name);
        // The picture has to exist first, since the metadata is written into a finished file.
        // Reading before writing loads the metadata already there, so that only the IPTC block is
        // replaced.
        TestPicture::Write(path, 40, 30);
        auto image = Exiv2::ImageFactory::open(path.string());
        image->readMetadata();
        Exiv2::IptcData iptc;
        iptc["Iptc.Application2.Caption"] = caption;
        image->setIptcData(iptc);
        image->writeMetadata();
    }

    // The item "ui5" over the folder "trip" with the children given.
    XmlNode Item(const std::string& children) {
        docs.push_back(XmlDoc::FromString("<item t=\"SlideShow\" id=\"ui5\"><folder>trip</folder>" +
                                              children + "</item>",
                                          "test"));
        return docs.back().Root();
    }

    // This short form adds to the fixture's one page, so scripts pile up over several calls. Tests
    // that compare or exclude a script pass their own page to the form below.
    std::string Show(const std::string& children) { return Show(Item(children), page); }
    std::string Show(XmlNode item, CScriptPage& onPage) {
        // Each call makes a new show object, so what one item knows of another can come only from
        // the page or the services.
        CQVUSlideShow show(services);
        return show.GetSubPageContent(item, onPage, "div");
    }

    ScratchFolder scratch;
    UserItemServices services;
    std::vector<std::string> errors;
    std::vector<XmlDoc> docs;
    CScriptPage page{std::make_shared<PageServices>()};
};

TEST_F(SlideShowTest, WritesTheReadableImagesOfTheFolderByName) {
    // The names are written out of order, with mixed case in one extension and a space in one
    // name, and the golden file fixes the order in which they appear.
    TestPicture::Write(Trip("b harbour.PNG"), 60, 40);
    TestPicture::Write(Trip("a.jpg"), 50, 30);
    TestPicture::Write(Trip("c.gif"), 20, 20);
    CaptionedJpeg("d.jpeg", "Grandmother & the <hens>");
    // A text file and a file that only has a picture's extension lie among the pictures. Both are
    // left out without an error report, so the extension alone does not admit a file.
    scratch.Write("site-i/trip/notes.txt", "not a picture");
    scratch.Write("site-i/trip/broken.jpg", "not a picture either");
    const std::string html =
        Show("<title>Our <b>trip</b></title><show-title>1</show-title><width>300</width>"
             "<height>200</height><slideshow-class>Center</slideshow-class><clear>Both</clear>"
             "<caption-height>40</caption-height><auto-start>1</auto-start>"
             "<controls-position>Top, Bottom</controls-position><timeout>3000</timeout>"
             "<thumbs-position>Left</thumbs-position><list-width>120</list-width>"
             "<thumb-width>40</thumb-width><thumb-height>30</thumb-height>");
    // The golden text joins the returned markup, the ready script and the script file tags, so a
    // change in any of the three shows up.
    ExpectGolden(html + "\n" + ReadyScript(page) + "\n" + page.ScriptTagsField,
                 "slideshow-trip.htm");
    EXPECT_TRUE(errors.empty());
}

TEST_F(SlideShowTest, SizesOfFrameAndShow) {
    TestPicture::Write(Trip("a.jpg"), 50, 30);
    struct Case {
        std::string children;
        std::string showStyle, frameStyle;
    };
    // The frame adds 2 to the width, and 2 plus the caption height to the height: 300 by 300 with
    // captions of 40 gives 302 by 342. A thumbnail list makes the show as wide as the picture, the
    // list and 10 more, so 300 + 160 + 10 is 470; without a list the show is as wide as the frame.
    // Fractions are kept, so 99.5 gives 101.5, and the word none is accepted in any case.
    const Case cases[] = {
        {"<width>300</width><height>300</height><caption-height>40</caption-height>"
         "<list-width>160</list-width>",
         "width:470px;", "width:302px;height:342px;"},
        // Captions off: no caption area, whatever its height says.
        {"<width>300</width><height>300</height><show-caption>0</show-caption>"
         "<caption-height>40</caption-height><thumbs-position>none</thumbs-position>",
         "width:302px;", "width:302px;height:302px;"},
        // Every size missing: the defaults (captions 50 high, list 160 wide).
        {"", "width:170px;", "width:2px;height:52px;"},
        {"<width>99.5</width><height>10</height><show-caption>0</show-caption>"
         "<thumbs-position>NONE</thumbs-position>",
         "width:101.5px;", "width:101.5px;height:12px;"},
    };
    for (const Case& c : cases) {
        CScriptPage onPage{std::make_shared<PageServices>()};
        const std::string html = Show(Item(c.children), onPage);
        EXPECT_TRUE(html.starts_with("<div style=\"" + c.showStyle + "\">")) << c.children << html;
        EXPECT_TRUE(Contains(html, "id=\"showui5\" style=\"" + c.frameStyle + "\">"))
            << c.children << html;
    }
}

TEST_F(SlideShowTest, CaptionsOnlyWhenShownAndHigh) {
    // The caption comes from the metadata inside the picture; no child element supplies it.
    CaptionedJpeg("a.jpg", "At the harbour");
    EXPECT_TRUE(Contains(Show(""), "<div class=\"slscaption\">At the harbour</div>"));
    // Either switch is enough to remove the captions: not showing them, or giving them no height.
    for (const char* off : {"<show-caption>0</show-caption>", "<caption-height>0</caption-height>"})
        EXPECT_FALSE(Contains(Show(off), "slscaption")) << off;
}

TEST_F(SlideShowTest, ButtonRowsFollowControlsAndAutoStart) {
    struct Case {
        std::string children;
        int topRows, bottomRows;
        std::string playIcon;
    };
    // The middle button shows pause when the show starts by itself and play when it waits. A
    // lower-case top gives no buttons, although the thumbnail position accepts any case.
    const Case cases[] = {
        {"<controls-position>Top</controls-position><auto-start>1</auto-start>", 1, 0, "pause"},
        {"<controls-position>Bottom</controls-position>", 0, 1, "play"},
        {"<controls-position>Top, Bottom</controls-position>", 1, 1, "play"},
        {"<controls-position>None</controls-position>", 0, 0, ""},
        // The position words are matched with their case.
        {"<controls-position>top</controls-position>", 0, 0, ""},
    };
    for (const Case& c : cases) {
        const std::string html = Show(c.children);
        EXPECT_EQ(Occurrences(html, "<div class=\"slscontrols slscontrolstop\">"), c.topRows)
            << c.children;
        EXPECT_EQ(Occurrences(html, "<div class=\"slscontrols slscontrolsbot\">"), c.bottomRows)
            << c.children;
        if (c.topRows) {
            // The expected text runs on into the frame, which checks that the upper row stands
            // directly before it.
            EXPECT_TRUE(Contains(html, "<div class=\"slscontrols slscontrolstop\">"
                                       "<button id=\"ui5topprev\" class=\"icon iconprev\"></button>"
                                       "<button id=\"ui5topplay\" class=\"icon icon" +
                                           c.playIcon +
                                           "\"></button>"
                                           "<button id=\"ui5topnext\" class=\"icon iconnext\">"
                                           "</button></div><div class=\"sls\""))
                << html;
        }
        if (c.bottomRows) {
            EXPECT_TRUE(Contains(html, "<button id=\"ui5botplay\" class=\"icon icon" + c.playIcon))
                << html;
        }
    }
}

TEST_F(SlideShowTest, StartUpScriptOptions) {
    struct Case {
        std::string children;
        std::string script;
    };
    // A thumbnail list is on unless it is switched off, and its pager option would otherwise
    // appear in every script below.
    const std::string none = "<thumbs-position>None</thumbs-position>";
    // The last argument is true when the show waits for the user and false with auto-start. Names
    // in the site's parameters are matched without regard to case, so Timeout: 500 keeps the
    // item's 4000 out, and pause: 0 keeps out its pause of 1. A pause of -1 is written as 1. A
    // missing timeout adds no option, but a missing pause is still written as 0.
    const Case cases[] = {
        // No buttons: the pause option, as a positive number.
        {none + "<timeout>4000</timeout><pause>-1</pause><auto-start>1</auto-start>",
         "qv.slideShow(\"#showui5\",{timeout: 4000, pause: 1},false);"},
        // The site's parameters come first and win; an empty timeout writes none.
        {none + "<parameters>fx: 'fade', Timeout: 500, pause: 0</parameters>"
                "<timeout>4000</timeout><pause>1</pause>",
         "qv.slideShow(\"#showui5\",{fx: 'fade', Timeout: 500, pause: 0},true);"},
        {none + "<parameters>fx: 'none'</parameters>",
         "qv.slideShow(\"#showui5\",{fx: 'none', pause: 0},true);"},
        // "none" is no automatic change; a text that is no number is left out.
        {none + "<timeout>None</timeout>",
         "qv.slideShow(\"#showui5\",{timeout: 0, pause: 0},true);"},
        {none + "<timeout>4000);alert(1</timeout>", "qv.slideShow(\"#showui5\",{pause: 0},true);"},
        // Buttons: their selectors, and no pause option.
        {none + "<controls-position>Top, Bottom</controls-position><pause>1</pause>",
         "qv.slideShow(\"#showui5\",{prev: \"#ui5topprev,#ui5botprev\", next: "
         "\"#ui5topnext,#ui5botnext\", play: \"#ui5topplay,#ui5botplay\"},true);"},
        {none + "<controls-position>Bottom</controls-position>",
         "qv.slideShow(\"#showui5\",{prev: \"#ui5botprev\", next: \"#ui5botnext\", play: "
         "\"#ui5botplay\"},true);"},
        // The thumbnail list; sizes that are no number are written as 0.
        {"<thumbs-position>Right</thumbs-position><list-width>90</list-width>"
         "<thumb-width>40</thumb-width>",
         "qv.slideShow(\"#showui5\",{pager: {id:\"ui5thumbs\", position:\"right\", width:90, "
         "thumbWidth:40, thumbHeight:0}, pause: 0},true);"},
    };
    for (const Case& c : cases) {
        // Each case needs its own page, since the ready script is compared as a whole.
        CScriptPage onPage{std::make_shared<PageServices>()};
        Show(Item(c.children), onPage);
        EXPECT_EQ(ReadyScript(onPage), c.script) << c.children;
    }
}

TEST_F(SlideShowTest, TwoShowsShareOneScriptFile) {
    TestPicture::Write(Trip("a.jpg"), 50, 30);
    Show(Item(""), page);
    // The folder is written in capitals and must still be found, for a missing folder would add no
    // script. The temporary document lives until the whole call has ended, so its node can be used
    // during it.
    Show(XmlDoc::FromString("<item t=\"SlideShow\" id=\"ui6\"><folder>TRIP</folder></item>", "t")
             .Root(),
         page);
    EXPECT_TRUE(page.BooleanProperty("HasCycle"));
    // The file is loaded once for both shows, while each show keeps its own start-up call.
    EXPECT_EQ(Occurrences(page.ScriptTagsField, CQVUSlideShow::ScriptFile), 1);
    const std::string script = ReadyScript(page);
    EXPECT_EQ(Occurrences(script, "qv.slideShow(\"#showui5\""), 1) << script;
    EXPECT_EQ(Occurrences(script, "qv.slideShow(\"#showui6\""), 1) << script;
}

// Having no pictures is not an error, unlike having no folder: the frame closes at once and the
// script is still added.
TEST_F(SlideShowTest, EmptyFolderGivesAnEmptyFrameAndTheScript) {
    const std::string html = Show("<thumbs-position>none</thumbs-position>");
    EXPECT_TRUE(Contains(html, "px;\"></div><div class=\"stretch\"></div></div>")) << html;
    EXPECT_FALSE(ReadyScript(page).empty());
}

TEST_F(SlideShowTest, MissingFolderIsABuildErrorWithNoScript) {
    // One folder is missing altogether, the other below a folder that does exist.
    for (const char* folder : {"elsewhere", "trip/deeper"}) {
        CScriptPage onPage{std::make_shared<PageServices>()};
        XmlDoc doc = XmlDoc::FromString(std::string("<item t=\"SlideShow\" id=\"ui5\"><folder>") +
                                            folder + "</folder></item>",
                                        "t");
        EXPECT_EQ(Show(doc.Root(), onPage), "");
        EXPECT_FALSE(onPage.BooleanProperty("HasCycle"));
        EXPECT_EQ(onPage.ScriptTags(), "");
    }
    // Each missing folder gives one report, and nothing is thrown.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "2 Slideshow folder not found: " +
                             (fs::path(services.InputFolder) / "elsewhere").string());
}

// Regression: the show took any folder of the machine ("..\\private", "C:\\", a link out of
// the input folder) and put its pictures and their embedded texts on the page. It keeps to the
// input folder, as the image gallery does, and leaves out pictures that are links out.
TEST_F(SlideShowTest, FolderAndPicturesStayInsideTheInputFolder) {
    // The picture is real and readable, so only the check on its place can keep it off the page.
    TestPicture::Write(scratch.Path() / "private/secret.jpg", 20, 20);
    fs::create_directory_symlink(scratch.Path() / "private",
                                 fs::path(services.InputFolder) / "linked");
    fs::create_symlink(scratch.Path() / "private/secret.jpg", Trip("leak.jpg"));
    TestPicture::Write(Trip("own.jpg"), 20, 20);
    // The list covers climbing out directly and by way of an existing folder, an absolute path, a
    // Windows drive, a leading backslash and a link. Each must be refused with this message and
    // not merely be reported as not found, whatever system the test runs on.
    for (const std::string& folder : std::vector<std::string>{
             "../private", "trip/../../private", (scratch.Path() / "private").string(),
             "C:\\private", "\\private", "linked"}) {
        // The list is emptied for each folder, so the count below belongs to this folder alone.
        errors.clear();
        CScriptPage onPage{std::make_shared<PageServices>()};
        XmlDoc doc = XmlDoc::FromString(
            "<item t=\"SlideShow\" id=\"ui5\"><folder>" + folder + "</folder></item>", "t");
        EXPECT_EQ(Show(doc.Root(), onPage), "") << folder;
        ASSERT_EQ(errors.size(), 1u) << folder;
        EXPECT_TRUE(errors[0].starts_with("2 Slideshow folder outside the input folder refused: "))
            << errors[0];
    }
    // Here the folder itself is accepted and holds one picture of its own and one link; the own
    // picture has to appear while the link is dropped.
    const std::string html = Show("");
    EXPECT_TRUE(Contains(html, "trip/own.jpg")) << html;
    EXPECT_FALSE(Contains(html, "leak")) << html;
}

TEST_F(SlideShowTest, NumberThatIsNoNumberFailsTheItemAndAddsNoScript) {
    // An empty height is an error, although a missing one counts as 0. These settings are stricter
    // than the timeout and the thumbnail sizes, which are left out or written as 0 when they are
    // no number.
    for (const char* child :
         {"<width>wide</width>", "<height></height>", "<list-width>x</list-width>",
          "<caption-height>?</caption-height>", "<pause>x</pause>"}) {
        CScriptPage onPage{std::make_shared<PageServices>()};
        try {
            Show(Item(child), onPage);
            // Reaching this line means that no error was thrown, which is the failure the test
            // looks for.
            ADD_FAILURE() << child;
        } catch (const QVError& error) {
            EXPECT_EQ(error.Number(), 13) << child;
        }
        // The numbers have to be read before the page is touched. Otherwise a failed item would
        // leave the flag behind, and a later show would find the script file marked as loaded.
        EXPECT_FALSE(onPage.BooleanProperty("HasCycle")) << child;
        EXPECT_EQ(onPage.ScriptTags(), "") << child;
    }
}

// A custom page with a slide show in a whole build: the page loads the site's own slide show
// script, which the build copies into the site.
class SlideShowSiteTest : public BuiltSiteTest {};

TEST_F(SlideShowSiteTest, CustomPageLoadsTheSiteScript) {
    // The pictures have to be in the input folder before the build runs, because the page lists
    // what it finds there.
    TestPicture::Write(site.Input() / "slides" / "one.jpg", 64, 48);
    TestPicture::Write(site.Input() / "slides" / "two.png", 64, 48);
    // The edit replaces the opening tag of an existing page with the new page followed by that
    // same tag, so the new page stands in front and the old one stays whole.
    Build({{"<item t=\"SubPage\" id=\"ui39\">",
            "<item t=\"SubPage\" id=\"ui30\"><title>Slides</title><menu>MenuBar</menu>"
            "<url>slides</url><enabled>1</enabled><image>none</image>"
            "<item t=\"SlideShow\" id=\"ui31\"><enabled>1</enabled><ps>0</ps>"
            "<folder>slides</folder><width>64</width><height>48</height></item></item>"
            "<item t=\"SubPage\" id=\"ui39\">"}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string text = ReadText(site.Output() / "slides.htm");
    EXPECT_TRUE(Contains(text, "<script src=\"slideshow.js\"></script>")) << text;
    EXPECT_TRUE(Contains(text, "<img alt=\"\" src=\"slides/one.jpg\"")) << text;
    // The build numbers the items anew: the script addresses the frame by the id it has.
    const std::size_t frame = text.find("<div class=\"sls\" id=\"");
    ASSERT_NE(frame, std::string::npos) << text;
    // The id runs from the end of the search text to the next quote. Reading it from the page ties
    // the script to the frame without fixing a number here.
    const std::size_t idStart = frame + std::string("<div class=\"sls\" id=\"").size();
    const std::string frameId = text.substr(idStart, text.find('"', idStart) - idStart);
    EXPECT_TRUE(Contains(text, "qv.slideShow(\"#" + frameId + "\"")) << text;
    // Both pictures belong to the show, and the second is checked as a file to see that the build
    // copies more than the first.
    EXPECT_TRUE(fs::exists(site.Output() / "slides" / "two.png"));
    EXPECT_TRUE(fs::exists(site.Output() / "slideshow.js"));
}

// A custom page dropped for one bad number was logged with no more than "Type mismatch": the
// log names the page, the item and the setting.
TEST_F(SlideShowSiteTest, ABadNumberNamesThePageTheItemAndTheSetting) {
    TestPicture::Write(site.Input() / "slides" / "one.jpg", 64, 48);
    Build({{"<item t=\"SubPage\" id=\"ui39\">",
            "<item t=\"SubPage\" id=\"ui30\"><title>Slides</title><menu>MenuBar</menu>"
            "<url>slides</url><enabled>1</enabled><image>none</image>"
            "<item t=\"SlideShow\" id=\"ui31\"><title>Summer</title><enabled>1</enabled>"
            "<ps>0</ps><folder>slides</folder><width>abc</width><height>48</height></item>"
            "</item><item t=\"SubPage\" id=\"ui39\">"}});
    // The build still completes: a bad number costs the page it stands on, not the site.
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    // (The build numbers the items anew.)
    EXPECT_TRUE(Contains(log, "Custom page Slides (slides.htm) was not written: item SlideShow "
                              "&quot;Summer&quot; (ui"))
        << log;
    EXPECT_TRUE(Contains(log, "): Type mismatch: width &quot;abc&quot; is not a number")) << log;
}

} // namespace
