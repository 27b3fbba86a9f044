/*
 * Checks how a chart item's XML settings become chart options, date formatters and flag filters,
 * and how those in turn shape the HTML of a person's box. ChartSite opens the family project and
 * keeps one chart build per test, so chart numbers, the filter and the formatters carry over from
 * one Options call to the next. BoxNames adds a name writer that shares the chart build's two date
 * formatters. Expected values are mostly tables of cases run against that shared state, so the
 * order of calls inside a test matters.
 */
#include "charts/CQVChartBuild.h"
#include "charts/CQVChartItem.h"
#include "charts/ChartOptions.h"
#include "narrative/CQVPeopleFilter.h"
#include "pages/CQVNameLifespan.h"
#include "platform/base/QVError.h"
#include "sitebuild/BuildParts.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVMemoFormatter.h"
#include "tests/sitebuild/BuildFixture.h"
#include "tests/support/ProjectText.h"
#include "tests/tmg/TestProject.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGNameLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int32_t Johan = 1; // Johan Peter Öberg, born 12 March 1850, died 5 January 1920
constexpr int32_t Maria = 2;

// The family project, its first person given a middle name and the second one markup.
TMGFixture::Project Family() {
    // Each searched row starts with a line break so that it matches from the start of a line; "1 |
    // Johan" cannot hit a row numbered 11. Both rows must be in the description, since replace
    // throws when find comes back empty-handed.
    std::string text = FamilyDescriptionText();
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"\n1 | Johan | 0", "\n1 | Johan Peter | 0"},
          {"\n3 | Maria | 0", "\n3 | Maria \"M&M\" <i> | 0"}})
        text.replace(text.find(from), from.size(), to);
    return TestProject::Parse(text);
}

// The family project opened for a build, with the chart state of the build.
class ChartSite : public ::testing::Test {
protected:
    // The strings go into the site file before the options are loaded and the chart build is made.
    // The project must be open before the services are filled, because they take plain pointers to
    // the database and the person loader of the build's parts.
    void SetUp() override {
        ASSERT_TRUE(site.Open()) << site.Out();
        for (const auto& [name, value] : {std::pair{"Female Box", "Woman"},
                                          {"Male Box", "Man"},
                                          {"Mother", "Mum"},
                                          {"Father", "Dad"},
                                          {"Daughter", "Girl"},
                                          {"Son", "Boy"},
                                          {"Legend Title", "Key"}})
            site.Site().SetValue(std::string("Chart Strings.") + name, value);
        ASSERT_TRUE(site.Build().Options_Load());
        ASSERT_TRUE(site.Build().Project_Open(true)) << site.Out();
        CQVChartBuild::Services services;
        services.Context.DB = Helpers().In.DB.get();
        services.Context.Persons = Helpers().Loaders.PersonLoader.get();
        // The brackets mark text that went through this formatter, so a test can tell formatted
        // text from raw text; an empty description comes out as "[]".
        services.FormatUserText = [](const std::string& text) { return "[" + text + "]"; };
        services.Links.pageSuffix = ".html";
        charts = std::make_unique<CQVChartBuild>(site.Build(), std::move(services));
    }
    // The chart build goes first because its services point into the database and loaders of the
    // open project.
    void TearDown() override {
        charts.reset();
        site.Build().Project_Close();
    }

    BuildParts& Helpers() { return *site.Build().Parts(); }

    // The options of a chart item holding the children given, inside a page whose url is
    // "custom1".
    std::shared_ptr<CQVChartItem> Options(const std::string& children,
                                          const std::string& type = "lp") {
        // The chart sits inside a page item so that a setting can come from the enclosing page.
        // The document is a fixture member, which keeps its nodes alive after the return until the
        // next call replaces it.
        doc = XmlDoc::FromString("<item t=\"Page\"><url>custom1</url><item t=\"Chart\">" +
                                     children + "</item></item>",
                                 "test");
        auto item = std::make_shared<CQVChartItem>();
        ChartOptions::Chart_SetOptions(*charts, item, type, XmlDoc::FirstChild(doc.Root(), "item"));
        return item;
    }

    // Declared first and therefore destroyed last, after the chart build that refers to it.
    BuildSite site{Family()};
    std::unique_ptr<CQVChartBuild> charts;
    XmlDoc doc;
};

