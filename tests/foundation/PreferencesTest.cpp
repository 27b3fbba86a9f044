/*
 * Checks the wording of error reports and the way messages are answered when nobody is there to
 * answer. CUnattendedMessageSink picks the default button, writes the message to a stream and
 * records the answer, so the tests can look at both the text shown and the choice made. Sinks are
 * created per test, which keeps the answer counts exact.
 */
#include "foundation/Preferences.h"
#include "foundation/CUnattendedMessageSink.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(Preferences, ErrorReportText) {
    const QVError opened(-1, "Table limit exceeded", "[Outer.Load] [CTMGDB.OpenTable]");
    const QVError bare(5, "Access denied");
    struct Case {
        // A reference, so the two errors above must outlive the list of cases.
        const QVError& error;
        bool withVersion;
        std::string text;
        int16_t stage;
        std::string expected;
    };
    // The first line is built in the order number, source, added text, stage. Empty parts are left
    // out along with their blanks, and stage 0 counts as none while -1 is shown.
    const std::vector<Case> cases = {
        {bare, false, "", 0, "Error 5\r\nAccess denied"},
        {bare, true, "", 0, "Quorvel 8 Version 8.4 Build 00\r\n\r\nError 5\r\nAccess denied"},
        {opened, false, "opening", 0,
         "Error -1 from [Outer.Load] [CTMGDB.OpenTable] opening\r\nTable limit exceeded"},
        {opened, true, "", -1,
         "Quorvel 8 Version 8.4 Build 00\r\n\r\nError -1 from [Outer.Load] [CTMGDB.OpenTable] "
         "[LOC=-1]\r\nTable limit exceeded"},
        {bare, false, "x", 3, "Error 5 x [LOC=3]\r\nAccess denied"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Preferences::ErrorReportText(c.error, c.withVersion, c.text, c.stage),
                  c.expected);
}

TEST(Preferences, ReportErrorShowsAndReturnsTheReport) {
    std::ostringstream out;
    CUnattendedMessageSink sink(out);
    const std::string report =
        Preferences::ReportError(sink, QVError(7, "Out of memory", "[A.B]"), "", 2);
    EXPECT_EQ(report, "Quorvel 8 Version 8.4 Build 00\r\n\r\nError 7 from [A.B] [LOC=2]\r\n"
                      "Out of memory");
    ASSERT_EQ(sink.Answers().size(), 1u);
    EXPECT_EQ(sink.Answers()[0].title, "Quorvel Error");
    EXPECT_EQ(sink.Answers()[0].text, report);
    EXPECT_NE(out.str().find("Out of memory"), std::string::npos);

    // With false the title is Message and not Quorvel Error.
    Preferences::ShowErrorText(sink, "Just so you know", false);
    EXPECT_EQ(sink.Answers().back().title, "Message");
}

TEST(Preferences, UnattendedAnswersAreTheDefaultButtons) {
    std::ostringstream out;
    CUnattendedMessageSink sink(out);

    // A single & marks the shortcut letter and is dropped from the recorded caption; a double one
    // stands for a real &, as in Save & Quit below.
    EXPECT_EQ(Preferences::AskMessage(sink, "Overwrite?", {"&OK", "&Cancel"}, 1), 1);
    EXPECT_EQ(sink.Answers().back().caption, "Cancel");
    EXPECT_EQ(sink.Answers().back().title, "Quorvel");
    EXPECT_NE(out.str().find("Overwrite?\n[answered Cancel]"), std::string::npos) << out.str();

    EXPECT_EQ(Preferences::AskMessage(sink, "Go on?", {"&Yes", "&No", "Save && Quit"}, 2), 2);
    EXPECT_EQ(sink.Answers().back().caption, "Save & Quit");
    // A default of -1 falls back to the first button, and a message without captions also answers
    // 0.
    EXPECT_EQ(Preferences::AskMessage(sink, "Which?", {"A", "B"}, -1), 0);
    EXPECT_EQ(Preferences::AskMessage(sink, "No captions", {}, 3), 0);

    Preferences::ShowMessage(sink, "Site built.");
    EXPECT_EQ(sink.Answers().back().caption, "OK");
    EXPECT_EQ(sink.Answers().back().index, 0);

    EXPECT_EQ(sink.AskPassword("Publish", "Password for the server:"), "");
    // Four questions, one plain message and the password request: the request is recorded too,
    // although its answer is empty.
    EXPECT_EQ(sink.Answers().size(), 6u);
}

TEST(Preferences, MoreThanFourButtonsFailsBeforeShowing) {
    std::ostringstream out;
    CUnattendedMessageSink sink(out);
    try {
        Preferences::AskMessage(sink, "Pick", {"1", "2", "3", "4", "5"}, 0);
        FAIL() << "five captions must fail";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), 340);
    }
    // The number of captions must be checked before the sink is called, or a message would already
    // have been shown.
    EXPECT_TRUE(sink.Answers().empty());
    EXPECT_TRUE(out.str().empty());
}
