#include "foundation/CLogHTML.h"
#include "platform/base/QVError.h"
#include "tests/support/ScratchFolder.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Every time stamp "<small>12:34:56 - </small>" becomes "<small>hh:mm:ss - </small>".
std::string MaskTimes(std::string log) {
    const std::string open = "<small>";
    for (auto at = log.find(open); at != std::string::npos; at = log.find(open, at + 1)) {
        std::string time = log.substr(at + open.size(), 8);
        bool isTime = time.size() == 8 && time[2] == ':' && time[5] == ':';
        for (std::size_t i : {0, 1, 3, 4, 6, 7})
            isTime = isTime && std::isdigit(static_cast<unsigned char>(time[i]));
        if (isTime)
            log.replace(at + open.size(), 8, "hh:mm:ss");
    }
    return log;
}

const char* GoldenLog = QV_SOURCE_DIR "/tests/foundation/golden/buildlog.htm";

} // namespace

// The log of a short build with two errors, a warning, notes and counters, compared byte for
// byte (it is Windows-1252) once the time stamps are masked.
TEST(CLogHTML, WritesTheBuildLogPage) {
    ScratchFolder dir;
    auto path = (dir.Path() / "Family.sdf-log.htm").string();
    {
        CLogHTML log;
        log.OpenLog(path);
        log.SetTitle("Family.sdf - Log");
        log.Write("<h2>Quorvel 8 v8.4.0</h2>\r\n<p>" + log.FirstErrorLink() + "</p>\r\n");
        log.LogRaw("Started at 10:00:00 on 1 Jan 2026");
        log.BlankLine();
        log.LogLine("Writing person pages");
        log.LogError("Missing file <b>C:\\Photos\\a.jpg</b> & \"more\"");
        log.LogWarning("Tag <b>Birth</b> has no date & place");
        log.LogNote("Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 in ANSI");
        log.LogCount("People", 1234567);
        log.LogCount("Places", 0);
        log.LogCount("Change", -1000);
        log.LogError("Second error");
        log.LogNote("Done");
        EXPECT_EQ(log.Errors(), 2);
        EXPECT_EQ(log.Warnings(), 1);
        log.BlankLine();
        log.LogErrorSummary();
        log.LogRaw("Finished");
        log.CloseLog();
        log.CloseLog(); // and the destructor: nothing more is written
    }
    if (std::getenv("QV_UPDATE_GOLDEN") != nullptr)
        std::ofstream(GoldenLog, std::ios::binary) << MaskTimes(ScratchFolder::Read(path));
    std::string golden = ScratchFolder::Read(GoldenLog);
    ASSERT_FALSE(golden.empty()) << GoldenLog;
    EXPECT_EQ(MaskTimes(ScratchFolder::Read(path)), golden);
}

TEST(CLogHTML, EmptyLogGetsItsHeadAndEndAndCountsCharacters) {
    ScratchFolder dir;
    auto path = (dir.Path() / "qv-search.htm").string();
    CLogHTML log;
    EXPECT_THROW(log.LogLine("no file yet"), QVError);
    log.OpenLog(path);
    log.SetTitle("Search Results \xE2\x80\x93 \xC3\xA9");
    EXPECT_TRUE(log.NeedHeader());
    EXPECT_EQ(log.FileName(), path);
    log.Write("");
    int64_t headLength = log.Count();
    log.LogErrorSummary();
    log.CloseLog();
    std::string text = ScratchFolder::Read(path);
    // One byte per character in ANSI, so the count of the head is its size in the file.
    EXPECT_EQ(text.substr(static_cast<std::size_t>(headLength)),
              "<strong id=\"e0\">Error Summary:</strong> No  errors.<br>\r\n</body></html>");
    EXPECT_EQ(log.Count(), static_cast<int64_t>(text.size()));
    EXPECT_FALSE(log.NeedHeader());
}

TEST(CLogHTML, ClosingAnUntouchedLogWritesTheHead) {
    ScratchFolder dir;
    auto path = (dir.Path() / "a-log.htm").string();
    {
        CLogHTML log;
        log.OpenLog(path);
        log.SetTitle("T");
    } // the destructor ends the page
    std::string text = ScratchFolder::Read(path);
    EXPECT_EQ(text.rfind("<!DOCTYPE html>\r\n", 0), 0u);
    EXPECT_NE(text.find("<title>T</title></head>\r\n<body>\r\n<h1>T</h1>\r\n</body></html>"),
              std::string::npos);
}

// The log stands under its own name while the build runs, replacing the last build's at once.
TEST(CLogHTML, LogIsWrittenUnderItsOwnNameFromTheStart) {
    ScratchFolder dir;
    auto path = dir.Path() / "Family.sdf-log.htm";
    dir.Write("Family.sdf-log.htm", "last build's log");
    CLogHTML log;
    log.OpenLog(path.string());
    EXPECT_EQ(ScratchFolder::Read(path), "");
    log.SetTitle("T");
    log.LogLine("Writing person pages");
    log.CloseLog();
    EXPECT_NE(ScratchFolder::Read(path).find("Writing person pages"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
}