// An item that says little: the defaults, its own number and the build's state for it.
TEST_F(ChartSite, DefaultsNumbersAndTheBuildState) {
    auto first = Options("<title>First</title><url>chart1</url>");
    EXPECT_EQ(first->Number, 1);
    EXPECT_EQ(first->ChartFile, "chart1");
    EXPECT_EQ(first->RowLeading, 15);
    EXPECT_EQ(first->GenerationOffset, 0);
    EXPECT_EQ(first->BoxWidth, 0);
    EXPECT_TRUE(first->SpouseLink);
    EXPECT_TRUE(first->ShowInPECL);
    EXPECT_FALSE(first->IncludeSpouses);
    EXPECT_EQ(first->Description, "[]");
    EXPECT_EQ(first->LegendTitle, "Key");
    EXPECT_EQ(first->BoxExtra, first->BoxBorderWidth + first->BoxPadding);
    EXPECT_FALSE(first->FlagFieldF4.IsValid());
    // The limit is one above the item's generations, as the second chart shows with 3 giving 4; an
    // item that names no generations gets 501.
    EXPECT_EQ(charts->ChartGenerationLimit, 501);
    EXPECT_EQ(first->HRef(), "chart1.html#a0");

    // A content item's chart is on the page that holds it.
    auto second = Options("<item-class>Content Item</item-class><url>own</url>"
                          "<generations>3 generations</generations><row-leading>22</row-leading>"
                          "<box-width>140</box-width><description>Line</description>"
                          "<continue-excluded>1</continue-excluded>");
    EXPECT_EQ(second->Number, 2);
    EXPECT_EQ(charts->ChartNumber, 2);
    // The table hands back the very same object, found by the chart's number, and not a copy.
    EXPECT_EQ(charts->Table.GetChart(2), second);
    // The item's own url "own" is passed over for the page's "custom1", because its class is
    // Content Item. The first chart had no such class and kept "chart1".
    EXPECT_EQ(second->ChartFile, "custom1");
    EXPECT_EQ(second->Generations, 3);
    EXPECT_EQ(charts->ChartGenerationLimit, 4);
    EXPECT_EQ(second->RowLeading, 22);
    EXPECT_EQ(second->BoxWidth, 140);
    EXPECT_EQ(second->Description, "[Line]");
    EXPECT_TRUE(charts->ChartContinueExcluded);
}

// What each chart type adds to the same item's settings.
TEST_F(ChartSite, ChartTypesAddTheirOwnSettings) {
    // Every type gets the same settings, so each difference in the table comes from the type
    // alone. For example "Some optimization" reads as 1 but reaches only "id" and "dna", the 6
    // generations per page reach only "bp", and "bp" is also the one type that turns duplicate
    // suppression off although the item asks for it.
    const std::string children =
        "<include-spouses>1</include-spouses><include-childless>1</include-childless>"
        "<include-marriage-date>1</include-marriage-date><use-spouse-style>1</use-spouse-style>"
        "<suppress-duplicates>1</suppress-duplicates><optimize-space>Some "
        "optimization</optimize-space><generations-per-page>6 generations</generations-per-page>"
        "<box-date-format>yyyy</box-date-format>";
    struct Case {
        const char* type;
        bool spouseDetails;
        int16_t optimize;
        int32_t perPage;
        bool suppress;
        const char* female;
        const char* male;
        const char* tipFormat;
    } cases[] = {
        {"id", true, 1, 0, true, "Girl", "Boy", ""},
        {"bp", false, 0, 6, false, "Mum", "Dad", ""},
        {"lp", false, 0, 0, true, "Mum", "Dad", ""},
        {"ip", false, 0, 0, true, "Mum", "Dad", ""},
        {"rc", false, 0, 0, true, "Woman", "Man", ""},
        {"tl", false, 0, 0, true, "Woman", "Man", "yyyy"},
        {"dna", false, 1, 0, true, "Woman", "Man", ""},
        {"vc", false, 0, 0, true, "Woman", "Man", ""},
    };
    for (const Case& c : cases) {
        auto item = Options(children, c.type);
        EXPECT_EQ(item->ChartType, c.type);
        EXPECT_EQ(item->ChildlessSpouses, c.spouseDetails) << c.type;
        EXPECT_EQ(item->MarriageDate, c.spouseDetails) << c.type;
        EXPECT_EQ(item->UseSpouseStyle, c.spouseDetails) << c.type;
        EXPECT_EQ(item->OptimizeSpace, c.optimize) << c.type;
        EXPECT_EQ(item->GenerationsPerPage, c.perPage) << c.type;
        EXPECT_EQ(item->SuppressDuplicates, c.suppress) << c.type;
        // The build's copy of the setting has to follow the latest chart, or a "bp" chart would
        // inherit suppression from the "id" chart before it.
        EXPECT_EQ(charts->ChartSuppressDuplicates, c.suppress) << c.type;
        EXPECT_EQ(item->DescFemale, c.female) << c.type;
        EXPECT_EQ(item->DescMale, c.male) << c.type;
        // Only "tl" takes the box date format over as its tip format when the item gives no tip
        // format of its own.
        EXPECT_EQ(item->TipDateFormat, c.tipFormat) << c.type;
    }
    // Relationship charts show spouses unless the item says otherwise; descendant charts
    // only when it asks, and then without their details.
    EXPECT_TRUE(Options("", "rc")->IncludeSpouses);
    // An explicit 0 differs from a missing element here: missing means the default of "rc", which
    // is to show spouses.
    EXPECT_FALSE(Options("<include-spouses>0</include-spouses>", "rc")->IncludeSpouses);
    auto plain = Options("<include-childless>1</include-childless>", "id");
    EXPECT_FALSE(plain->IncludeSpouses);
    EXPECT_FALSE(plain->ChildlessSpouses);
}

