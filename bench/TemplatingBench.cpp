// Layout expansion speed: one layout of 20 script blocks expanded for 100,000 pages, each page
// with its own page context values, as the person pages of a large site are written. Every
// block's text is compiled once for the whole run.
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/IChoiceLists.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVSiteObject.h"
#include "templating/CScriptDatabase.h"
#include "templating/CScriptPage.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Joins 22 pieces in page order. Twenty hold one script block each; the other two are the page
// data marker, which is replaced for each page, and the closing tags.
std::string Layout() {
    std::string text = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n";
    const char* blocks[] = {"<title><%= Page.Title & \" - \" & Title %></title>\r\n",
                            "<%= Page.ScriptTags %>",
                            "<%= Page.StyleTags %>",
                            "<% WriteHead %>\r\n",
                            "</head>\r\n<body class=\"<%= Page.PageSetID %>\">\r\n",
                            "<h1><%= Site.Title %></h1>\r\n",
                            "<% If Site.SubTitle <> \"\" Then Page.LineOut Site.SubTitle %>",
                            "<% WriteMenu %>",
                            "<div id=\"content\"><%= Page.ExtraContent %>",
                            "%%PAGE-DATA%%",
                            "<%= Site.StaticContent(Page.PageSet & \".Extra Content\") %>",
                            "<% Dim i: For i = 1 To 3: Page.TextOut i: Next %>",
                            "<%= Page.Number %>",
                            "<% If Page.HasPageNumber Then Page.TextOut \"links\" %>",
                            "<%= Page.FileSpec %>",
                            "<%= Page.Description %>",
                            "</div>\r\n<%= Page.ExtraFooter %>",
                            "<%= Site.CloseBuild(\"Built. \") %>",
                            "<%= Page.GetCanonicalLink() %>",
                            "<%= UCase(Left(Page.Title, 1)) %>",
                            "<%= Page.LayoutName %>",
                            "</body>\r\n</html>\r\n"};
    for (const char* block : blocks) {
        text += block;
    }
    return text;
}

void BM_ExpandLayoutForPages(benchmark::State& state) {
    CQVSiteDocuments docs;
    CQVNoChoiceLists lists;
    docs.Properties_Load(std::filesystem::path(QV_SOURCE_DIR) / "data" / "pd.xml", lists);
    docs.Values_Create();
    // Shared by the page and the site object below, so both read the same site definition and the
    // title set here.
    auto owned = std::make_shared<CQVDFile>(docs);
    owned->SetValue("Site.Title", "The Smith Family");
    owned->PrepareBuildValues();

    // One page object serves all pages: the host keeps it as its main context, and the loop
    // refills it rather than making another.
    auto page = std::make_shared<CScriptPage>(nullptr, owned);
    CQVScriptHost host;
    host.SetSite(std::make_shared<CQVSiteObject>(owned));
    host.SetDatabase(std::make_shared<CScriptDatabase>());
    host.SetMainPageContext(page);
    // Index 4 is the page set number given to each page below. These scripts define WriteHead and
    // WriteMenu, which the layout calls, so the two numbers have to agree.
    host.PageSetScripts[4] = "Option Explicit\r\n"
                             "Sub WriteHead()\r\nPage.LineOut \"<meta charset=\"\"utf-8\"\">\"\r\n"
                             "End Sub\r\n"
                             "Sub WriteMenu()\r\nPage.LineOut \"<ul><li>Home</li></ul>\"\r\n"
                             "End Sub\r\n";
    const std::string layout = Layout();
    const auto pages = state.range(0);
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (int64_t n = 0; n < pages; ++n) {
            // The reset comes first because the object still carries the previous page; the values
            // set after it are this page's. For n = 7 they are file name "p7", title "Person 7"
            // and number 7.
            page->Reset();
            page->SetPageSetNumber(4);
            page->SetPageSet("Person Pages");
            page->SetFileName("p" + std::to_string(n));
            page->Title = "Person " + std::to_string(n);
            page->PageNumber = static_cast<int32_t>(n);
            // A fresh copy for each page, since the replacement below alters the text and the next
            // page needs the marker again.
            std::string text = layout;
            // 13 is the length of the marker. If the layout lost its marker, find would return
            // npos and replace would throw. The inserted text is the same for every page, so pages
            // differ only through the values of the page object, not in their script text.
            text.replace(text.find("%%PAGE-DATA%%"), 13, "<p>entry</p>");
            host.Script_RunPage(page, text);
            // The output is read after each run and its size added up; the sum is handed to
            // DoNotOptimize at the end so that this work counts as used.
            bytes += host.ScriptOutput().size();
        }
    }
    // Checked once after all pages, so one failed block anywhere marks the whole result as an
    // error.
    if (host.ScriptErrorCount != 0) {
        state.SkipWithError("a block failed");
    }
    // The value is the pages of one iteration; the library multiplies it by the iterations and
    // divides by the time. 100,000 pages in 50 seconds would show as 2,000 a second.
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    // Shows whether compiled blocks are reused: the figure should follow the number of different
    // texts, and one that grows with the pages means that script text varies from page to page.
    state.counters["compiled texts"] = static_cast<double>(host.Host().CompiledTexts());
    benchmark::DoNotOptimize(bytes);
}
// One iteration is enough, because it already expands 100,000 pages.
BENCHMARK(BM_ExpandLayoutForPages)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
