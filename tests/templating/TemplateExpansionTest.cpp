/*
 * Runs page texts with script blocks through CQVScriptHost and checks the expanded text together
 * with the error count and the log lines. HostFixture ties a site, a database and a page to one
 * host; the page's set number decides which entry of PageSetScripts its blocks can use. Errors
 * inside a block become part of the output and the run goes on, while a page-set module that fails
 * raises a QVError.
 */
#include "TemplatingTestSupport.h"

#include "platform/base/QVError.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVSiteObject.h"
#include "templating/CScriptDatabase.h"
#include "templating/CScriptPage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TemplatingTest;

namespace {

// site is declared before page, which is built from it. The log callback captures this, so a
// fixture has to stay where it was constructed.
struct HostFixture {
    HostFixture() {
        site->SetValue("Site.Title", "Our Family");
        site->PrepareBuildValues();
        host.SetSite(std::make_shared<CQVSiteObject>(site));
        auto database = std::make_shared<CScriptDatabase>();
        // The script sees this name without its trailing underscores: Database.Name gives smith.
        database->SetName("smith__");
        host.SetDatabase(database);
        host.SetMainPageContext(page);
        host.SetErrorLog([this](const std::string& line) { log.push_back(line); });
        // The number is the key that tests use in PageSetScripts, and the name is what error lines
        // report.
        page->SetPageSetNumber(4);
        page->SetPageSet("Person Pages");
        // Differs from the site's title on purpose, to show that a bare Title in a block means the
        // site's and not the page's.
        page->Title = "Page One";
    }
    std::string Run(const std::string& text) {
        host.Script_RunPage(page, text);
        return host.ScriptOutput();
    }

    std::shared_ptr<CQVDFile> site = NewSite();
    std::shared_ptr<CScriptPage> page = std::make_shared<CScriptPage>(nullptr, site);
    CQVScriptHost host;
    std::vector<std::string> log;
};

} // namespace

TEST(TemplateExpansion, LiteralTextAndBlocks) {
    // Where expected is "Error! " it is a marker: the output must only start with it. Other texts
    // are compared whole.
    struct Case {
        const char* text;
        const char* expected;
    };
    // A block that is never closed drops out with everything after its opening mark, but the text
    // and blocks before it still count. A closing mark without an opening one is plain text, and a
    // line end after a block is kept.
    const Case cases[] = {
        {"", ""},
        {"x", "x"},
        {"a<%=1+1%>b", "a2b"},
        {"<%=1%><%=2%>", "12"},
        {"a<% Page.TextOut \"x\" %>b", "axb"},
        {"<% Page.LineOut \"x\" %>", "x\r\n"},
        {"before<%=1", "before"},
        {"a<%=1%>b<% Page.TextOut 2", "a1b"},
        {"a%>b", "a%>b"},
        {"<%%>z", "z"},
        {"<%=1%>x", "1x"},
        {"<%=1%>\r\n", "1\r\n"},
        {"<%=\"%\" & \"<%\"%>", "%<%"},
        {"<%= \" %>\" %>", "Error! "}, // the first "%>" ends the block, even inside quotes
        {"<%=Title%>|<%=Site.Title%>|<%=Page.Title%>", "Our Family|Our Family|Page One"},
        {"<%=Database.Name%>", "smith"},
        {"<%=Exhibit.Name%>", "Error! "}, // no default exhibit was given to this host
    };
    for (const auto& c : cases) {
        HostFixture f;
        std::string out = f.Run(c.text);
        if (std::string(c.expected) == "Error! ") {
            EXPECT_EQ(out.rfind("Error! ", 0), 0u) << c.text << " gave " << out;
        } else {
            // A case with an ordinary result must also have run without a counted error.
            EXPECT_EQ(out, c.expected) << c.text;
            EXPECT_EQ(f.host.ScriptErrorCount, 0) << c.text;
        }
    }
}