// The settings reach the two shared formatters as a side effect of reading the options, so the
// returned item is not needed. The item's lifespan option 2 applies to the box formatter, while
// the tip formatter stays at 1.
TEST_F(ChartSite, DateFormattersFollowTheChart) {
    Options("<box-lifespan-option>Lifespan on second line</box-lifespan-option>"
            "<box-lifespan-format>(date-date)</box-lifespan-format>"
            "<box-date-format>Aaaa yyyy</box-date-format><tip-date-format>Aaaa d "
            "Mmmm yyyy</tip-date-format>");
    EXPECT_EQ(charts->ChartBoxDate->LifespanOption(), 2);
    EXPECT_EQ(charts->ChartTipDate->LifespanOption(), 1);
    // The "(date-date)" form drops the "b. " and "d. " prefixes and the spaces round the dash. The
    // tip form keeps the prefixes and leaves out the death part when that date is empty.
    EXPECT_EQ(charts->ChartBoxDate->FormatLifespan("b. ", "118500312030000000000", "d. ",
                                                   "119200105030000000000"),
              "(1850-1920)");
    EXPECT_EQ(charts->ChartTipDate->FormatLifespan("b. ", "118500312030000000000", "d. ", ""),
              "b. 12 March 1850");
}

// The flag filter and the accent flag find their person-table fields by the flag's label; a
// label the project lacks is an error naming the chart.
TEST_F(ChartSite, FlagLabelsNameFieldsOfThePersonTable) {
    // The label is given in lower case and still finds the field EMIGRANT, so labels match in any
    // letter case.
    auto item = Options("<title>Emigrants</title><flag-label>emigrant</flag-label>"
                        "<flag-include>1</flag-include><flag-values>Y</flag-values>"
                        "<accent-flag>emigrant</accent-flag>");
    EXPECT_TRUE(item->FlagFieldF4.IsValid());
    EXPECT_EQ(item->FlagFieldF4.Name(), "EMIGRANT");
    EXPECT_EQ(item->AccentFlagF4.Name(), "EMIGRANT");
    // With flag-include set, a listed value passes the filter and an unlisted one does not.
    EXPECT_TRUE(charts->FlagFilter.Test("Y"));
    EXPECT_FALSE(charts->FlagFilter.Test("N"));
    // The next chart without a flag label leaves the filter as it was.
    EXPECT_FALSE(Options("")->FlagFieldF4.IsValid());
    EXPECT_FALSE(charts->FlagFilter.Test("N"));

    struct Case {
        const char* children;
        const char* description;
    } cases[] = {
        {"<title>The \"Old\" line</title><flag-label>Nope</flag-label>",
         "Flag 'Nope' not found for Flag Filter in chart 'The &quot;Old&quot; line'."},
        {"<title>T</title><accent-flag>Colour</accent-flag>",
         "Flag 'Colour' not found for Accent Flag in chart 'T'."},
    };
    for (const Case& c : cases) {
        try {
            Options(c.children);
            // Reached only when no error was thrown. It records a failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << c.description;
        } catch (const QVError& error) {
            EXPECT_EQ(error.Number(), -1);
            EXPECT_EQ(error.Source(), "Chart_SetOptions");
            // The title appears in its escaped form, so the quotes around "Old" arrive as &quot;
            // in the message.
            EXPECT_EQ(error.Description(), c.description);
        }
    }
    // The two are the "Emigrants" chart and the empty one after it.
    EXPECT_EQ(charts->Table.ChartCount(), 2); // the failing charts were never registered
    try {
        Options("<row-leading>wide</row-leading>");
        ADD_FAILURE() << "row-leading";
    } catch (const QVError& error) {
        // Text where a number belongs raises error 13, unlike the -1 of an unknown flag label.
        EXPECT_EQ(error.Number(), 13);
    }
}

