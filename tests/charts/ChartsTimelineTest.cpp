// Timeline charts in whole site builds: a person's lifespan and his events against the scale
// of years, the tooltip scripts the page loads, and charts that have nothing to draw.
#include "tests/charts/ChartsSiteFixture.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ChartsSiteFixture;

std::string Entry(const std::string& type, const std::string& title, const std::string& text,
                  const std::string& color = "#c0d8f0") {
    return "<entry><entry-type>" + type + "</entry-type><color>" + color + "</color><title>" +
           title + "</title><text>" + text + "</text></entry>";
}

// The chart's own start and end years, each on a chart of its own (range1, range2, ...): one
// that would hide dated events is ignored with a log error, one that widens the range is taken.
struct YearRange {
    std::string Years;
    const char* FirstGridYear;
    const char* LastLabel;
    const char* Message;
};
const YearRange YearRanges[] = {
    {"<start-year>1845</start-year><end-year>1925</end-year>", "1840", ">1930</div>",
     "Chart Start Year 1845 was ignored because it is greater than the earliest dated event"},
    {"<start-year>1830</start-year><end-year>1950</end-year>", "1830", ">1950</div>", ""},
    {"<end-year>1925</end-year>", "1840", ">1930</div>",
     "Chart End Year 1925 was ignored because it is less than the latest dated event"},
};

// The family project with the timeline charts of the tests below, built once.
class TimelineChartsSite : public SharedChartsSite<TimelineChartsSite, false> {
public:
    static std::string Items() {
        // TimelineOfAPerson
        std::string items = ChartItem("life", "Timeline", "timeline", "",
                                      Entry("Subject IDs", "Lifespan", "1") +
                                          Entry("Timeline Person", "Events", "1", "#f0d0c0"),
                                      "Timeline");
        // TimelineWithoutEvents
        items += ChartItem("empty", "Timeline", "empty", "",
                           Entry("Subject IDs", "Nobody", "999") +
                               Entry("Timeline Person", "Nobody", "998") +
                               Entry("Timeline File", "No file", "missing.dbf"),
                           "Empty");
        // TimelineYearRangeOfTheItem
        for (std::size_t n = 0; n < std::size(YearRanges); ++n) {
            const std::string name = "range" + std::to_string(n + 1);
            items +=
                ChartItem(name, "Timeline", name, "",
                          YearRanges[n].Years + Entry("Subject IDs", "Lifespan", "1"), "Timeline");
        }
        return items;
    }
};

// A man born 1850 who died 1920: the range 1840-1930 with 19 grid lines, his lifespan bar
// with his box anchor and his events, each labelled with its sentence. The page loads the
// tooltip scripts, which the chart pass copies into the site with the marker images.
TEST_F(TimelineChartsSite, TimelineOfAPerson) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string page = Page("timeline.htm");
    ExpectGolden(Content(site.Output() / "timeline.htm"), "family-timeline.htm");
    EXPECT_EQ(Occurrences(page, "<div class=\"tlg\""), 19) << page;
    EXPECT_TRUE(Contains(page, "title=\"1840\"")) << page;
    EXPECT_TRUE(Contains(page, ">1930</div>")) << page;
    EXPECT_EQ(Occurrences(page, "<div class=\"tlpt\" id=\"a1\""), 1) << page;
    EXPECT_GE(Occurrences(page, "<div class=\"tlvt\""), 2) << page;
    EXPECT_TRUE(Contains(page, "<script src=\"domTT.js\"></script>")) << page;
    for (const char* file : {"domLib.js", "domTT.js", "domTT_drag.js", "sys-tl-at.gif"})
        EXPECT_TRUE(Exists(file)) << file;
}

// A chart without entries still gets its page and a log error; a "Timeline Person" who does
// not exist is logged, a "Subject IDs" person who does not exist is passed over.
TEST_F(TimelineChartsSite, TimelineWithoutEvents) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_TRUE(Exists("empty.htm"));
    EXPECT_TRUE(Contains(log, "Timeline chart &quot;Empty&quot; does not contain any events.") ||
                Contains(log, "Timeline chart \"Empty\" does not contain any events."))
        << log;
    EXPECT_TRUE(Contains(log, "Person 998 not found")) << log;
    EXPECT_FALSE(Contains(log, "Person 999")) << log;
}

TEST_F(TimelineChartsSite, TimelineYearRangeOfTheItem) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    for (std::size_t n = 0; n < std::size(YearRanges); ++n) {
        const YearRange& c = YearRanges[n];
        const std::string name = "range" + std::to_string(n + 1);
        const std::string page = Page(name + ".htm");
        const std::size_t grid = page.find("<div class=\"tlg\"");
        ASSERT_NE(grid, std::string::npos) << page;
        EXPECT_EQ(page.find(std::string("title=\"") + c.FirstGridYear + "\"", grid),
                  page.find("title=", grid))
            << c.Years;
        EXPECT_TRUE(Contains(page, c.LastLabel)) << c.Years;
        const std::string chartLog = ChartLog(name);
        if (*c.Message)
            EXPECT_TRUE(Contains(chartLog, c.Message)) << c.Years << log;
        else
            EXPECT_FALSE(Contains(chartLog, "was ignored")) << c.Years << log;
    }
}

} // namespace
