/*
 * Exercises the database, exhibit, site and page objects that page scripts and style sheets work
 * with. Most tests attach the objects to a CQVScriptHost, run a short script and compare
 * ScriptOutput, which holds only the latest run; the others call the objects directly. What the
 * build alone can answer, such as image files and thumbnails, comes from callbacks set on the site
 * object. Scripts reach these as members, and style sheets as extension functions.
 */
#include "TemplatingTestSupport.h"

#include "templating/CQVPageObjects.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVSiteObject.h"
#include "templating/CScriptDatabase.h"
#include "templating/CScriptExhibit.h"
#include "templating/CScriptPage.h"
#include "tmg/CTMGExtExhibitLoader.h"

#include <gtest/gtest.h>

using namespace TemplatingTest;

TEST(ScriptObjects, DatabaseNameDropsTrailingUnderscores) {
    CScriptDatabase database;
    // The first element names std::pair so that the type of the list can be deduced; the bare
    // braces after it then convert to that type. Only underscores at the end are dropped: a_b_
    // keeps its inner one, and a name made up of nothing else becomes empty.
    for (auto [prefix, name] : {std::pair{"smith__", "smith"}, {"a_b_", "a_b"}, {"___", ""}}) {
        database.SetName(prefix);
        EXPECT_EQ(database.Name(), name) << prefix;
    }
}

TEST(ScriptObjects, ExhibitImageTags) {
    auto site = NewSite();
    site->SetValue("Exhibits.Include Author Credit", "1");
    site->SetValue("Image Exhibit Strings.Author Prefix", "");
    auto loader = std::make_shared<CTMGExtExhibitLoader>();
    // The link is made from the file name alone: the folders are dropped, letters become lower
    // case, a blank becomes %20 and the percent sign %25.
    loader->FilePath = "C:\\Photos\\My Photo 100%.JPG";
    // In the alt attribute the tags are removed and the quotes escaped, so the text cannot end the
    // attribute early.
    loader->AltText = "A \"fine\" <b>day</b>";
    loader->Width = 300;
    // The minimum is larger than the width, so Width() answers 400, yet the tags below still carry
    // the image's own 300.
    loader->MinWidth = 400;
    loader->Height = 200;
    CScriptExhibit exhibit(loader, *site, "/>");
    // The folder is put directly in front of the file name, so it has to end with a slash.
    exhibit.FolderURL = "exhibits/";
    EXPECT_EQ(exhibit.Width(), 400);
    EXPECT_EQ(exhibit.ImageTag(), "<img alt=\"A &quot;fine&quot; day\" "
                                  "src=\"exhibits/my%20photo%20100%25.jpg\" width=\"300\" "
                                  "height=\"200\"/>");
    // The scaled form links to the full image and gives only a width, which lets the browser keep
    // the proportions.
    EXPECT_EQ(exhibit.ScaledImageTag(), "<a href=\"exhibits/my%20photo%20100%25.jpg\">"
                                        "<img alt=\"A &quot;fine&quot; day\" "
                                        "src=\"exhibits/my%20photo%20100%25.jpg\" "
                                        "width=\"300\"/></a>");
    // The exhibit shares this loader, so a change made here shows in the next tag without a new
    // exhibit. A width of 0 leaves the attribute out.
    loader->Width = 0;
    EXPECT_EQ(exhibit.ImageTag().find("width"), std::string::npos);
    loader->ImageCreator = "Ann";
    EXPECT_NE(exhibit.ImageTag().find("<div class=\"image-credit\">Ann</div>"), std::string::npos);
    // A creator read from the image file is text on the page.
    loader->ImageCreator = "Ann <b>";
    EXPECT_NE(exhibit.ImageTag().find("<div class=\"image-credit\">Ann &lt;b&gt;</div>"),
              std::string::npos);

    loader->Width = 300;
    loader->MapHTML = "<area>";
    loader->MapName = "m1";
    exhibit.ImageMap = [](const CTMGExtExhibitLoader& l) { return "<map>" + l.MapName + "</map>"; };
    // With an image map the scaled form is the same as the plain one, with no link around the
    // image, whose areas can carry their own links.
    EXPECT_EQ(exhibit.ScaledImageTag(), exhibit.ImageTag());
    // The map comes from the callback and stands before the image, whose usemap attribute is the
    // map's name after a number sign.
    EXPECT_EQ(exhibit.ImageTag().rfind("<map>m1</map><img", 0), 0u);
    EXPECT_NE(exhibit.ImageTag().find("height=\"200\" usemap=\"#m1\""), std::string::npos);
}

