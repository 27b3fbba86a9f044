/*
 * Checks the page i-p.htm in two ways: through whole site builds, and by calling the chart class
 * directly. The build tests switch the Pedigree Link section on or leave it as it is, then read
 * the output folder and the log. The direct test supplies a small build context whose layouts and
 * script host it changes between two calls, so that one call succeeds and the next throws. After
 * each call it looks at the file and at the citation level, which must be 0 again.
 */
#include "tests/sitebuild/BuildFixture.h"

#include "charts/CQVInteractivePedigree.h"
#include "foundation/CGroupFile.h"
#include "narrative/CQVCitationStack.h"
#include "pages/BuildSettings.h"
#include "pages/IBuildContext.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVTemplate.h"
#include "templating/CScriptPage.h"
#include "templating/PageServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// This text and the next differ only in the enabled digit. The first test hands both to Build as a
// pair, off before on; the second test calls Build without them and expects no page.
const std::string PedigreeSectionOff = "<item t=\"Person Section\" st=\"dp\" id=\"ui4\"><title>"
                                       "Pedigree Link</title><enabled>0</enabled>";
const std::string PedigreeSectionOn = "<item t=\"Person Section\" st=\"dp\" id=\"ui4\"><title>"
                                      "Pedigree Link</title><enabled>1</enabled>";

using InteractivePedigree = BuiltSiteTest;

