#include "sitebuild/CQVProgressLine.h"
#include "sitebuild/CQVTerminalBuildHost.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

TEST(ProgressLine, FormatShowsCountOfTotalAndRate) {
    struct Case {
        const char* Detail;
        int64_t Count, Total;
        double Seconds;
        const char* Line;
    } cases[] = {
        {"Person page 1200 of 10000", 1200, 10000, 4.0, "Person pages: 1200 of 10000, 300/s"},
        {"", 3, 0, 2.0, "Person pages: 3, 1.5/s"},
        {"", 5, 10, 0.0, "Person pages: 5 of 10"}, // no time passed yet: no rate
        {"Making person pages...", 0, 0, 1.0, "Person pages: Making person pages..."},
        {"Person pages", 0, 0, 1.0, "Person pages"}, // the step's own name is not repeated
        {"", 0, 0, 0.0, "Person pages"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQVProgressLine::Format("Person pages", c.Detail, c.Count, c.Total, c.Seconds),
                  c.Line)
            << c.Detail;
}

TEST(ProgressLine, ParseCountReadsOnlyATrailingCountOfTotal) {
    struct Case {
        const char* Text;
        bool Found;
        int64_t Count, Total;
    } cases[] = {
        {"Person page 12 of 400", true, 12, 400},
        {"3 of 4", true, 3, 4},
        {"Index page 3", false, 0, 0}, // a number alone may be part of a title
        {"Making custom page Chapter 2 of 3b", false, 0, 0},
        {"Making custom page Room101 of 4", false, 0, 0}, // "101" is part of a word
        {"Done. (Elapsed Time=12 seconds)", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        int64_t count = -1;
        int64_t total = -1;
        EXPECT_EQ(CQVProgressLine::ParseCount(c.Text, count, total), c.Found) << c.Text;
        if (c.Found) {
            EXPECT_EQ(count, c.Count) << c.Text;
            EXPECT_EQ(total, c.Total) << c.Text;
        }
    }
}

// On a terminal a step's status texts redraw its one line in place and the next step starts a
// new line; texts before the first step stay plain lines. Elsewhere every text is a line.
TEST(ProgressLine, TerminalHostDrawsOneLinePerStep) {
    std::ostringstream terminal;
    {
        CQVTerminalBuildHost host(terminal, true);
        host.Status_Show("Opening database...");
        host.Status_Show("Person pages");
        host.Status_Show("Person page 2 of 2");
        host.Status_Show("Source pages");
    }
    const std::string out = terminal.str();
    EXPECT_EQ(out.rfind("Opening database...\n", 0), 0u) << out;
    EXPECT_NE(out.find("\rPerson pages: 2 of 2"), std::string::npos) << out;
    EXPECT_NE(out.find("\x1b[K\n\rSource pages\x1b[K"), std::string::npos) << out;
    EXPECT_EQ(out.back(), '\n');

    std::ostringstream log;
    {
        CQVTerminalBuildHost host(log, false);
        host.Status_Show("Person pages");
        host.Status_Show("Person page 2 of 2");
    }
    EXPECT_EQ(log.str(), "Person pages\nPerson page 2 of 2\n");
}