TEST(ScriptObjects, ScriptsSeeTheObjects) {
    auto site = NewSite();
    site->SetValue("Site.Title", "T");
    site->PrepareBuildValues();
    auto loader = std::make_shared<CTMGExtExhibitLoader>();
    loader->Caption = "  Wedding  ";
    auto exhibit = std::make_shared<CScriptExhibit>(loader, *site);
    CQVScriptHost host;
    host.SetSite(std::make_shared<CQVSiteObject>(site));
    host.SetDefaultExhibit(exhibit);
    // No page is passed, so the script uses only the exhibit, the site and the built-in functions.
    // A doubled quote inside a script string stands for one, so QuoteValue receives a&" and
    // returns it escaped and in quotes. Wrapper adds no brackets when there is nothing between
    // them.
    host.Script_RunPage(
        nullptr,
        "<%=Exhibit.Caption%>|<%=Exhibit.IsHTML%>|<%=Item(\"Site.Title\")%>"
        "|<%=MaxOf(3, 7)%>|<%=QuoteValue(\"a&\"\"\")%>|<%=IsEmpty(Wrapper(\"(\", \"\", \")\"))%>");
    EXPECT_EQ(host.ScriptOutput(), "Wedding|False|T|7|\"a&amp;&quot;\"|True");
    // The caller's object takes the place of the default exhibit.
    host.Script_RunPage(nullptr, "<%=Person.Caption%>|<%=IsObject(Exhibit)%>", exhibit, "Person");
    EXPECT_EQ(host.ScriptOutput(), "Wedding|False");
}

// Regression: the site's title and subtitle went into every page's heading and <title> as
// markup. Page scripts get them as text ready for a page, escaped once.
TEST(ScriptObjects, SiteTitleAndSubTitleAreTextForThePage) {
    auto site = NewSite();
    site->SetValue("Site.Title", "Smith & Jones</title><script>x()</script>");
    site->SetValue("Site.SubTitle", "Caf&#233; <b>1900</b>");
    site->PrepareBuildValues();
    CQVScriptHost host;
    host.SetSite(std::make_shared<CQVSiteObject>(site));
    // The subtitle is asked for without the Site prefix and still resolves. Its character
    // reference &#233; stays as it is, while the bare ampersand in the title becomes &amp;.
    host.Script_RunPage(nullptr, "<%=Site.Title%>|<%=SubTitle%>");
    EXPECT_EQ(host.ScriptOutput(), "Smith &amp; Jones&lt;/title&gt;&lt;script&gt;x()&lt;/script&gt;"
                                   "|Caf&#233; &lt;b&gt;1900&lt;/b&gt;");
}

