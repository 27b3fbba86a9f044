#include "charts/CQVAccentClass.h"
#include "charts/CQVChartItem.h"
#include "platform/base/QVError.h"
#include "sitedef/XmlDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each list reader: its text to number, any letter case, 0 for what no choice matches.
TEST(ChartItem, ListReadersFindTheChoiceOrGiveTheirDefault) {
    using Reader = std::function<int32_t(CQVChartItem&, const char*)>;
    const Reader lifespan = [](CQVChartItem& c, const char* t) {
        c.BoxLifespanOptionFromString(t);
        return c.BoxLifespanOption;
    };
    const Reader format = [](CQVChartItem& c, const char* t) {
        c.BoxLifespanFormatFromString(t);
        return c.BoxLifespanFormat;
    };
    const Reader name = [](CQVChartItem& c, const char* t) {
        c.NameOptionFromString(t);
        return c.NameOption;
    };
    const Reader position = [](CQVChartItem& c, const char* t) {
        c.GenerationPositionFromString(t);
        return c.GenerationPosition;
    };
    const Reader optimize = [](CQVChartItem& c, const char* t) {
        c.OptimizeSpaceFromString(t);
        return static_cast<int32_t>(c.OptimizeSpace);
    };
    const Reader perPage = [](CQVChartItem& c, const char* t) {
        c.GenerationsPerPageFromString(t);
        return c.GenerationsPerPage;
    };
    struct Case {
        const Reader* reader;
        const char* text;
        int32_t expected;
    } cases[] = {
        {&lifespan, "Dates on separate lines", 3},
        {&lifespan, "lifespan ON SECOND line", 2},
        {&lifespan, "Lifespan on second line ", 0},
        {&format, "(date-date)", 2},
        {&format, "(date - date)", 1},
        {&name, "Surname Only", 2},
        {&name, "Name (Middle Initials)", 1},
        {&name, "", 0},
        {&position, "Before name", 3},
        {&position, "after given", 2},
        {&position, "Nowhere", 0},
        {&optimize, "More optimization", 2},
        {&optimize, "Best", 0},
        {&perPage, "6 generations", 6},
        {&perPage, "5 Generations", 5},
        {&perPage, "", 4},
        {&perPage, "7 generations", 4},
    };
    for (const Case& c : cases) {
        CQVChartItem item;
        EXPECT_EQ((*c.reader)(item, c.text), c.expected) << c.text;
    }
}

// "Unlimited" is 0, a leading number counts, anything else keeps the value.
TEST(ChartItem, GenerationsFromTheFirstWord) {
    struct Case {
        const char* text;
        int32_t before;
        int32_t expected;
    } cases[] = {
        {"Unlimited", 7, 0}, {"5 generations", 0, 5},
        {"12", 0, 12},       {"unlimited", 7, 7},
        {"All", 7, 7},       {"", 7, 7},
        {" 5 gen", 7, 7},    {"x5 generations", 3, 3},
    };
    for (const Case& c : cases) {
        CQVChartItem item;
        item.Generations = c.before;
        item.GenerationsFromString(c.text);
        EXPECT_EQ(item.Generations, c.expected) << c.text;
    }
}

TEST(ChartItem, TitleAndAddressAsPagesUseThem) {
    CQVChartItem item;
    item.SetTitle("The \"Old\" line");
    EXPECT_EQ(item.Title(), "The &quot;Old&quot; line");
    item.ChartFile = "chart1";
    item.Links.urlPrefix = "/s/";
    item.Links.pageSuffix = ".html";
    EXPECT_EQ(item.HRef(), "/s/chart1.html#a0");
    item.SubCharts = true;
    EXPECT_EQ(item.HRef(), "/s/chart1-0.html");
}

