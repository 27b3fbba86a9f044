#include "narrative/CQVPeopleFilter.h"
#include "pages/CQVNameLifespan.h"
#include "sitebuild/BuildParts.h"
#include "tests/sitebuild/BuildFixture.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGPersonLoader.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

constexpr int32_t Anders = 1; // born 12 March 1850, died 5 January 1920
// A person of the other data set: the loader cannot find him in this one.
constexpr int32_t OtherDataSet = 28;

// The family project opened for a build. Excluded people's names are hidden as principals of
// births and shown as witnesses, so a test chooses by the context it passes.
class NameLifespanTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.Open()) << site.Out();
        site.Site().SetValue("People.PrincipalBdbES", "0");
        site.Site().SetValue("People.WitnessES", "1");
        ASSERT_TRUE(site.Build().Options_Load());
        ASSERT_TRUE(site.Build().Project_Open(true)) << site.Out();
    }
    void TearDown() override { site.Build().Project_Close(); }

    BuildParts& Helpers() { return *site.Build().Parts(); }

    // A writer over the build's person loader and people filter, with links "p" + number and,
    // when asked, one icon before the name (itself a link) and one after it.
    std::unique_ptr<CQVNameLifespan> Writer() {
        CQVNameLifespan::Services services;
        services.Persons = Helpers().Loaders.PersonLoader.get();
        services.Filter = Helpers().PeopleFilter.get();
        services.PersonPageLink = [](int32_t person, const std::string& caption) {
            return "<a href=\"p" + std::to_string(person) + "\">" + caption + "</a>";
        };
        services.FlagIcons = [](std::array<std::string, 2>& parts, int16_t location) {
            if (location != 2)
                return false;
            parts[0] += "<a href=\"flag\"><img src=\"f.gif\"></a> ";
            parts[1] += " <img src=\"g.gif\">";
            return true;
        };
        auto writer = std::make_unique<CQVNameLifespan>(std::move(services), "b. ", "d. ");
        writer->BoxDateFormatter = Formatter(1, 1);
        writer->TipDateFormatter = Formatter(1, 0);
        return writer;
    }

    // Years only, so that the expected texts stay short.
    static std::shared_ptr<CTMGDate> Formatter(int option, int format) {
        auto date = std::make_shared<CTMGDate>();
        date->SetLineBreak("<br>");
        EXPECT_TRUE(date->CompileDateTemplate("Aaaa yyyy"));
        date->SetLifespanOption(option);
        date->SetLifespanFormat(format);
        return date;
    }

    BuildSite site;
};

// Where the dates go and how they are wrapped, by the box formatter's lifespan option.
TEST_F(NameLifespanTest, DatesFollowTheLifespanOption) {
    struct Case {
        int option;
        const char* dateClass;
        const char* separator;
        const char* html;
    } cases[] = {
        {0, "cdt", " ", "<a href=\"p1\">Anders</a>"},
        {1, "cdt", " ", "<a href=\"p1\">Anders</a> <span class=\"cdt\">(1850 - 1920)</span>"},
        {1, "", ", ", "<a href=\"p1\">Anders</a>, (1850 - 1920)"},
        {2, "", " ", "<a href=\"p1\">Anders</a><br>(1850 - 1920)"},
        {3, "", " ", "<a href=\"p1\">Anders</a><br>1850<br>1920"},
    };
    for (const Case& c : cases) {
        auto writer = Writer();
        writer->BoxDateFormatter = Formatter(c.option, 1);
        writer->DateClass = c.dateClass;
        writer->LifespanSeparator = c.separator;
        int32_t context = 0;
        EXPECT_EQ(writer->GetNameHtml("Anders", "", Anders, context), c.html) << c.option;
    }
}