TEST(ScriptObjects, SiteTransformReadsOnlyTheSiteAndDataFolders) {
    ScratchFolder temp;
    auto site = NewSite();
    site->SetInputFolder(temp.Path() / "in");
    site->SetDataFolders({temp.Path() / "data"});
    WriteFile(temp.Path() / "in" / "inside.xml", "<v>inside</v>");
    WriteFile(temp.Path() / "data" / "shared.xml", "<v>shared</v>");
    // This file lies in the parent of both permitted folders, so ../secret.xml names a file that
    // exists; the empty result further down is therefore a refusal, not a missing file.
    WriteFile(temp.Path() / "secret.xml", "<v>secret</v>");
    // Writes a text style sheet that reads each document in a list separated by bars and puts its
    // value in square brackets. Two names give [first][second].
    auto styleSheet = [&](const std::string& name, const std::string& documents) {
        std::string body;
        for (std::size_t start = 0; start < documents.size();) {
            auto end = documents.find('|', start);
            // For the last name end is npos, and substr cuts the overlong count down to what is
            // left.
            std::string uri = documents.substr(start, end - start);
            body += "[<xsl:value-of select=\"document('" + uri + "')/v\"/>]";
            start = end == std::string::npos ? documents.size() : end + 1;
        }
        WriteFile(temp.Path() / "in" / name,
                  "<xsl:stylesheet version=\"1.0\" "
                  "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                  "<xsl:output method=\"text\"/><xsl:template match=\"/\">" +
                      body + "</xsl:template></xsl:stylesheet>");
    };
    // The shared file is named by its full path because a relative name is resolved from the style
    // sheet's own folder.
    styleSheet("allowed.xsl", "inside.xml|" + (temp.Path() / "data" / "shared.xml").string());
    styleSheet("outside.xsl", "../secret.xml");
    std::vector<std::string> errors;
    site->SetErrorSink([&](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(site->Transform("", "allowed.xsl"), "[inside][shared]");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(site->Transform("", "outside.xsl"), "");
    // The vector is not cleared between calls, so the count of one also relies on the allowed
    // transform having reported nothing.
    EXPECT_EQ(errors.size(), 1u);
    // The file names themselves stay inside the input folder.
    EXPECT_EQ(site->Transform("../secret.xml", "allowed.xsl"), "");
}

// Style sheets reached only the site file's members: a format or a Transform style sheet that
// asked for a site graphic, a thumbnail or the first person page failed.
TEST(ScriptObjects, StyleSheetsReachTheMembersTheBuildAnswers) {
    ScratchFolder temp;
    auto site = NewSite();
    site->SetInputFolder(temp.Path() / "in");
    site->SetValue("Site.Title", "Smiths");
    auto siteObject = std::make_shared<CQVSiteObject>(site);
    siteObject->FirstPersonPageHREF = [] { return std::string("p1.htm#i1"); };
    siteObject->GetImageFile = [](const std::string& code) { return code + ".png"; };
    siteObject->GetImage = [](const std::string& code, const std::string& id,
                              const std::string& alt, const std::string& title) {
        return "<img " + code + "|" + id + "|" + alt + "|" + title + ">";
    };
    siteObject->MakeThumbnail = [](const std::string& code, int32_t width, int32_t height) {
        return CQVSiteObject::Thumbnail{"thumbs/" + code + ".jpg", width, height};
    };
    // Text output writes the markup returned by the functions without escaping it, so the image
    // tags can be compared character by character.
    auto styleSheet = [&](const std::string& name, const std::string& body) {
        WriteFile(
            temp.Path() / "in" / name,
            "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
            "xmlns:user=\"urn:user\"><xsl:output method=\"text\"/>"
            "<xsl:template match=\"/\">" +
                body + "</xsl:template></xsl:stylesheet>");
    };
    // The last call runs a second style sheet from inside the first. The inner one must reach the
    // same callbacks and site values, which gives inner.png:Smiths.
    styleSheet("members.xsl",
               "<xsl:value-of select=\"user:FirstPersonPageHREF()\"/>|"
               "<xsl:value-of select=\"user:GetImageFile('home')\"/>|"
               "<xsl:value-of select=\"user:GetImage('home', 'i1', 'Home', 'Go')\"/>|"
               "<xsl:value-of select=\"user:GetThumbNail('crest', '', 'Crest', '', 40, 30)\"/>|"
               "<xsl:value-of select=\"user:Transform('', 'inner.xsl')\"/>");
    styleSheet("inner.xsl", "<xsl:value-of select=\"user:GetImageFile('inner')\"/>:"
                            "<xsl:value-of select=\"user:GetValue('Site.Title')\"/>");
    CQVScriptHost host;
    host.SetSite(siteObject);
    host.Script_RunPage(nullptr, "<%=Transform(\"\", \"members.xsl\")%>");
    EXPECT_EQ(host.ScriptOutput(), "p1.htm#i1|home.png|<img home|i1|Home|Go>|"
                                   "<img width=\"40\" height=\"30\" src=\"thumbs/crest.jpg\" "
                                   "alt=\"Crest\">|inner.png:Smiths");
}

TEST(ScriptObjects, BuildPageObjectsServeTheHost) {
    auto site = NewSite();
    site->SetValue("Page Strings.Next Page Link Text", "Next");
    // The prefix family_ reaches scripts as the database name family, without its trailing
    // underscore.
    auto objects = CQVPageObjects(site, nullptr, std::make_shared<CTMGExtExhibitLoader>(), true,
                                  "family_", "<p>memo</p>", "exhibits/");
    CQVScriptHost host;
    host.SetSite(std::make_shared<CQVSiteObject>(site));
    objects.Attach(host);
    auto& page = objects.PageContext;
    page->SetPageSetNumber(4);
    page->SetPageSet("Person Pages");
    // The link to the next page is put together from the base name and the next number: p and 2
    // give p2.htm.
    page->BaseName = "p";
    page->NextNumber = 2;
    host.Script_RunPage(page, "<%=Database.Name%>|<%=Database.Memo%>|<%=Page.NextPageItem.Title%>"
                              "|<%=Page.NextPageItem.HRef%>|<%=Page.NextPageItem.Target%>");
    EXPECT_EQ(host.ScriptOutput(), "family|<p>memo</p>|Next|p2.htm|qvmain");
    // Exhibit pages have a page context of their own, so filling one leaves the other alone.
    EXPECT_NE(objects.ExhibitPageContext, objects.PageContext);
}

TEST(ScriptObjects, SiteThumbnailTags) {
    auto site = NewSite();
    auto siteObject = std::make_shared<CQVSiteObject>(site);
    CQVScriptHost host;
    host.SetSite(siteObject);
    // After C++ and script quoting are undone, the alt text is A "b" followed by a c in italic
    // tags; the tag shows it with the quotes escaped and the italics removed.
    const std::string call =
        "<%=Site.GetThumbNail(\"home\", \"t1\", \"A \"\"b\"\" <i>c</i>\", \"T\", 0, 50)%>";
    host.Script_RunPage(nullptr, call);
    EXPECT_EQ(host.ScriptOutput(), ""); // no thumbnail maker
    std::string asked;
    // Set after the host already has the site object. The host shares that object, so the next run
    // uses the maker. An empty optional means there is no thumbnail and gives an empty tag.
    siteObject->MakeThumbnail = [&](const std::string& code, int32_t width,
                                    int32_t height) -> std::optional<CQVSiteObject::Thumbnail> {
        asked = code + " " + std::to_string(width) + "x" + std::to_string(height);
        if (code != "home")
            return std::nullopt;
        return CQVSiteObject::Thumbnail{"gthumbs/t00001.gif", 40, 50};
    };
    site->SetIsXHTML(true);
    host.Script_RunPage(nullptr, call);
    // The 0 for the width reaches the maker unchanged. The tag then shows the size the maker
    // returned, 40 by 50, not the size asked for.
    EXPECT_EQ(asked, "home 0x50");
    EXPECT_EQ(host.ScriptOutput(), "<img width=\"40\" height=\"50\" src=\"gthumbs/t00001.gif\" "
                                   "id=\"t1\" alt=\"A &quot;b&quot; c\" title=\"T\"/>");
    // The flag is read when a tag is made, so the same site object now ends its tags without the
    // slash. Empty id and title are left out, but alt is written even when empty.
    site->SetIsXHTML(false);
    EXPECT_EQ(siteObject->GetThumbNail("home", "", "", "", 0, 0),
              "<img width=\"40\" height=\"50\" src=\"gthumbs/t00001.gif\" alt=\"\">");
    EXPECT_EQ(siteObject->GetThumbNail("missing", "", "", "", 0, 0), "");
}