// Page scripts of a chart page read the chart's settings by name, in any letter case.
TEST(ChartItem, PageScriptsReadTheMembersByName) {
    CQVChartItem item;
    item.SetTitle("A \"B\"");
    item.ChartFile = "c";
    item.BoxWidth = 120;
    item.IncludeSpouses = true;
    item.OptimizeSpace = 2;
    EXPECT_EQ(item.GetMember("title", {}).ToString(), "A &quot;B&quot;");
    EXPECT_EQ(item.GetMember("boxwidth", {}).ToLong(), 120);
    EXPECT_EQ(item.GetMember("includespouses", {}).ToString(), "True");
    EXPECT_EQ(item.GetMember("optimizespace", {}).ToLong(), 2);
    EXPECT_EQ(item.GetMember("flagfieldf4", {}).ToLong(), 0);
    EXPECT_EQ(item.GetMember("href", {}).ToString(), "c.htm#a0");
    for (const char* name : {"useritem", "descfemale", "generationsperpage", "iconinfo", "data",
                             "showinpecl", "boxextra", "number", "subjectid", "subcharts"})
        EXPECT_TRUE(item.HasMember(name)) << name;
    EXPECT_FALSE(item.HasMember("settitle"));
    EXPECT_THROW(item.GetMember("nosuchmember", {}), QVError);
}

// Regression: the "Chart" object had readers only, so a page script that wrote a member
// ("Chart.IconInfo = ...", the free text meant for scripts) failed with an error in the page.
// Members the chart code alone sets stay read-only.
TEST(ChartItem, PageScriptsWriteThePublicMembers) {
    CQVChartItem item;
    auto set = [&item](const char* name, const ScriptVariant& value) {
        item.SetMember(name, {}, value);
    };
    set("iconinfo", ScriptVariant(std::string("note")));
    set("title", ScriptVariant(std::string("A \"B\"")));
    set("boxwidth", ScriptVariant(int32_t{90}));
    set("includespouses", ScriptVariant(true));
    set("optimizespace", ScriptVariant(int32_t{1}));
    set("descmale", ScriptVariant(std::string("Father")));
    set("nameoptionfromstring", ScriptVariant(std::string("surname only")));
    set("generationsfromstring", ScriptVariant(std::string("7 generations")));
    EXPECT_EQ(item.IconInfo, "note");
    EXPECT_EQ(item.Title(), "A &quot;B&quot;");
    EXPECT_EQ(item.BoxWidth, 90);
    EXPECT_TRUE(item.IncludeSpouses);
    EXPECT_EQ(item.OptimizeSpace, 1);
    EXPECT_EQ(item.DescMale, "Father");
    EXPECT_EQ(item.NameOption, 2);
    EXPECT_EQ(item.Generations, 7);
    EXPECT_EQ(item.GetMember("iconinfo", {}).ToString(), "note");
    for (const char* name : {"number", "subjectid", "subcharts", "data", "generationsperpage",
                             "spouselink", "href", "useritem", "flagfieldf4", "accentflagf4"})
        EXPECT_THROW(set(name, ScriptVariant(int32_t{1})), QVError) << name;
    EXPECT_EQ(item.Number, 0);
}

XmlDoc Accents(const std::string& accents) {
    return XmlDoc::FromString("<item t=\"Chart\">" + accents + "</item>", "test");
}

std::string Accent(const std::string& values, const std::string& label) {
    return "<accent><v>" + values + "</v><n>" + label + "</n></accent>";
}

