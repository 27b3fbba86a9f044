/*
 * Takes page-set settings stored in a site through script, section and layout loading to finished
 * page text, and checks how a single setting is looked up. Build wires a site, a page, a script
 * host, the program files and a loader together. A test stores its settings first, then calls
 * Prepare, then WritePage, because Prepare fills the layouts that WritePage reads. Script errors
 * and the loader's log lines gather in two vectors that the tests inspect.
 */
#include "TemplatingTestSupport.h"

#include "foundation/ProgramFolders.h"
#include "platform/base/QVError.h"
#include "templating/CQVPageSetLoader.h"
#include "templating/CQVProgramFiles.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVSiteObject.h"
#include "templating/CScriptDatabase.h"
#include "templating/CScriptPage.h"
#include "templating/PageSets.h"

#include <gtest/gtest.h>

#include <stdlib.h>

using namespace TemplatingTest;

namespace {

// The host's error log captures this, so a Build has to stay where it was constructed for as long
// as scripts run.
struct Build {
    explicit Build(const std::string& userData = {})
        : files(DataFolder().string(), userData), loader(files, *site, host, page, ">") {
        site->SetValue("Site.Title", "The Smith Family");
        site->PrepareBuildValues();
        host.SetSite(std::make_shared<CQVSiteObject>(site));
        host.SetDatabase(std::make_shared<CScriptDatabase>());
        host.SetMainPageContext(page);
        host.SetErrorLog([this](const std::string& line) { errors.push_back(line); });
    }
    // The one page object is shared with the loader and the host, so it is reset and then given
    // its number, name and title again for each page. A layout with no place holder comes back
    // without the content, and no error is raised.
    std::string WritePage(int pageSet, const std::string& fileName, const std::string& content) {
        page->Reset();
        page->SetPageSetNumber(pageSet);
        page->SetPageSet(CQVScriptHost::PageSets_GetName(pageSet));
        page->SetFileName(fileName);
        page->Title = "Smith, John";
        // As the page writers do: the layout's scripts run first (they may write the place of
        // the page's data), then the data goes in.
        std::string text = host.Script_RunPageFully(page, layouts->GetTemplate(pageSet));
        auto at = text.find("%%PAGE-DATA%%");
        if (at != std::string::npos) {
            // 13 is the length of the %%PAGE-DATA%% marker. Only the place found by find is
            // replaced, so a second marker stays in the text.
            text.replace(at, 13, content);
        }
        return text;
    }
    // The layouts pointer is null until this has run, and WritePage dereferences it. Log lines are
    // appended, so a second call on the same Build would add to the lines of the first.
    void Prepare() {
        loader.PageSets_LoadScripts();
        loader.PageSets_PrepareSections();
        layouts = loader.PageSets_LoadLayouts([this](const std::string& l) { lines.push_back(l); });
    }

    // Members are initialised in this order, whatever order the constructor's list has. The loader
    // is given the site, page, host and files, so all four must stay declared above it.
    std::shared_ptr<CQVDFile> site = NewSite();
    std::shared_ptr<CScriptPage> page = std::make_shared<CScriptPage>(nullptr, site);
    CQVScriptHost host;
    CQVProgramFiles files;
    CQVPageSetLoader loader;
    std::unique_ptr<CQVTemplate> layouts;
    std::vector<std::string> errors;
    std::vector<std::string> lines;
};

} // namespace

TEST(PageSets, ProgramLayoutsAndThemesAreListed) {
    Build b;
    // The list is wrapped in its own separator so that a name at either end also matches with bars
    // on both sides. This finds whole entries only: a longer name that merely begins with Standard
    // would not match.
    std::string layouts = "||" + b.files.Layout.GetLayouts() + "||";
    EXPECT_NE(layouts.find("||Standard||"), std::string::npos) << layouts;
    EXPECT_NE(layouts.find("||Sidebar||"), std::string::npos) << layouts;
    std::string themes = "||" + b.files.Theme.GetThemes() + "||";
    EXPECT_NE(themes.find("||Simple Blue||"), std::string::npos) << themes;
    EXPECT_NE(themes.find("||Plain||"), std::string::npos) << themes;
}