TEST(TemplateExpansion, FailedBlocksLeaveErrorLinesCountsAndLogLines) {
    HostFixture f;
    // Three blocks fail in different ways: a member that does not exist, code that does not
    // compile and a division by zero. The bars between them show that expansion goes on after
    // each.
    std::string out = f.Run("1<%=2%>|<%=Page.Nope%>|<% =1+1 %>|<% Dim x: x = 1 / 0 %>|");
    EXPECT_EQ(f.host.ScriptErrorCount, 3);
    ASSERT_EQ(f.log.size(), 3u);
    EXPECT_EQ(out.rfind("12|Error! Object doesn't support this property or method", 0), 0u) << out;
    // The expression's line names the page set and the expression; no earlier value repeats.
    EXPECT_NE(out.find(" in PageSet Person Pages from Page.Nope\r\n|"), std::string::npos) << out;
    // The log gets the message without the "Error! " that starts the line in the page.
    EXPECT_EQ(f.log[0].find("Error! "), std::string::npos);
    EXPECT_NE(f.log[0].find(" in PageSet Person Pages from Page.Nope"), std::string::npos);
    // "<% =" is a code block, which does not compile.
    EXPECT_NE(out.find("|Error! Expected statement near \"=1+1\""), std::string::npos) << out;
    EXPECT_NE(out.find(" in PageSet Person Pages from  =1+1 \r\n|"), std::string::npos) << out;
    EXPECT_NE(out.find("Division by zero"), std::string::npos) << out;
    // The log line of a code block has no code.
    EXPECT_EQ(f.log[1].find(" from "), std::string::npos) << f.log[1];
    EXPECT_EQ(out.substr(out.size() - 3), "\r\n|");
}

TEST(TemplateExpansion, LongFailingCodeIsLeftOutOfTheErrorLine) {
    // The code is 19 characters, the padding and one blank, so 420 and 620 long, one on each side
    // of the limit of 512. The padding follows an apostrophe, which starts a script comment, so it
    // changes only the length.
    for (std::size_t padding : {400u, 600u}) {
        HostFixture f;
        std::string code = " Dim y: y = 1 / 0 '" + std::string(padding, 'x') + " ";
        std::string out = f.Run("<%" + code + "%>");
        EXPECT_EQ(f.host.ScriptErrorCount, 1);
        bool hasCode = out.find(" from " + code) != std::string::npos;
        EXPECT_EQ(hasCode, code.size() < 512) << code.size();
        EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
    }
}

TEST(TemplateExpansion, BlocksShareOnlyThePageSetModule) {
    HostFixture f;
    // Key 4 is the page set number from the fixture. The module's counter lives on between blocks,
    // so the two calls give 1 and 2, while local reads as empty in the last block.
    f.host.PageSetScripts[4] = "Option Explicit\r\nDim counter\r\nFunction Next1()\r\n"
                               "counter = counter + 1: Next1 = counter\r\nEnd Function\r\n";
    // A variable of one block is gone in the next.
    EXPECT_EQ(f.Run("<%=Next1()%><%=Next1()%><% Dim local: local = 5 %><%=local%>"), "12");
}

TEST(TemplateExpansion, FailingPageSetModuleRaisesAndLeavesTheOutput) {
    HostFixture f;
    // Gives the host an earlier output, to see that the failing run below does not replace it.
    EXPECT_EQ(f.Run("kept"), "kept");
    f.host.PageSetScripts[4] = "Option Explicit\r\nSub Broken(\r\n";
    try {
        f.Run("<%=1%>");
        FAIL() << "no error raised";
    } catch (const QVError& e) {
        // The raised error carries the same number as the script engine's own error.
        EXPECT_EQ(e.Number(), f.host.Host().Error().Number);
        EXPECT_NE(e.Number(), 0);
        EXPECT_NE(e.Description().find(" in scripts for Person Pages."), std::string::npos)
            << e.Description();
    }
    EXPECT_EQ(f.host.ScriptErrorCount, 1);
    ASSERT_EQ(f.log.size(), 1u);
    EXPECT_EQ(f.host.ScriptOutput(), "kept");
}

TEST(TemplateExpansion, RepeatedPassesExpandWrittenBlocksAndStop) {
    HostFixture f;
    // The first pass only writes a new block as text; the second expands it to 3. The marks are
    // joined from pieces because a whole closing mark inside the quotes would end the outer block.
    EXPECT_EQ(f.host.Script_RunPageFully(f.page, "<%= \"<\" & \"%=1+2%\" & \">\" %>"), "3");
    EXPECT_EQ(f.host.ScriptErrorCount, 0);
    // A block that writes itself again never ends on its own.
    std::string self = "<% Page.TextOut Site.Param(\"t\") %>";
    f.site->LoadUserItems();
    // The parameter holds the very text of the block that writes it, so each pass gives back what
    // it started with.
    f.site->SetParam("t", self);
    std::string out = f.host.Script_RunPageFully(f.page, self);
    // After 16 expansions the run stops, keeps the last text as its output and logs one line.
    EXPECT_EQ(out, self);
    ASSERT_EQ(f.log.size(), 1u);
    EXPECT_NE(f.log[0].find("16 expansions"), std::string::npos) << f.log[0];
}