// Values map to the number of the first accent listing them; accents without values keep
// their number; only named accents with values reach the legend.
TEST(AccentClass, FlagValuesMapToTheFirstAccentThatListsThem) {
    XmlDoc doc = Accents(Accent(" A ", "Emigrant") + Accent("", "Unused") + Accent("BC", "Both") +
                         Accent("CD", ""));
    CQVAccentClass accents;
    accents.Load(doc.Root());
    struct Case {
        const char* value;
        const char* expected;
    } cases[] = {
        {"A", " accent1"}, {"B", " accent3"}, {"C", " accent3"}, {"D", " accent4"},
        {"a", ""},         {"E", ""},         {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accents.GetClass(" accent", c.value), c.expected) << c.value;
    ASSERT_EQ(accents.NamedCount(), 2);
    EXPECT_EQ(accents.AccentName(1), "Emigrant");
    EXPECT_EQ(accents.AccentNumber(1), "1");
    EXPECT_EQ(accents.AccentName(2), "Both");
    EXPECT_EQ(accents.AccentNumber(2), "3");
    EXPECT_EQ(accents.AccentName(3), "");

    // A second chart starts afresh.
    XmlDoc other = Accents(Accent("Z", "Z"));
    accents.Load(other.Root());
    EXPECT_EQ(accents.GetClass(" accent", "A"), "");
    EXPECT_EQ(accents.NamedCount(), 1);
}

// Too many values or named accents must not end the build: what fits is kept and the rest
// is reported.
TEST(AccentClass, OverflowIsReportedAndLeftOut) {
    std::string items = Accent(std::string(250, 'x'), "Many");
    items += Accent("abcdefgh", "Cut");
    for (int i = 0; i < 24; ++i)
        items += Accent(std::string(1, static_cast<char>('A' + i)), "N" + std::to_string(i));
    XmlDoc doc = Accents(items);
    std::vector<std::string> log;
    CQVAccentClass accents;
    accents.Load(doc.Root(), [&log](const std::string& text) { log.push_back(text); });

    EXPECT_EQ(accents.GetClass(" accent", "f"), " accent2");
    EXPECT_EQ(accents.GetClass(" accent", "g"), "");
    EXPECT_EQ(accents.GetClass(" accent", "A"), ""); // no room left for later accents
    ASSERT_EQ(accents.NamedCount(), 24);
    EXPECT_EQ(accents.AccentName(24), "N21");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Too many flag values; accent 2 keeps \"abcdef\" of \"abcdefgh\"");
    const auto named = std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.starts_with("Too many named accents");
    });
    EXPECT_EQ(named, 2);

    // Without a log the overflow is still harmless.
    CQVAccentClass quiet;
    EXPECT_NO_THROW(quiet.Load(doc.Root()));
    EXPECT_EQ(quiet.NamedCount(), 24);
}

// Regression: the limit counted bytes, so flag values of accented letters (two bytes each in
// the site file) were cut at half the characters the limit allows.
TEST(AccentClass, TheLimitCountsCharacters) {
    std::string accented;
    for (int i = 0; i < 200; ++i)
        accented += "\xC3\x89"; // É
    XmlDoc doc = Accents(Accent(accented, "Many") + Accent("\xC3\x96xyz", "Last"));
    std::vector<std::string> log;
    CQVAccentClass accents;
    accents.Load(doc.Root(), [&log](const std::string& text) { log.push_back(text); });
    EXPECT_EQ(accents.GetClass(" accent", "\xC3\x89"), " accent1");
    // 204 characters fit in the 256 (as bytes they are 406).
    EXPECT_EQ(accents.GetClass(" accent", "\xC3\x96"), " accent2");
    EXPECT_EQ(accents.GetClass(" accent", "z"), " accent2");
    EXPECT_TRUE(log.empty()) << log.front();

    XmlDoc over = Accents(Accent(accented, "Many") + Accent(std::string(60, 'a'), "Cut") +
                          Accent("\xC3\x96", "Out"));
    accents.Load(over.Root(), [&log](const std::string& text) { log.push_back(text); });
    EXPECT_EQ(accents.GetClass(" accent", std::string(56, 'a')), " accent2");
    EXPECT_EQ(accents.GetClass(" accent", std::string(57, 'a')), "");
    EXPECT_EQ(accents.GetClass(" accent", "\xC3\x96"), "");
    EXPECT_EQ(log.size(), 2u);
}

} // namespace