TEST(PageSets, SampleLayoutMakesARealPage) {
    Build b;
    // These values cover both sides of the override rule. Person Pages has a footer but no
    // override, so it ends up with the default layout's footer. Main Page has the override set to
    // 1, so its own value wins even though it is empty.
    b.site->SetValue("Default Layout.Extra Footer", "Line one\r\nLine two");
    b.site->SetValue("Person Pages.Extra Footer", "not used without the override");
    b.site->SetValue("Main Page.Extra Footer Override", "1");
    b.site->SetValue("Main Page.Extra Footer", "");
    b.site->SetValue("Default Layout.Extra Header", "<p><%= Site.Title %> pages</p>");
    b.Prepare();
    // Preparing the sections also turns a line break in the setting into a br tag and runs script
    // inside the setting, which is how the header gets the site's title.
    EXPECT_EQ(b.site->StaticContent("Person Pages.Extra Footer"), "Line one\r\n<br>Line two");
    EXPECT_EQ(b.site->StaticContent("Main Page.Extra Footer"), "");
    EXPECT_EQ(b.site->StaticContent("Default Layout.Extra Header"),
              "<p>The Smith Family pages</p>");
    EXPECT_EQ(b.lines.size(), 1u); // only the default layout's page set names its own
    EXPECT_NE(b.lines[0].find("PageSet Default Layout, Layout \"Standard\", HTML = "),
              std::string::npos);

    std::string html = b.WritePage(4, "p1", "<p>Entry</p>");
    // The streamed message is evaluated only when the expectation fails, so errors[0] is read only
    // when there is an element to read.
    EXPECT_TRUE(b.errors.empty()) << b.errors[0];
    EXPECT_EQ(b.host.ScriptErrorCount, 0);
    // A leftover opening script mark would mean that some layout script was copied into the page
    // instead of being run.
    EXPECT_EQ(html.find("<%"), std::string::npos);
    EXPECT_NE(html.find("<title>Smith, John - The Smith Family</title>"), std::string::npos)
        << html;
    EXPECT_NE(html.find("<body class=\"personpages\">"), std::string::npos);
    EXPECT_NE(html.find("<p>Entry</p>"), std::string::npos);
    EXPECT_NE(html.find("Line one\r\n<br>Line two"), std::string::npos);
    EXPECT_NE(html.find("<p>The Smith Family pages</p>"), std::string::npos);
    // The page set's number goes into the style sheet name: set 4 gives layout4.css.
    EXPECT_NE(html.find("href=\"layout4.css\""), std::string::npos);
}

TEST(PageSets, UserDataFolderOverridesOneLayoutFile) {
    ScratchFolder user;
    // The folders are in lower case while the layout is named Standard, so on a case-sensitive
    // file system the lookup has to match them regardless of case.
    WriteFile(user.Path() / "layouts" / "standard" / "layout.htm",
              "<html><%= Page.Title %>|%%PAGE-DATA%%|%%PAGE-DATA%%</html>");
    Build b(user.Path().string());
    b.site->SetValue("Person Pages.Layout", "Sidebar");
    b.Prepare();
    // One line comes from the default layout and one from Person Pages, which now names a layout
    // itself. ASSERT ends the test here if there are fewer, before the lines are indexed.
    ASSERT_EQ(b.lines.size(), 2u);
    EXPECT_NE(b.lines[0].find(user.Path().string()), std::string::npos) << b.lines[0];
    EXPECT_NE(b.lines[1].find("Sidebar/layout.htm"), std::string::npos) << b.lines[1];
    // Only the first place holder takes the content.
    EXPECT_EQ(b.WritePage(1, "index", "X"), "<html>Smith, John|X|%%PAGE-DATA%%</html>");
    // Set 4 uses Sidebar, which the user folder does not hold, so its file still comes from the
    // program's own layouts.
    EXPECT_NE(b.WritePage(4, "p1", "X").find("with-sidebar"), std::string::npos);
}

