#include "tests/sitebuild/BuildFixture.h"

#include "items/CQVUSettingsItem.h"
#include "items/CQVUSubPage.h"
#include "pages/BuildSettings.h"
#include "pages/CQVCustomPages.h"
#include "pages/IBuildContext.h"
#include "sitebuild/CQVUnattendedBuild.h"
#include "sitebuild/CommandLineSwitches.h"
#include "templating/CQVScriptHost.h"
#include "templating/CScriptPage.h"
#include "templating/PageServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string FramesNone = Setting("Frames", "None");

// A custom page item below the Home page.
std::string PageItem(const std::string& url, const std::string& title,
                     const std::string& values = "", const std::string& id = "ui90") {
    return "<item t=\"SubPage\" id=\"" + id + "\"><title>" + title + "</title><url>" + url +
           "</url><enabled>1</enabled>" + values + "</item>";
}

using CustomPages = BuiltSiteTest;

TEST_F(CustomPages, HomePageGetsItsContentExpandedOnce) {
    // The content is run as page script once: what a script writes stays as text.
    Build(
        {{HomeEnd, "<page-set>Main Page</page-set><description>The home of the family</description>"
                   "<contents>Welcome to &lt;%= Site.Title %&gt;.\n"
                   "&lt;% Page.TextOut \"&lt;\" &amp; \"%= 1 %\" &amp; \"&gt;\" %&gt;</contents>"
                   "</item>"}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string home = ReadText(site.Output() / "index.htm");
    EXPECT_TRUE(Contains(home, "Welcome to My Family History.")) << home;
    EXPECT_TRUE(Contains(home, "<%= 1 %>")) << home;
    EXPECT_TRUE(Contains(home, "<title>Home - My Family History</title>")) << home;
    EXPECT_TRUE(Contains(home, "<meta name=\"description\" content=\"The home of the family\">"))
        << home;
    EXPECT_TRUE(Contains(log, "Making custom page Home (index.htm)")) << log;
    ExpectGolden(Content(site.Output() / "index.htm"), "custom-home.htm");
}

TEST_F(CustomPages, HomePageOfHeadingTextListAndTableRows) {
    // Runs of links and of table rows get their list and table; a list type shapes the next
    // list; a disabled item takes no part.
    const std::string children =
        "<item t=\"Heading\" id=\"ui91\"><enabled>1</enabled><title>Our family</title>"
        "<level>h3</level></item>"
        "<item t=\"Text\" id=\"ui92\"><enabled>1</enabled><text>&lt;p&gt;Start "
        "here.&lt;/p&gt;</text></item>"
        "<item t=\"List Type\" id=\"ui93\"><enabled>1</enabled><title>Ordered</title></item>"
        "<item t=\"Link\" id=\"ui94\"><enabled>1</enabled><title>Surnames</title>"
        "<url>surname_index</url><description>Every surname</description></item>"
        "<item t=\"Link\" id=\"ui95\"><enabled>1</enabled><title>Names &amp;lt;all&amp;gt;</title>"
        "<url>master_index</url></item>"
        "<item t=\"Link\" id=\"ui96\"><enabled>0</enabled><title>Hidden</title>"
        "<url>hidden</url></item>"
        "<item t=\"Row\" id=\"ui97\"><enabled>1</enabled><row-type>Header</row-type>"
        "<cells>2</cells><c1>Born</c1><c2>Place</c2></item>"
        "<item t=\"Row\" id=\"ui98\"><enabled>1</enabled><cells>2</cells><c1>1850</c1>"
        "<c2>Lund</c2></item>";
    Build({{HomeEnd, "<page-set>Main Page</page-set>" + children + "</item>"}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_EQ(site.Build().LogErrors(), 0) << log;
    const std::string home = Content(site.Output() / "index.htm");
    EXPECT_FALSE(Contains(home, "Hidden"));
    EXPECT_FALSE(Contains(home, "<all>")) << home;
    ExpectGolden(home, "custom-home-items.htm");
}

// The tests above and below change what every page of the site shows (the Home page's own
// content under a golden, the layout, the frameset) and build sites of their own.
// The sample site with custom pages below the Home page, a Home page whose script asks for
// the site graphics, and frames turned off in capitals; built once for the tests that only read
// it. Person 1 of the family is Johan Öberg; no person has ID 999.
class CustomPagesSite : public SharedBuiltSite<CustomPagesSite> {
public:
    static std::unique_ptr<BuildSite> Prepare() {
        auto site = std::make_unique<BuildSite>();
        site->Write("site-i/home.gif", "GIF89a");
        site->EditSdf(
            {{FramesNone, Setting("Frames", "NONE")},
             {HomeEnd, "<page-set>Main Page</page-set>"
                       "<contents>[&lt;%= Site.GetImageFile(\"home\") %&gt;|&lt;%= "
                       "Site.GetImageFile(\"none\") %&gt;]</contents>" +
                           PageItem("evil", "&lt;script&gt;alert(1)&lt;/script&gt;",
                                    "<menu>MenuBar</menu>", "ui90") +
                           PageItem("johan", "The life of [P]",
                                    "<menu>MenuBar</menu><subjectid>1</subjectid>", "ui91") +
                           PageItem("nobody", "About [p]", "<subjectid>999</subjectid>", "ui92") +
                           PageItem("family/smith", "Smith Family",
                                    "<page-set>User Pages</page-set>"
                                    "<contents>The Smiths of &lt;%= Site.Title %&gt;</contents>",
                                    "ui93") +
                           "</item>"}});
        return site;
    }

protected:
    void SetUp() override { ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log; }
};

TEST_F(CustomPagesSite, AScriptInATitleIsShownAsText) {
    for (const char* page : {"evil.htm", "index.htm"}) {
        const std::string text = ReadText(site.Output() / page);
        EXPECT_FALSE(Contains(text, "<script>alert")) << page << text;
        EXPECT_TRUE(Contains(text, "&lt;script&gt;alert(1)&lt;/script&gt;")) << page << text;
    }
}

TEST_F(CustomPagesSite, ASubjectInATitleIsNamed) {
    const std::string johan = ReadText(site.Output() / "johan.htm");
    EXPECT_TRUE(Contains(johan, "<h2 class=\"page-title\">The life of Johan Öberg</h2>")) << johan;
    EXPECT_TRUE(Contains(ReadText(site.Output() / "index.htm"), ">The life of Johan Öberg</a>"));
    EXPECT_TRUE(Contains(ReadText(site.Output() / "nobody.htm"), "About unknown person"));
}

TEST_F(CustomPagesSite, PageScriptsFindTheSiteGraphics) {
    EXPECT_TRUE(Contains(ReadText(site.Output() / "index.htm"), "[home.gif|]"))
        << ReadText(site.Output() / "index.htm");
}

TEST_F(CustomPagesSite, APageInASubFolderGetsItsFolder) {
    EXPECT_EQ(site.Build().LogErrors(), 0) << log;
    const std::string page = ReadText(site.Output() / "family" / "smith.htm");
    EXPECT_TRUE(Contains(page, "The Smiths of My Family History")) << page;
    EXPECT_TRUE(Contains(log, "Making custom page Smith Family (family/smith.htm)")) << log;
    EXPECT_TRUE(Contains(page, "<body class=\"userpages\">")) << page;
    ExpectGolden(Content(site.Output() / "family" / "smith.htm"), "custom-subfolder.htm");
}

TEST_F(CustomPagesSite, FramesNoneInAnyCaseWritesNoFrameset) {
    EXPECT_FALSE(fs::exists(site.Output() / "main.htm"));
    EXPECT_TRUE(Contains(ReadText(site.Output() / "index.htm"), "<main id=\"content\">"));
}

// The side bar and extra sections of a page reach the layout, expanded once like the content.
TEST_F(CustomPages, SectionsReachTheSidebarLayout) {
    Build({{Setting("Layout", "Standard"), Setting("Layout", "Sidebar")},
           {HomeEnd, "<page-set>Main Page</page-set>"
                     "<sidebar>Side of &lt;%= Site.Title %&gt;</sidebar>"
                     "<item t=\"Search\" id=\"ui80\"><enabled>1</enabled><ps>1</ps></item>"
                     "<item t=\"ID Lookup\" id=\"ui81\"><enabled>1</enabled><ps>2</ps></item>"
                     "<item t=\"Search\" id=\"ui82\"><enabled>1</enabled><ps>3</ps></item>"
                     "</item>"}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string home = ReadText(site.Output() / "index.htm");
    const std::size_t side = home.find("<div id=\"side\">");
    const std::size_t main = home.find("<main id=\"content\">");
    ASSERT_NE(side, std::string::npos) << home;
    const std::size_t sideText = home.find("Side of My Family History");
    const std::size_t form = home.find("class=\"search-set\"");
    const std::size_t lookup = home.find("class=\"idlookup-set\"");
    EXPECT_TRUE(side < sideText && sideText < main) << home;
    EXPECT_TRUE(side < form && form < main) << home;
    EXPECT_GT(lookup, main) << home;
    EXPECT_EQ(home.find("ui82"), std::string::npos) << home;
}

TEST_F(CustomPages, AFramedSiteGetsItsFramesetAsIndex) {
    Build({{FramesNone, Setting("Frames", "Left-Hand Frame")}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    // The Home page moves to "main"; "index" is the frameset.
    EXPECT_TRUE(Contains(log, "Making custom page Home (main.htm)")) << log;
    EXPECT_TRUE(fs::exists(site.Output() / "main.htm"));
    ExpectGolden(ReadText(site.Output() / "index.htm"), "frames-index.htm");
}

// Names from the site file that would leave the output folder are refused with an error each;
// the rest of the site is built and nothing is written outside. The custom pages share one
// build, the frameset (a setting of the whole site) has one of its own.
TEST_F(CustomPages, HostileNamesAreRefusedAndTheBuildGoesOn) {
    struct Case {
        std::string url, title, expected;
    };
    BuildSite hostile;
    const std::string outside = (hostile.Folder() / "outside").string();
    const std::vector<Case> pages = {
        {"../escape", "Up",
         "Custom page Up: Refused to write outside the output folder: ../escape.htm"},
        {"a/../../escape", "Up2", "Custom page Up2: Refused to write outside the output folder"},
        {"..\\escape", "Back", "Custom page Back: Refused to write outside the output folder"},
        {outside, "Abs", "Custom page Abs: Refused to write outside the output folder: " + outside},
        {"C:\\escape", "Drive", "Custom page Drive: Refused"},
    };
    std::string items;
    int id = 90;
    for (const Case& c : pages)
        items += "<item t=\"SubPage\" id=\"ui" + std::to_string(id++) + "\"><title>" + c.title +
                 "</title><url>" + c.url + "</url><enabled>1</enabled></item>";
    hostile.EditSdf({{HomeEnd, "<page-set>Main Page</page-set>" + items + "</item>"}});

    BuildSite frameset;
    frameset.EditSdf({{FramesNone, Setting("Frames", "../../outside")}});
    const std::vector<std::string> framesetErrors = {
        "Frameset ../../outside is not a layout file name."};

    std::vector<std::string> pageErrors;
    for (const Case& c : pages)
        pageErrors.push_back(c.expected);
    for (auto [built, expected] :
         {std::pair{&hostile, pageErrors}, std::pair{&frameset, framesetErrors}}) {
        SCOPED_TRACE(expected.front());
        ASSERT_TRUE(built->Open()) << built->Out();
        EXPECT_EQ(built->Build().MakeSite(true, true), CQVBuild::Outcome::Completed);
        const std::string builtLog = built->Log();
        // One error for each refused name.
        EXPECT_EQ(built->Build().LogErrors(), static_cast<int32_t>(expected.size())) << builtLog;
        for (const std::string& error : expected)
            EXPECT_TRUE(Contains(builtLog, error)) << error << "\n" << builtLog;
        EXPECT_TRUE(fs::exists(built->Output() / "search.htm"));
        for (const char* name : {"escape.htm", "outside.htm", "outside"})
            EXPECT_FALSE(fs::exists(built->Folder() / name)) << name;
        EXPECT_FALSE(fs::exists(built->Folder() / "C:\\escape.htm"));
    }
}

// Support files through the whole build, which makes style sheets: an enabled indented chart
// anywhere brings the indented charts' scripts, their sub-folders too but no link out of the
// program folder; an ID Lookup item alone still brings the search style sheet.
TEST(SupportFiles, FollowTheEnabledItems) {
    BuildSite site;
    const fs::path program = site.Folder() / "program";
    fs::copy(fs::path(QV_SOURCE_DIR) / "data", program, fs::copy_options::recursive);
    site.Write("program/Scripts/descendview/descendview.js", "function descendView() {}");
    site.Write("program/Scripts/descendview/images/minus.gif", "GIF89a");
    site.Write("secret.txt", "not for the site");
    fs::create_symlink(site.Folder() / "secret.txt", program / "Scripts/descendview/secret.txt");
    // The sample's two indented charts.
    const std::string indented[] = {
        "<url>ui06</url><enabled>",
        "<url>ui08</url><enabled>",
    };
    const std::string search = "<item t=\"Search\" id=\"ui38\"><enabled>";
    for (const bool chartEnabled : {false, true}) {
        // The charts are taken out first and put back; an ID Lookup item stays without a
        // Search item.
        const std::string from = chartEnabled ? "0</enabled>" : "1</enabled>";
        const std::string to = chartEnabled ? "1</enabled>" : "0</enabled>";
        std::map<std::string, std::string> edits;
        for (const std::string& chart : indented)
            edits.emplace(chart + from, chart + to);
        if (!chartEnabled)
            edits.emplace(search + "1", search + "0");
        site.EditSdf(edits);
        std::ostringstream out;
        CQVUnattendedBuild build(program, site.Folder() / "settings", out);
        ASSERT_EQ(build.Run(CommandLineSwitches::Parse("/MX " + site.Sdf().string())),
                  CQVUnattendedBuild::Success)
            << out.str() << site.Log();
        const fs::path scripts = site.Output() / "descendview";
        EXPECT_EQ(fs::exists(scripts / "descendview.js"), chartEnabled);
        EXPECT_EQ(fs::exists(scripts / "images/minus.gif"), chartEnabled);
        EXPECT_FALSE(fs::exists(scripts / "secret.txt"));
        EXPECT_FALSE(Contains(site.Log(), "mimages")) << site.Log();
        EXPECT_TRUE(fs::exists(site.Output() / "qvsearch.css"));
        fs::remove_all(site.Output());
    }
}

// Without the indented charts' scripts in the program folder the build says so and goes on.
TEST(SupportFiles, AMissingScriptFolderIsLogged) {
    BuildSite site;
    // The sample's indented charts need the folder.
    const fs::path program = site.Folder() / "program";
    fs::copy(fs::path(QV_SOURCE_DIR) / "data", program, fs::copy_options::recursive);
    fs::remove_all(program / "Scripts/descendview");
    std::ostringstream out;
    CQVUnattendedBuild build(program, site.Folder() / "settings", out);
    ASSERT_EQ(build.Run(CommandLineSwitches::Parse("/MX " + site.Sdf().string())),
              CQVUnattendedBuild::Success)
        << out.str() << site.Log();
    EXPECT_TRUE(Contains(site.Log(), "The program folder has no Scripts/descendview."))
        << site.Log();
}

// The parts of a build that the custom pages use, with a log the test reads.
class PagesContext : public IBuildContext {
public:
    PagesContext(CQVDFile& site, fs::path output) : m_site(site), m_output(std::move(output)) {}
    const BuildSettings& Settings() const override { return m_settings; }
    CQVDFile& Site() override { return m_site; }
    const fs::path& OutputFolder() const override { return m_output; }
    const fs::path& InputFolder() const override { return m_output; }
    const fs::path& ProgramFolder() const override { return m_program; }
    const std::string& UserDataFolder() const override { return m_userData; }
    void Status_Show(const std::string& text, bool) override { Log += text + "\n"; }
    bool PumpEvents() override { return false; }
    void CheckStop() override {}
    bool ErrorLimitExceeded() override { return false; }
    void SubComponent_Error(int32_t level, const std::string& text) override {
        Log += std::to_string(level) + " " + text + "\n";
    }
    void LogLine(const std::string& text) override { Log += text + "\n"; }
    void CountPages(Counter, int32_t pages) override { Pages += pages; }
    CQVScriptHost& PageScriptHost() override { return Host; }
    const CQVTemplate* PageSetLayouts() const override { return nullptr; }

    CQVScriptHost Host;
    std::string Log;
    int32_t Pages = 0;

private:
    CQVDFile& m_site;
    fs::path m_output;
    fs::path m_program = fs::path(QV_SOURCE_DIR) / "data";
    std::string m_userData;
    BuildSettings m_settings;
};

// A page whose page-set script does not compile is logged with its name; the next page is
// written.
TEST(CustomPageScripts, AFailingPageIsLoggedAndTheNextIsWritten) {
    BuildSite site;
    site.EditSdf({{HomeEnd, "<page-set>Main Page</page-set>" +
                                PageItem("broken", "Broken",
                                         "<page-set>Custom 1</page-set><contents>x</contents>") +
                                "</item>"}});
    ASSERT_TRUE(site.Open()) << site.Out();
    fs::create_directories(site.Output());
    PagesContext build(site.Site(), site.Output());
    build.Host.PageSetScripts[11] = "Sub Broken(\n";
    PageWriterContext page;
    page.Page = std::make_shared<CScriptPage>(std::make_shared<PageServices>());
    CQVCustomPages::Services services;
    // The pages' children write nothing here: only the page-set scripts are under test.
    services.NewItem = [](XmlNode) -> std::unique_ptr<IUserItem> {
        return std::make_unique<CQVUSubPage>(
            [](XmlNode) { return std::make_unique<CQVUSettingsItem>(); }, nullptr);
    };
    CQVCustomPages(build, std::move(page), std::move(services)).CustomPages_Make();
    EXPECT_TRUE(Contains(build.Log, "2 Custom page Broken (broken.htm) was not written: "))
        << build.Log;
    EXPECT_FALSE(fs::exists(site.Output() / "broken.htm"));
    EXPECT_TRUE(fs::exists(site.Output() / "index.htm"));
    EXPECT_EQ(build.Pages, 5); // Home, Charts, Calendar, Search and ID Lookup
}

} // namespace