// The page frame with the site's texts: generations in lower case, the headings as script
// strings that no apostrophe, backslash or "</script>" in them can end early, the page suffix
// as the file type.
TEST_F(InteractivePedigree, PageHoldsSelectorContainerAndScriptsInOrder) {
    // The heading is written as XML, so &lt;/script&gt; stands for a real closing script tag by
    // the time the page is made.
    Build({{PedigreeSectionOff, PedigreeSectionOn},
           {Setting("Siblings Heading", "Siblings"),
            Setting("Siblings Heading", "Bob's \\ &lt;/script&gt; \"x\"")}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::filesystem::path file = site.Output() / "i-p.htm";
    ASSERT_TRUE(std::filesystem::exists(file)) << log;
    const std::string page = ReadText(file);
    const std::string data = "<form class=\"gs-dpf\"><select id=\"generations\" class=\"gs-dps\""
                             " aria-label=\"Generations\">"
                             "<option value=\"3\" selected>3 generations</option>"
                             "<option value=\"4\">4 generations</option>"
                             "<option value=\"5\">5 generations</option></select></form>"
                             "<div id=\"dp\" class=\"cf\"></div>"
                             "<script>$(function () {var options = {boxHeight:48,boxWidth:220,"
                             "labelChildren:'Partners & Children',"
                             "labelSiblings:'Bob\\x27s \\x5C \\x3C/script> \\\"x\\\"',"
                             "labelPedigree:'Pedigree',"
                             "generations:4,groupPrefix:'',filetype:'htm'};"
                             "(new DP_Controller(options));});</script>"
                             "<script src=\"dynamic-pedigree.min.js\"></script>"
                             "<script src=\"qvsearch_data.js\"></script>";
    // The data stands in the chart pages' layout, after the head that loads the style sheet.
    EXPECT_TRUE(Contains(Content(file), data)) << page;
    // If the style sheet is missing, find gives npos, the largest value, so the comparison fails
    // in that case too.
    EXPECT_LT(page.find("dynamic-pedigree.css"), page.find(data)) << page;
    EXPECT_TRUE(Contains(page, "<title>Pedigree - My Family History</title>")) << page;
    EXPECT_TRUE(Contains(log, "Making Interactive Pedigree chart  (i-p.htm)")) << log;
    // The script files it calls are in the site.
    EXPECT_TRUE(std::filesystem::exists(site.Output() / "dynamic-pedigree.min.js"));
    EXPECT_TRUE(std::filesystem::exists(site.Output() / "dynamic-pedigree.css"));
    EXPECT_TRUE(std::filesystem::exists(site.Output() / "qvsearch_data.js"));
}

TEST_F(InteractivePedigree, NoPageWithoutPedigreeButtonsOrLinks) {
    Build();
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_FALSE(std::filesystem::exists(site.Output() / "i-p.htm"));
    EXPECT_FALSE(Contains(log, "Intreactive")) << log;
}

// The parts of a build the page uses, with the chart pages' layout the test gives.
class LayoutContext : public IBuildContext {
public:
    // The site is kept by reference and must outlive this object; the output path is the context's
    // own copy.
    LayoutContext(CQVDFile& site, std::filesystem::path output)
        : m_site(site), m_output(std::move(output)) {}
    const BuildSettings& Settings() const override { return m_settings; }
    CQVDFile& Site() override { return m_site; }
    const std::filesystem::path& OutputFolder() const override { return m_output; }
    // Input, output and program folder are one and the same path here.
    const std::filesystem::path& InputFolder() const override { return m_output; }
    const std::filesystem::path& ProgramFolder() const override { return m_output; }
    const std::string& UserDataFolder() const override { return m_userData; }
    void Status_Show(const std::string& text, bool) override { Log += text + "\n"; }
    bool PumpEvents() override { return false; }
    void CheckStop() override {}
    bool ErrorLimitExceeded() override { return false; }
    void SubComponent_Error(int32_t, const std::string& text) override { Log += text + "\n"; }
    void LogLine(const std::string& text) override { Log += text + "\n"; }
    void CountPages(Counter, int32_t) override {}
    CQVScriptHost& PageScriptHost() override { return Host; }
    const CQVTemplate* PageSetLayouts() const override { return &Layouts; }

    // Public so that the test can change scripts and layouts between calls and read the log.
    CQVScriptHost Host;
    CQVTemplate Layouts;
    std::string Log;

private:
    CQVDFile& m_site;
    std::filesystem::path m_output;
    std::string m_userData;
    BuildSettings m_settings;
};

// A layout without page script takes the data at its mark; a layout whose script fails writes
// no page. Either way the page's footnote level is given back.
TEST(InteractivePedigreeLayout, DataAtTheMarkAndFootnotesGivenBackOnFailure) {
    BuildSite site;
    ASSERT_TRUE(site.Open()) << site.Out();
    // No site build runs in this test, so the folder is made by hand before the page is written
    // into it.
    std::filesystem::create_directories(site.Output());
    LayoutContext build(site.Site(), site.Output());
    CQVCitationStack citations(0, [] { return CQVCitations::Services{}; });
    PageWriterContext context;
    context.Page = std::make_shared<CScriptPage>(std::make_shared<PageServices>());
    context.Citations = &citations;
    CQVInteractivePedigree::Services services;
    services.PageFile = std::make_shared<CGroupFile>(site.Output());
    CQVInteractivePedigree page(build, context, services);
    const std::filesystem::path file = site.Output() / "i-p.htm";

    build.Layouts.SetText(6, "<body>%%PAGE-DATA%%</body>");
    page.Chart_MakeDynPed();
    // The whole file is compared, so the text around the mark must survive unchanged and nothing
    // may be added.
    EXPECT_EQ(ReadText(file),
              "<body>" + CQVInteractivePedigree::PageData(site.Site(), "htm") + "</body>");
    EXPECT_EQ(citations.Level(), 0);

    // Without this, the page from the first call would still be there and the check for no file
    // would fail.
    std::filesystem::remove(file);
    // A Sub with an unclosed parameter list cannot compile. It has the same index, 6, as the
    // layout set next, whose <%= 1 %> gives that layout script to run.
    build.Host.PageSetScripts[6] = "Sub Broken(\n";
    build.Layouts.SetText(6, "<%= 1 %>%%PAGE-DATA%%");
    EXPECT_ANY_THROW(page.Chart_MakeDynPed());
    EXPECT_FALSE(std::filesystem::exists(file));
    // The exception has left Chart_MakeDynPed by now, so the level has to be given back on the
    // failure path as well as at a normal end.
    EXPECT_EQ(citations.Level(), 0);
}

} // namespace