// A writer of chart box names over the build's loaders, with links "p" + number.
class BoxNames : public ChartSite {
protected:
    // A failed ASSERT in the base SetUp only returns from that function, so the check here is
    // needed before the parts of a project that may not be open are used.
    void SetUp() override {
        ChartSite::SetUp();
        if (HasFatalFailure())
            return;
        // The tests expect a link to Johan's page, and the filter state set here is what a later
        // test changes to get another form.
        Helpers().PeopleFilter->SetState(Johan, CQVPeopleFilter::IS);
        CQVNameLifespan::Services services;
        services.Persons = Helpers().Loaders.PersonLoader.get();
        services.Filter = Helpers().PeopleFilter.get();
        services.PersonPageLink = [](int32_t person, const std::string& caption) {
            return "<a href=\"p" + std::to_string(person) + "\">" + caption + "</a>";
        };
        services.Names = Helpers().Loaders.NameLoader.get();
        services.FormatMemo = [this](const std::string& text) {
            return Helpers().MemoFormatter->FormatMemo(text);
        };
        // The writer shares the formatters with the chart build, so a change made through either
        // one, such as this line break, is seen by both.
        services.ChartBoxDate = charts->ChartBoxDate;
        services.ChartTipDate = charts->ChartTipDate;
        charts->ChartBoxDate->SetLineBreak("<br>");
        writer = std::make_unique<CQVNameLifespan>(std::move(services), "b. ", "d. ");
    }

    // The context is passed by reference, so each call starts from a fresh 0 and no box depends on
    // the one before.
    std::string Box() {
        int32_t context = 0;
        return writer->GetBoxHtml(Johan, context);
    }

    // Gives the writer new options without registering a chart: this calls the writer directly, so
    // chart numbers and the flag filter stay untouched.
    void Configure(const std::string& children) {
        doc = XmlDoc::FromString("<item t=\"Chart\">" + children + "</item>", "test");
        writer->SetChartOptions(doc.Root());
    }

    std::unique_ptr<CQVNameLifespan> writer;
};

// The name option picks the box name; the full name goes into the tooltip when the box shows
// less, and the lifespan option places the dates.
TEST_F(BoxNames, NameAndLifespanOptions) {
    // The title attribute appears only when it adds something. The first case shows the full name
    // and the dates in the box, so it has none; the second shortens Peter to "P." and needs the
    // full name; the last shows the full name but no dates, so the title carries both.
    struct Case {
        const char* nameOption;
        const char* lifespanOption;
        const char* tipFormat;
        const char* html;
    } cases[] = {
        {"Full Name", "Lifespan on subject line", "",
         "<a href=\"p1\">Johan Peter Öberg</a> <span class=\"cdt\">(1850 - 1920)</span>"},
        {"Name (Middle Initials)", "Lifespan on second line", "",
         "<a title=\"Johan Peter Öberg\" href=\"p1\">Johan P. Öberg</a><br><span "
         "class=\"cdt\">(1850 - 1920)</span>"},
        {"Surname Only", "Lifespan on subject line", "Aaaa d Mmmm yyyy",
         "<a title=\"Johan Peter Öberg, b. 12 March 1850, d. 5 January 1920\" "
         "href=\"p1\">Öberg</a> "
         "<span class=\"cdt\">(1850 - 1920)</span>"},
        {"Full Name", "No lifespan in box", "Aaaa yyyy",
         "<a title=\"Johan Peter Öberg, b. 1850, d. 1920\" href=\"p1\">Johan Peter Öberg</a>"},
    };
    for (const Case& c : cases) {
        // Each case sets all five options, so nothing is left over from the case before it on the
        // shared writer.
        Configure(std::string("<name-option>") + c.nameOption + "</name-option>" +
                  "<box-lifespan-option>" + c.lifespanOption + "</box-lifespan-option>" +
                  "<box-lifespan-format>(date - date)</box-lifespan-format>" +
                  "<box-date-format>Aaaa yyyy</box-date-format><tip-date-format>" + c.tipFormat +
                  "</tip-date-format>");
        EXPECT_EQ(Box(), c.html) << c.nameOption << " / " << c.lifespanOption;
    }
    // The middle-initials form is left on for the chart's maker to restore.
    Configure("<name-option>Name (Middle Initials)</name-option>");
    Box();
    EXPECT_TRUE(Helpers().Loaders.NameLoader->MiddleInitialsOnly);
    Configure("<name-option>Surname Only</name-option>");
    Box();
    // Rendering with another name option switches the loader's form off again, so the flag left on
    // by one chart does not stick to the next.
    EXPECT_FALSE(Helpers().Loaders.NameLoader->MiddleInitialsOnly);
    int32_t context = 0;
    // A person number the project does not have gives an empty box and not an error.
    EXPECT_EQ(writer->GetBoxHtml(9999, context), "");
}