// On a framed site the site's banner and menu show once, in the main frame: the index pages
// leave them out, both with the shipped standard scripts and with the index frame's own scripts
// that the window sets when a site is switched to frames (which once were not shipped, so that
// such a site could not be built).
TEST(PageSets, FramedSiteShowsBannerAndMenuInTheMainFrameOnly) {
    for (const bool frameScripts : {false, true}) {
        Build b;
        if (frameScripts) {
            for (const char* pageSet : {"Surname Index", "Person Indexes"}) {
                const std::string name = pageSet;
                b.site->SetValue(name + ".Layout", "Left-Hand Frame Page");
                b.site->SetValue(name + ".Menu Script", "Left-Hand Frame Menu");
                b.site->SetValue(name + ".Header Script", "Left-Hand Frame Header");
                b.site->SetValue(name + ".Footer Script", "Left-Hand Frame Footer");
            }
        }
        // ASSERT leaves the test when preparation throws, because the layouts would still be null
        // when WritePage used them.
        ASSERT_NO_THROW(b.Prepare()) << frameScripts;
        // Set once for all three pages, so the flag has to survive the Reset at the start of each
        // WritePage.
        b.page->SiteIsFramed = true;
        for (const int pageSet : {1, 2, 3}) {
            const std::string html = b.WritePage(pageSet, "page", "X");
            const bool mainFrame = pageSet == 1;
            // Comparing "was it found" with mainFrame checks both directions at once: the header
            // must be present for set 1 and absent for sets 2 and 3.
            EXPECT_EQ(html.find("id=\"header\"") != std::string::npos, mainFrame)
                << frameScripts << " " << pageSet << html;
            EXPECT_EQ(html.find("<h1 class=\"site-title\"") != std::string::npos, mainFrame)
                << frameScripts << " " << pageSet;
        }
        EXPECT_TRUE(b.errors.empty()) << b.errors[0];
    }
}

// Each bad value replaces the one before or concerns another setting, and the layout check calls
// PageSets_LoadLayouts directly, so it does not depend on the scripts having loaded. Names with
// path parts are refused just like unknown ones.
TEST(PageSets, MissingModuleOrLayoutStopsTheBuild) {
    Build b;
    b.site->SetValue("Default Layout.Menu Script", "Fancy");
    EXPECT_THROW(b.loader.PageSets_LoadScripts(), QVError);
    b.site->SetValue("Default Layout.Menu Script", "..\\..\\secret");
    EXPECT_THROW(b.loader.PageSets_LoadScripts(), QVError);
    b.site->SetValue("Default Layout.Layout", "../Themes");
    EXPECT_THROW(b.loader.PageSets_LoadLayouts(), QVError);
}

TEST(PageSets, UserDataFolderFollowsXdg) {
    const char* old = getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the text that getenv returned. Afterwards the old
    // pointer is only tested for null.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/qv-xdg-test", 1);
    // EXPECT rather than ASSERT, so that a failure still reaches the code below that restores the
    // environment for later tests.
    EXPECT_EQ(ProgramFolders::DefaultUserDataFolder().string(), "/tmp/qv-xdg-test/quorvel");
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        // A variable that was not set is removed again, since leaving it empty would be a
        // different state from leaving it unset.
        unsetenv("XDG_DATA_HOME");
    }
}

// One rule for every page-set setting: a set's own value, set 0's where it says "Inherit" in
// any letter case; set 0 keeps its own word, and a number that names no set has none.
TEST(PageSetSettings, InheritTakesTheDefaultLayoutsValue) {
    std::shared_ptr<CQVDFile> site = NewSite();
    site->SetValue("Default Layout.Layout", "Classic");
    site->SetValue("Person Pages.Layout", "Wide");
    site->SetValue("Source Pages.Layout", "inherit");
    site->SetValue("Chart Pages.Menu Script", "INHERIT");
    site->SetValue("Default Layout.Menu Script", "menu2");
    EXPECT_EQ(PageSets::LayoutName(*site, PageSet::PersonPages), "Wide");
    EXPECT_EQ(PageSets::LayoutName(*site, PageSet::SourcePages), "Classic");
    EXPECT_EQ(PageSets::Setting(*site, PageSets::Number(PageSet::ChartPages), ".Menu Script"),
              "menu2");
    // Stored after the lookups above, so the next one must read the site afresh. Set 0 has no
    // other set to fall back on, and the word itself is returned.
    site->SetValue("Default Layout.Layout", "Inherit");
    EXPECT_EQ(PageSets::LayoutName(*site, PageSet::DefaultLayout), "Inherit");
    EXPECT_EQ(PageSets::Setting(*site, PageSets::Count, ".Layout"), "");
    EXPECT_EQ(PageSets::Name(PageSet::PlaceIndexes), "Place Indexes");
}
