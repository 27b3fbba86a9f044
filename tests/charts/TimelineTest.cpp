// The timeline chart's layout and HTML over hand-made entries, and the rows it takes from
// timeline files (xBase tables made here).
#include "charts/CTimeline.h"
#include "foundation/Escape.h"
#include "platform/xbase/DbfWriter.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestText.h"
#include "tmg/CTMGDate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Month or day 0 means that part of the date is unknown. The qualifier goes first to
// TMGValuePartial but last here, so that plain dates can leave it out; with the default "3" a bar
// gets no marker, while "4" and "0" below ask for the "after" and "before" markers.
std::string Value(int year, int month = 0, int day = 0, const char* qualifier = "3") {
    return CTMGDate::TMGValuePartial(qualifier, year, month, day, 0, 0, 0, 0, 0);
}

// Takes the text from the first match of start up to, but without, the next CRLF, or to the end if
// none follows. A start that isn't found gives an empty string, so a missing element shows up as a
// failed comparison and not as an exception from substr.
std::string Line(const std::string& html, const std::string& start) {
    const auto at = html.find(start);
    return at == std::string::npos ? "" : html.substr(at, html.find("\r\n", at) - at);
}

// Lowering takes 1849 to 1840 and raising takes 1921 to 1930, while a value already on a ten stays
// put in both directions. Lowering -1 gives 0 and not -10, so a start year can't become negative
// this way.
TEST(Timeline, AlignToStepLowersAndRaisesToTens) {
    struct Case {
        int value;
        bool raise;
        int expected;
    } cases[] = {{1849, false, 1840}, {1840, false, 1840}, {1921, true, 1930},
                 {1930, true, 1930},  {-1, false, 0},      {5, true, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(CTimeline::AlignToStep(c.value, 10, c.raise), c.expected) << c.value;
}

// One person 1850-1920: the range 1840-1930 with 19 grid lines 543 pixels wide, one bar from
// x 60 (January) or 59 (month unknown), drawn at M + x1, and the scale after it.
TEST(Timeline, LifespanBarSetsTheRangeAndTheScale) {
    // An unknown month moves the bar one pixel to the left but leaves its width at 420, which is
    // 70 years at 6 pixels a year.
    for (const auto& [month, x1] : {std::pair{1, 60}, std::pair{0, 59}}) {
        CTimeline timeline;
        // The first argument of an entry is the index of its legend row, counted from 0, and the
        // bar takes that row's colour. That is why #abcdef is expected in the HTML below.
        timeline.AddLegendRow("People", "#abcdef");
        timeline.AddTMGDateEntry(0, 1, Value(1850, month), Value(1920, month), "Karl", "", "",
                                 false, false);
        // Both 1850 and 1920 already lie on a ten, yet the range reaches a full decade further on
        // each side, so a bar never begins or ends right at the chart's edge here.
        EXPECT_EQ(timeline.StartYear(), 1840);
        EXPECT_EQ(timeline.EndYear(), 1930);
        const CTimeline::Layout layout = timeline.Measure();
        EXPECT_EQ(layout.Margin, 28);
        // One line every five years: 90 / 5 = 18 steps, plus the closing line, makes 19. Each step
        // is 30 pixels, so the width is 18 × 30 + 3 = 543.
        EXPECT_EQ(layout.GridLines, 19);
        EXPECT_EQ(layout.GridWidth, 543);
        // XRange counts from the left edge of the grid; the margin of 28 is added only in the
        // HTML, so x1 60 is drawn at 88.
        EXPECT_EQ(timeline.XRange(timeline.EntryAt(0)).first, x1);
        const std::string html = timeline.GetHtml();
        EXPECT_EQ(Occurrences(html, "<div class=\"tlg\""), 19);
        EXPECT_EQ(Line(html, "<div class=\"tlap\" style=\"left:" + std::to_string(28 + x1)),
                  "<div class=\"tlap\" style=\"left:" + std::to_string(28 + x1) +
                      "px;top:12px;height:11px;width:420px;background-color:#abcdef;\"></div>");
        // The id of the anchor is "a" followed by the entry's second argument, here 1.
        EXPECT_NE(html.find("<div class=\"tlpt\" id=\"a1\" style=\"left:"), std::string::npos);
        EXPECT_LT(html.find("id=\"a1\""), html.find("<!-- scale -->"));
        // Year labels every ten years, half-decade ticks at 58, 118, ...
        EXPECT_NE(html.find(">1840</div>"), std::string::npos);
        EXPECT_NE(html.find(">1930</div>"), std::string::npos);
        // The first half-decade, 1845, is one step of 30 pixels after the margin: 28 + 30 = 58.
        // The next one, 1855, follows two steps later at 118.
        EXPECT_NE(html.find("class=\"tlts\" style=\"top:4px;height:23px;left:58px;\""),
                  std::string::npos);
    }
}

// Without a death date the entry is a point at the birth with the "at" marker; a label of a
// point in the right half of the chart stands left of it. An empty birth counts as year 0.
TEST(Timeline, PointEntriesAndWhereTheirLabelsGo) {
    CTimeline timeline;
    timeline.AddLegendRow("People", "red");
    timeline.AddTMGDateEntry(0, 1, Value(1850, 1, 1), std::string(CTMGDate::EmptyValue), "Early",
                             "", "", false, false);
    // Equal start and end dates make a point just as a missing end date does, so all three entries
    // carry the "at" marker counted below.
    timeline.AddTMGDateEntry(0, 2, Value(1900, 6), Value(1900, 6), "Late", "", "", false, false);
    timeline.AddTMGDateEntry(0, 3, Value(1950, 1), Value(1950, 1), "Last", "", "", false, false);
    // The range 1840-1960 has 24 steps, hence the grid width 24 × 30 + 3 = 723 and a middle at
    // 361. June 1900 falls at 60 × 6 + 2 = 362, one pixel beyond it, which makes "Late" a test of
    // the boundary.
    EXPECT_EQ(timeline.EndYear(), 1960);
    const std::string html = timeline.GetHtml();
    // A label to the right starts 12 pixels after its point, 28 + 60 + 12 = 100. One to the left
    // is a box that ends 3 pixels before x1, so its width is 362 - 3 = 359 or 660 - 3 = 657.
    EXPECT_EQ(Occurrences(html, "src=\"sys-tl-at.gif\">"), 3);
    // x1 60 lies left of the middle (GW 723): label to the right of the point.
    EXPECT_NE(html.find("<div class=\"tlpt\" id=\"a1\" style=\"left:100px;top:12px;\">Early</div>"),
              std::string::npos);
    // x1 362 and 660 lie right of it: right-aligned labels before the points, still with
    // their anchors.
    EXPECT_NE(html.find("width:359px;text-align:right;\">\r\n<span class=\"tlpt\" id=\"a2\""),
              std::string::npos);
    EXPECT_NE(html.find("width:657px;text-align:right;\">\r\n<span class=\"tlpt\" id=\"a3\""),
              std::string::npos);

    CTimeline unknown;
    unknown.AddLegendRow("People", "red");
    unknown.AddTMGDateEntry(0, 1, std::string(CTMGDate::EmptyValue), Value(1900), "", "", "", false,
                            false);
    // With the birth taken as year 0 the start can't be lowered any further, so it stays 0.
    EXPECT_EQ(unknown.StartYear(), 0);
}

TEST(Timeline, QualifiedDatesGetMarkersBesideTheBar) {
    CTimeline timeline;
    timeline.AddLegendRow("Events", "red");
    // January 1850 and January 1870 are 10 and 30 years after 1840, at 6 pixels a year x1 60 and
    // x2 180. With the margin the markers stand at 28 + 60 - 8 = 80 and 28 + 180 + 1 = 209.
    timeline.AddTMGDateEntry(0, -1, Value(1850, 1, 1, "4"), Value(1870, 1, 1, "0"), "War", "", "",
                             true, false);
    const std::string html = timeline.GetHtml();
    // x1 60, x2 180: the "after" marker 8 pixels left of the bar, "before" 1 right of it.
    EXPECT_NE(html.find("left:80px;top:12px;height:11px;width:7px;\" alt=\"\" "
                        "src=\"sys-tl-aft.gif\">"),
              std::string::npos);
    EXPECT_NE(html.find("left:209px;top:12px;height:11px;width:7px;\" alt=\"\" "
                        "src=\"sys-tl-bef.gif\">"),
              std::string::npos);
    // An entry with the id -1 gets no anchor, since there is no person to link to.
    EXPECT_EQ(html.find(" id=\"a"), std::string::npos);
    // The label begins at the bar's left edge, 28 + 60 = 88, and directly under it: the bar's top
    // 12 plus its height 11 is 23.
    EXPECT_NE(html.find("<div class=\"tlvt\" style=\"left:88px;top:23px;\">War</div>"),
              std::string::npos);
}

// The scale lies between the first half of the entries (rounded up) and the rest; entries
// are sorted by start date, then legend row.
TEST(Timeline, ScaleFollowsTheFirstHalfOfTheSortedEntries) {
    for (const auto& [count, before] : {std::pair{3, 2}, std::pair{4, 2}, std::pair{1, 1}}) {
        CTimeline timeline;
        timeline.AddLegendRow("Events", "red");
        // Entries are added latest first, so the expected order can only come from sorting and not
        // from the order of the calls.
        for (int i = count; i >= 1; --i)
            timeline.AddTMGDateEntry(0, -1, Value(1800 + 10 * i), Value(1805 + 10 * i),
                                     "E" + std::to_string(i), "", "", true, false);
        const std::string html = timeline.GetHtml();
        const auto scale = html.find("<!-- scale -->");
        for (int i = 1; i <= count; ++i) {
            const auto label = html.find(">E" + std::to_string(i) + "</div>");
            // This check must come before the comparison: npos is larger than any position, so a
            // missing label of the second half would otherwise count as standing after the scale.
            ASSERT_NE(label, std::string::npos);
            EXPECT_EQ(label < scale, i <= before) << count << " entries, E" << i;
        }
    }
}

TEST(Timeline, PaddingWidensTheChart) {
    CTimeline timeline;
    timeline.AddLegendRow("People", "red");
    timeline.AddTMGDateEntry(0, 1, Value(1850, 1), Value(1920, 1), "Karl", "", "", false, false);
    // Five years are raised to a whole ten, which adds two steps: 19 + 2 = 21 lines and 543 + 2 ×
    // 30 = 603 pixels. The years are added at the end, so existing x positions stay as they were.
    timeline.SetPadYears(5);
    timeline.PadPixels = 100;
    EXPECT_EQ(timeline.PadYears(), 10);
    EXPECT_EQ(timeline.Measure().GridLines, 21);
    EXPECT_EQ(timeline.Measure().GridWidth, 603);
    // 100 + 2 × 28 + 603
    EXPECT_NE(timeline.GetHtml().find("<div class=\"tlcf\" style=\"left:0px;top:0px;height:"),
              std::string::npos);
    EXPECT_NE(timeline.GetHtml().find(";width:759px;\">"), std::string::npos);
    // The left/right threshold of point labels moves by 50: x1 360 is now left of 351.
    timeline.AddTMGDateEntry(0, 2, Value(1900, 1), Value(1900, 1), "Point", "", "", false, false);
    // The threshold is half of grid width plus padding, (603 + 100) / 2 = 351. The point at 360 is
    // beyond it and keeps its label on the left.
    EXPECT_NE(timeline.GetHtml().find("text-align:right;"), std::string::npos);
    // Now the threshold is (603 + 400) / 2 = 501, so the same point counts as lying in the left
    // half and its label moves to the right.
    timeline.PadPixels = 400;
    EXPECT_EQ(timeline.GetHtml().find("text-align:right;"), std::string::npos);
}

TEST(Timeline, TruncatedLabelsKeepTheirWholeTextInTheTip) {
    CTimeline timeline;
    timeline.AddLegendRow("Events", "red");
    timeline.AddTMGDateEntry(0, -1, Value(1850), Value(1870), "abcdefghijklmnopqrstuvwxyz1234", "",
                             "", true, false);
    timeline.AddTMGDateEntry(0, -1, Value(1850), Value(1870), "Short", "", "", true, false);
    // The limit counts the characters kept, not the dots: ten letters and then "...". "Short" fits
    // within it and therefore gets no tip, which leaves a single onmouseover in the HTML.
    timeline.TruncateAt = 10;
    const std::string html = timeline.GetHtml();
    // The bar begins in 1850 with no month, so x1 is 59 and the label stands at 28 + 59 = 87.
    EXPECT_NE(html.find(" onmouseover=\"tip(this, event, 'abcdefghijklmnopqrstuvwxyz1234');\" "
                        "style=\"left:87px;top:"),
              std::string::npos);
    EXPECT_NE(html.find(">abcdefghij...</div>"), std::string::npos);
    EXPECT_NE(html.find(">Short</div>"), std::string::npos);
    EXPECT_EQ(Occurrences(html, "onmouseover"), 1);
}

// Tips and captions are HTML text inside a single-quoted script string inside a
// double-quoted attribute: quotes, backslashes, line breaks and "<" cannot end either.
TEST(Timeline, TipsAreEscapedForTheScriptInTheAttribute) {
    // The browser first decodes the attribute and then runs the script, so "&" is written as
    // "&amp;amp;" for the script to get the original "&amp;" back. Double quotes become escaped
    // single quotes, as a raw one would end the attribute.
    EXPECT_EQ(
        Escape::ScriptArgumentInAttribute("He said \"hi\" and 'bye' \\ <b>A&amp;B</b>\r\nnext"),
        "He said \\'hi\\' and \\'bye\\' \\\\ \\x3Cb>A&amp;amp;B\\x3C/b>\\r\\nnext");
    CTimeline timeline;
    timeline.AddLegendRow("Events", "red");
    // The text after the label is the caption and the last text is the tip, while tipcap takes the
    // tip first and the caption second.
    timeline.AddTMGDateEntry(0, -1, Value(1850), Value(1870), "Battle", "It's \"big\"",
                             "A \\ long<br>description", true, false);
    const std::string html = timeline.GetHtml();
    EXPECT_NE(html.find("<div class=\"tlvt\" onmouseover=\"tipcap(this, event, 'A \\\\ "
                        "long\\x3Cbr>description','It\\'s \\'big\\'');\" style=\"left:"),
              std::string::npos);
}

TEST(Timeline, LegendRowsWhereTheItemAsks) {
    CTimeline timeline;
    // Stands in for a theme lookup: "theme:a" is turned into a colour and other text passes
    // through unchanged, so the test covers both kinds of legend colour.
    timeline.GetColor = [](const std::string& text) { return text == "theme:a" ? "#111" : text; };
    timeline.AddLegendRow("People", "theme:a");
    timeline.AddLegendRow("Wars", "#222");
    timeline.AddTMGDateEntry(1, -1, Value(1850), Value(1870), "War", "", "", true, false);
    const std::string legend = timeline.GetLegend();
    EXPECT_NE(legend.find("position:relative;height:42px;width:"), std::string::npos);
    EXPECT_NE(legend.find("left:5px;top:3px;height:11px;width:20px;background-color:#111;"),
              std::string::npos);
    EXPECT_NE(legend.find("<div class=\"tlpt\" style=\"left:30px;top:20px;\">Wars</div>"),
              std::string::npos);
    EXPECT_NE(timeline.GetHtml().find("background-color:#222;"), std::string::npos);
}

// ---- timeline files

std::vector<uint8_t> DBaseThreeTable(const std::vector<std::string>& records) {
    // YEAR N4, MONTH N2, DAY N2, EVENT M10 (memo block number as ten digits).
    const char* names[] = {"YEAR", "MONTH", "DAY", "EVENT"};
    const char types[] = {'N', 'N', 'N', 'M'};
    const uint8_t widths[] = {4, 2, 2, 10};
    // The header is 32 bytes, then 32 for each of the four fields, then the end mark: 161. A
    // record is one byte for the deletion flag plus the field widths: 19. Each record passed in
    // must have exactly this length, with a leading space for a row that isn't deleted.
    const uint32_t header = 32 + 4 * 32 + 1, length = 1 + 4 + 2 + 2 + 10;
    std::vector<uint8_t> dbf(header, 0);
    dbf[0] = 0x83;
    // Only the lowest byte of the four-byte record count is filled, which is enough for up to 255
    // records.
    dbf[4] = static_cast<uint8_t>(records.size());
    dbf[8] = header & 0xFF, dbf[9] = header >> 8;
    dbf[10] = length;
    for (int i = 0; i < 4; ++i) {
        // The name is copied without its terminating zero; the rest of the descriptor is already
        // zero, which pads it as the format wants.
        std::memcpy(&dbf[32 + 32 * i], names[i], std::strlen(names[i]));
        dbf[32 + 32 * i + 11] = static_cast<uint8_t>(types[i]);
        dbf[32 + 32 * i + 16] = widths[i];
    }
    dbf[header - 1] = 0x0D;
    for (const std::string& record : records)
        dbf.insert(dbf.end(), record.begin(), record.end());
    dbf.push_back(0x1A);
    return dbf;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // when the caller goes on to load it. Binary mode keeps bytes such as 0x0A from being
    // translated on Windows.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

class TimelineFile : public ::testing::Test {
protected:
    void SetUp() override {
        timeline.AddLegendRow("History", "red");
        // The range is fixed before loading because rows are measured against it; a file doesn't
        // widen it the way entries added by hand do.
        timeline.SetStartYear(1840);
        timeline.SetEndYear(1930);
        timeline.LogError = [this](const std::string& text) { errors.push_back(text); };
    }
    ScratchFolder folder;
    CTimeline timeline;
    std::vector<std::string> errors;
};

// Span rows within the range become bars; a row without To_Year, a row outside the range and
// a deleted row add nothing. "||" parts are label, tip and caption. The range stays.
TEST_F(TimelineFile, SpanLayout) {
    DbfWriter writer(DbfWriter::Format::FoxPro2, {{"YEAR", 'N', 4, 0},
                                                  {"MONTH", 'N', 2, 0},
                                                  {"DAY", 'N', 2, 0},
                                                  {"TO_YEAR", 'N', 4, 0},
                                                  {"TO_MONTH", 'N', 2, 0},
                                                  {"TO_DAY", 'N', 2, 0},
                                                  {"EVENT", 'M', 0, 0}});
    // Unknown parts of a start fall on the earliest day and those of an end on the latest: this
    // row runs from 1 May 1840 to 31 December 1845. Blanks and line ends around the "||" parts are
    // trimmed.
    writer.AddRow(
        {false,
         {"1840", "5", "0", "1845", "0", "0", " Battle || A long description || Caption \r\r"}});
    writer.AddRow({false, {"1870", "0", "0", "0", "0", "0", "No end"}});
    // Overlapping the range isn't enough: this row reaches 1850 but begins before 1840, so it is
    // left out.
    writer.AddRow({false, {"1800", "0", "0", "1850", "0", "0", "Too early"}});
    writer.AddRow({true, {"1880", "0", "0", "1881", "0", "0", "Deleted"}});
    writer.AddRow({false, {"1830", "0", "0", "1835", "0", "0", "Early, after a wide row"}});
    writer.AddRow({false, {"1900", "2", "0", "1900", "0", "0", "Single"}});
    const std::string path = (folder.Path() / "History.dbf").string();
    writer.Write(path);
    folder.Write("History.cdx", "index");

    timeline.LoadTimelineFile(path, 0);
    ASSERT_EQ(timeline.EntryCount(), 2);
    const CTimeline::Entry& battle = timeline.EntryAt(0);
    EXPECT_EQ(battle.Label, "Battle");
    EXPECT_EQ(battle.Tip, "A long description");
    EXPECT_EQ(battle.Caption, "Caption");
    EXPECT_TRUE(battle.Event);
    EXPECT_EQ(std::tuple(battle.StartMonth, battle.StartDay, battle.EndMonth, battle.EndDay),
              std::tuple(5, 1, 12, 31));
    const CTimeline::Entry& single = timeline.EntryAt(1);
    // Without "||" parts the tip is made from the start year and the event text; a tip given in
    // the file, as for "Battle", is used without the year.
    EXPECT_EQ(single.Tip, "1900<br>Single");
    EXPECT_EQ(std::tuple(single.StartMonth, single.StartDay, single.EndMonth, single.EndDay),
              std::tuple(2, 1, 12, 31));
    EXPECT_EQ(std::tuple(timeline.StartYear(), timeline.EndYear()), std::tuple(1840, 1930));
    // Only read: nothing beside the table is removed.
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "History.cdx"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(TimelineFile, DateLayout) {
    DbfWriter writer(
        DbfWriter::Format::VisualFoxPro,
        {{"Year", 'N', 4, 0}, {"Month", 'N', 2, 0}, {"Day", 'N', 2, 0}, {"Event", 'M', 0, 0}});
    // Without To_Year columns each row ends in its own year. CRLF and a lone LF both count as one
    // break, and the break at the very end is dropped.
    writer.AddRow({false, {"1875", "0", "0", "Line one\r\nLine two\nThree\r\n"}});
    writer.AddRow({false, {"1880", "7", "4", ""}});
    const std::string path = (folder.Path() / "dates.dbf").string();
    writer.Write(path);
    // Ends the break tags made from the memo's own line breaks, giving "<br/>"; the one after the
    // year stays "<br>".
    timeline.TagClose = "/>";
    timeline.LoadTimelineFile(path, 0);
    ASSERT_EQ(timeline.EntryCount(), 2);
    EXPECT_EQ(timeline.EntryAt(0).Label, "Line one; Line two; Three");
    EXPECT_EQ(timeline.EntryAt(0).Tip, "1875<br>Line one<br/>Line two<br/>Three");
    EXPECT_EQ(timeline.EntryAt(0).EndMonth, 12);
    // An empty event still makes an entry, with the year alone as its tip.
    EXPECT_EQ(timeline.EntryAt(1).Tip, "1880");
    EXPECT_EQ(std::tuple(timeline.EntryAt(1).EndMonth, timeline.EntryAt(1).EndDay),
              std::tuple(7, 4));
}

// An older-format table with a ".dbt" memo file is read as it is; one whose memo cannot be
// read is logged and adds nothing. A file that does not exist adds nothing quietly.
TEST_F(TimelineFile, OlderFormatWithDbtMemo) {
    // Block 0 of a ".dbt" file is its 512-byte header, so the text appended here begins block 1,
    // the number in the record's last ten characters. Two 0x1A bytes end the memo.
    std::vector<uint8_t> dbt(512, 0);
    const std::string memo = "Old war";
    dbt.insert(dbt.end(), memo.begin(), memo.end());
    dbt.push_back(0x1A), dbt.push_back(0x1A);
    WriteBytes(folder.Path() / "old.dbf", DBaseThreeTable({" 1860 3 1         1"}));
    WriteBytes(folder.Path() / "old.dbt", dbt);
    timeline.LoadTimelineFile((folder.Path() / "old.dbf").string(), 0);
    ASSERT_EQ(timeline.EntryCount(), 1);
    EXPECT_EQ(timeline.EntryAt(0).Label, "Old war");
    EXPECT_EQ(timeline.EntryAt(0).Tip, "1860<br>Old war");
    EXPECT_TRUE(errors.empty());

    // Block 99 would begin at byte 99 × 512 = 50688, far past the end of this small memo file, so
    // reading the memo fails.
    WriteBytes(folder.Path() / "bad.dbf", DBaseThreeTable({" 1860 3 1        99"}));
    WriteBytes(folder.Path() / "bad.dbt", dbt);
    timeline.LoadTimelineFile((folder.Path() / "bad.dbf").string(), 0);
    // The entry from old.dbf is still there: a failed load leaves earlier entries alone.
    EXPECT_EQ(timeline.EntryCount(), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], "bad.dbf")) << errors[0];

    timeline.LoadTimelineFile((folder.Path() / "missing.dbf").string(), 0);
    EXPECT_EQ(timeline.EntryCount(), 1);
    EXPECT_EQ(errors.size(), 1u);
}

} // namespace