// With dates in the box, an empty tip format means no separate form and gives no tip dates. The
// formats are compared with regard to letter case, so "YYYY" counts as different from "yyyy".
// Without dates in the box, the tip has them even when its format is empty.
TEST_F(BoxNames, TipDatesOnlyWhenTheBoxShowsNoneOrAnotherForm) {
    struct Case {
        const char* lifespanOption;
        const char* boxFormat;
        const char* tipFormat;
        bool tipDates;
    } cases[] = {
        {"No lifespan in box", "yyyy", "", true},
        {"Lifespan on subject line", "yyyy", "", false},
        {"Lifespan on subject line", "yyyy", "yyyy", false},
        {"Lifespan on subject line", "yyyy", "YYYY", true},
    };
    for (const Case& c : cases) {
        Configure(std::string("<box-lifespan-option>") + c.lifespanOption +
                  "</box-lifespan-option><box-date-format>" + c.boxFormat +
                  "</box-date-format><tip-date-format>" + c.tipFormat + "</tip-date-format>");
        EXPECT_EQ(writer->TipDates, c.tipDates) << c.lifespanOption << " " << c.tipFormat;
        EXPECT_EQ(writer->BoxDateFormatter, charts->ChartBoxDate);
        EXPECT_EQ(writer->TipDateFormatter, charts->ChartTipDate);
    }
}

// The generation number goes after the name, after the given names or before the name;
// omitted, that place is emptied.
TEST_F(BoxNames, GenerationNumberPositions) {
    Configure("");
    // Without tip dates a title can come only from the name, which keeps the expected HTML down to
    // the effect of the number.
    writer->TipDates = false;
    struct Case {
        int32_t position;
        bool omit;
        const char* html;
    } cases[] = {
        {0, false, "<a href=\"p1\">Johan Peter Öberg</a>"},
        {1, false, "<a href=\"p1\">Johan Peter Öberg</a><sup class=\"cgn\">3</sup>"},
        {2, false,
         "<a title=\"Johan Peter Öberg\" href=\"p1\">Johan Peter<sup class=\"cgn\">3</sup> "
         "Öberg</a>"},
        {3, false, "<sup class=\"cgn\">3</sup><a href=\"p1\">Johan Peter Öberg</a>"},
        {2, true, "<a href=\"p1\">Johan Peter Öberg</a>"},
    };
    for (const Case& c : cases) {
        // The writer is reused, so a number placed by the case before must be removed first. The
        // text after the given names is cleared on its own line.
        writer->ClearTexts();
        writer->TextAfterGiven.clear();
        // The omit case first places the number and then omits it, which shows that the place is
        // emptied and not merely left unfilled.
        if (c.omit)
            writer->GenerationNumber(c.position, 3, false);
        writer->GenerationNumber(c.position, 3, c.omit);
        EXPECT_EQ(Box(), c.html) << c.position << c.omit;
    }
}

// Names and their tooltips are the project's text: markup in them stays text.
TEST_F(BoxNames, TooltipsAndNamesAreEscaped) {
    Configure("");
    writer->TipDates = false;
    int32_t context = 0;
    // In the tooltip the double quotes become single ones, which cannot end the attribute. The
    // script tags are dropped while the "x" between them stays, the existing entity &#233; is kept
    // as it is, and the ">" becomes &gt;.
    EXPECT_EQ(
        writer->GetNameHtml("Jo", "Jo \"Big\" <script>x</script> & &#233; > 1", Johan, context),
        "<a title=\"Jo 'Big' x & &#233; &gt; 1\" href=\"p1\">Jo</a>");
    Helpers().PeopleFilter->SetState(Maria, CQVPeopleFilter::IS);
    // The visible name is escaped in full instead: its quotes, ampersand and angle brackets all
    // appear as entities, so "<i>" shows as text and no tag is dropped.
    EXPECT_EQ(writer->GetBoxHtml(Maria, context),
              "<a href=\"p2\">Maria &quot;M&amp;M&quot; &lt;i&gt; Ström</a>");
    // With this state and context the title moves from the link to a span around it, and its text
    // is still escaped.
    Helpers().PeopleFilter->SetState(Johan, CQVPeopleFilter::ES);
    context = 3;
    EXPECT_EQ(writer->GetNameHtml("Jo", "A>B", Johan, context),
              "<span title=\"A&gt;B\"><a href=\"p1\">Jo</a></span>");
}

} // namespace