// The tooltip: on the name's link for people with a page, on a span for others; double quotes
// become apostrophes; dates only when the filter shows the name; TipText without markup.
TEST_F(NameLifespanTest, TooltipFollowsTheFilterAndTheSettings) {
    CQVPeopleFilter& filter = *Helpers().PeopleFilter;
    struct Case {
        const char* label;
        int32_t state;
        int32_t context;
        bool tipDates;
        bool tipInMarkup;
        const char* tipName;
        const char* html;
        const char* tipText;
    } cases[] = {
        {"included, quote in tip", CQVPeopleFilter::IS, 0, false, true, "Anders \"Andy\"",
         "<a title=\"Anders 'Andy'\" href=\"p1\">Anders</a> <span class=\"cdt\">(1850 - "
         "1920)</span>",
         ""},
        {"included, dates in tip from the name", CQVPeopleFilter::IS, 0, true, true, "",
         "<a title=\"Anders, b. 1850, d. 1920\" href=\"p1\">Anders</a> <span "
         "class=\"cdt\">(1850 - 1920)</span>",
         ""},
        {"not included, name shown", CQVPeopleFilter::ES, 3, true, true, "Anders Öberg",
         "<span title=\"Anders Öberg, b. 1850, d. 1920\"><a href=\"p1\">Anders</a> <span "
         "class=\"cdt\">(1850 - 1920)</span></span>",
         ""},
        {"not included, name hidden", CQVPeopleFilter::ES, 0, true, true, "Anders Öberg",
         "<span title=\"Anders Öberg\"><a href=\"p1\">Anders</a></span>", ""},
        {"name hidden, no tip name", CQVPeopleFilter::ES, 0, true, true, "",
         "<a href=\"p1\">Anders</a>", ""},
        {"tip kept out of the markup", CQVPeopleFilter::IS, 0, true, false, "A \"B\"",
         "<a href=\"p1\">Anders</a> <span class=\"cdt\">(1850 - 1920)</span>",
         "A 'B', b. 1850, d. 1920"},
    };
    for (const Case& c : cases) {
        filter.SetState(Anders, c.state);
        auto writer = Writer();
        writer->TipDates = c.tipDates;
        writer->TipInMarkup = c.tipInMarkup;
        int32_t context = c.context;
        EXPECT_EQ(writer->GetNameHtml("Anders", c.tipName, Anders, context), c.html) << c.label;
        EXPECT_EQ(writer->TipText, c.tipText) << c.label;
    }
    // Without ShowTip nothing is made of the tip name.
    filter.SetState(Anders, CQVPeopleFilter::IS);
    auto writer = Writer();
    writer->ShowTip = false;
    writer->TipDates = true;
    int32_t context = 0;
    EXPECT_EQ(writer->GetNameHtml("Anders", "Tip", Anders, context),
              "<a href=\"p1\">Anders</a> <span class=\"cdt\">(1850 - 1920)</span>");
}

// Icons of the writer's location go around the name, the ones after it behind two
// non-breaking spaces; the tooltip goes on the name's link, not on an icon's.
TEST_F(NameLifespanTest, IconsAndTextsAroundTheName) {
    auto writer = Writer();
    writer->IconLocation = 2;
    writer->TextBeforeName = "[";
    writer->TextAfterName = "]";
    int32_t context = 0;
    EXPECT_EQ(writer->GetNameHtml("Anders", "Tip", Anders, context),
              "<a href=\"flag\"><img src=\"f.gif\"></a> [<a title=\"Tip\" href=\"p1\">Anders</a>]"
              "&nbsp;&nbsp;  <img src=\"g.gif\"> <span class=\"cdt\">(1850 - 1920)</span>");
    writer->ClearTexts();
    writer->IconLocation = 1;
    EXPECT_EQ(writer->GetNameHtml("Anders", "", Anders, context),
              "<a href=\"p1\">Anders</a> <span class=\"cdt\">(1850 - 1920)</span>");
}

TEST_F(NameLifespanTest, EventDateMakesAListOfThreeDates) {
    auto writer = Writer();
    writer->BoxDateFormatter = Formatter(1, 0);
    writer->EventLabel = "m. ";
    writer->EventDate = "118750601030000000000";
    int32_t context = 0;
    EXPECT_EQ(writer->GetNameHtml("Anders", "", Anders, context),
              "<a href=\"p1\">Anders</a> <span class=\"cdt\">b. 1850, m. 1875, d. 1920</span>");
    writer->ClearTexts();
    EXPECT_EQ(writer->GetNameHtml("Anders", "", Anders, context),
              "<a href=\"p1\">Anders</a> <span class=\"cdt\">b. 1850, d. 1920</span>");
}

// A person the loader cannot find must not be given the dates of the one it held before.
TEST_F(NameLifespanTest, PersonNotFoundGetsNoDates) {
    Helpers().PeopleFilter->SetState(OtherDataSet, CQVPeopleFilter::IS);
    auto writer = Writer();
    int32_t context = 0;
    ASSERT_NE(writer->GetNameHtml("Anders", "", Anders, context), "<a href=\"p1\">Anders</a>");
    EXPECT_EQ(writer->GetNameHtml("Stranger", "", OtherDataSet, context),
              "<a href=\"p28\">Stranger</a>");
}

// The build's writer of index entries: the index dates, no class, no tooltip, names linked to
// the person pages; it goes with the project.
TEST_F(NameLifespanTest, BuildMakesTheIndexWriter) {
    std::weak_ptr<CQVNameLifespan> kept = Helpers().NameLifespan;
    ASSERT_FALSE(kept.expired());
    CQVNameLifespan& writer = *Helpers().NameLifespan;
    EXPECT_EQ(writer.BoxDateFormatter, Helpers().Handlers.Dates.Index);
    EXPECT_EQ(writer.TipDateFormatter, Helpers().Handlers.Dates.Index);
    EXPECT_FALSE(writer.ShowTip);
    EXPECT_EQ(writer.DateClass, "");
    EXPECT_EQ(writer.BornLabel(), "b. ");
    EXPECT_EQ(writer.DiedLabel(), "d. ");
    writer.TipDates = true;
    int32_t context = 0;
    const std::string html = writer.GetNameHtml("Anders", "Tip", Anders, context);
    EXPECT_TRUE(html.starts_with("<a href=\"")) << html;
    EXPECT_TRUE(html.ends_with(">Anders</a> (1850 - 1920)")) << html;
    site.Build().Project_Close();
    EXPECT_TRUE(kept.expired());
}

} // namespace
