#include "sitebuild/CQVProgressLine.h"
#include "sitebuild/CQVTerminalBuildHost.h"

#include <gtest/gtest.h>

#include <chrono>

#include <sstream>
#include <string>

TEST(ProgressLine, FormatShowsShareRateElapsedAndTimeLeft) {
    struct Case {
        const char* Detail;
        int64_t Count, Total;
        double Seconds;
        const char* Line;
    } cases[] = {
        {"Person page 1200 of 10000", 1200, 10000, 4.0,
         "Person pages: 1200 of 10000 (12%), 300/s, 4 s elapsed, 29 s left"},
        {"", 3, 0, 2.0, "Person pages: 3, 1.5/s, 2 s elapsed"}, // no total: no share, no end
        {"", 5, 10, 0.0, "Person pages: 5 of 10 (50%)"},        // no time passed yet
        {"", 10, 10, 75.5, "Person pages: 10 of 10 (100%), 0.1/s, 1:15 elapsed"},
        {"", 1, 4, 1300.0, "Person pages: 1 of 4 (25%), 0.0/s, 21:40 elapsed, 1:05:00 left"},
        // A step without a count says what it is doing, and for how long.
        {"Sorting index data...", 0, 0, 7.0, "Person pages: Sorting index data..., 7 s elapsed"},
        {"Making person pages...", 0, 0, 0.5, "Person pages: Making person pages..."},
        {"Person pages", 0, 0, 2.0, "Person pages: 2 s elapsed"}, // its own name is not repeated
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

// A clock the test moves by hand.
struct TestClock {
    std::chrono::steady_clock::time_point now{};
    void Advance(double seconds) {
        now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(seconds));
    }
    CQVTerminalBuildHost::Clock Function() {
        return [this] { return now; };
    }
};

// On a terminal a step's status texts redraw its one line in place and the next step starts a
// new line; texts before the first step stay plain lines.
TEST(ProgressLine, TerminalHostDrawsOneLinePerStep) {
    std::ostringstream terminal;
    TestClock clock;
    {
        CQVTerminalBuildHost host(terminal, true);
        host.SetClock(clock.Function());
        host.Status_Show("Opening database...");
        host.Status_Show("Person pages");
        clock.Advance(2);
        host.Status_Show("Person page 2 of 2");
        host.Step_End("Person pages");
        host.Status_Show("Source pages");
    }
    const std::string out = terminal.str();
    EXPECT_EQ(out.rfind("Opening database...\n", 0), 0u) << out;
    EXPECT_NE(out.find("\rPerson pages: 2 of 2 (100%), 1.0/s, 2 s elapsed\x1b[K\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\rSource pages\x1b[K"), std::string::npos) << out;
    EXPECT_EQ(out.back(), '\n');
}

// Off a terminal (a CI log) a build of thousands of pages prints each step once and its
// progress every few seconds, not a line per page; the texts between steps stay lines.
TEST(ProgressLine, LogHostPrintsStepsAndProgressEveryFewSeconds) {
    std::ostringstream log;
    TestClock clock;
    {
        CQVTerminalBuildHost host(log, false);
        host.SetClock(clock.Function());
        host.Status_Show("Opening database...");
        host.Status_Show("Person pages");
        for (int page = 1; page <= 100; ++page) {
            clock.Advance(0.1);
            host.Status_Show("Person page " + std::to_string(page) + " of 100");
        }
        host.Step_End("Person pages");
        host.Status_Show("Source pages");
        host.Status_Show("Source page 1 of 1");
        host.Step_End("Source pages");
        host.Status_Show("Done. (Elapsed Time=10 seconds)");
    }
    EXPECT_EQ(log.str(), "Opening database...\n"
                         "Person pages\n"
                         "Person pages: 50 of 100 (50%), 10.0/s, 5 s elapsed, 5 s left\n"
                         "Person pages: 100 of 100 (100%), 10.0/s, 10 s elapsed\n"
                         "Source pages\n"
                         "Done. (Elapsed Time=10 seconds)\n");
}
