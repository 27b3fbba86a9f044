#include "charts/CQVChartBuild.h"
#include "foundation/CGroupFile.h"
#include "foundation/CSetString.h"
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVDate.h"
#include "narrative/CTMGSVHPrincipal.h"
#include "narrative/CTMGSVHPrinterCodes.h"
#include "narrative/CTMGSentenceFormat.h"
#include "pages/BuildSettings.h"
#include "pages/CQVEventList.h"
#include "sitebuild/BuildAssembly.h"
#include "sitebuild/BuildParts.h"
#include "sitebuild/CQVPersonPagesBuild.h"
#include "sitebuild/CQVSentenceHandlers.h"
#include "sitebuild/DateWords.h"
#include "templating/CQVMemoFormatter.h"
#include "templating/CQVPageObjects.h"
#include "templating/CScriptDatabase.h"
#include "templating/CScriptPage.h"
#include "templating/IEventList.h"
#include "tests/narrative/FakeHandlers.h"
#include "tests/sitebuild/BuildFixture.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGExtExhibitLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(ExhibitOptions, EntryOfReferrerAndExhibitType) {
    BuildSettings settings;
    for (int i = 0; i < 42; ++i)
        settings.ExhibitOptions[static_cast<std::size_t>(i)] = 100 + i;
    EXPECT_EQ(settings.GetExhibitOption(0, 0), 100);
    EXPECT_EQ(settings.GetExhibitOption(2, 1), 108); // images of a person: 1 * 6 + 2
    EXPECT_EQ(settings.GetExhibitOption(5, 6), 141);
    struct Case {
        int exhibitType, referrerType;
    } outside[] = {{6, 0}, {-1, 0}, {0, 7}, {0, -1}};
    for (const Case& c : outside) {
        try {
            settings.GetExhibitOption(c.exhibitType, c.referrerType);
            ADD_FAILURE() << c.exhibitType << "," << c.referrerType;
        } catch (const QVError& error) {
            EXPECT_EQ(error.Number(), 9);
        }
    }
}

class SiteTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(site.Open()); }
    BuildSite site;
};

TEST_F(SiteTest, DatePrepareGivesTheSitesWords) {
    CQVDFile& sdf = site.Site();
    sdf.SetValue("Date Strings 2.Before Date Word", "avant");
    sdf.SetValue("Date Strings 2.After Date Word", "après");
    sdf.SetValue("Date Strings 2.Circa Date Word", "vers");
    sdf.SetValue("Date Strings 2.Say Date Word", "disons");
    sdf.SetValue("Date Strings 2.Between Date First Word", "entre");
    sdf.SetValue("Date Strings 2.Between Date Middle Word", "et");
    sdf.SetValue("Date Strings 2.FromTo Date First Word", "de");
    sdf.SetValue("Date Strings 2.FromTo Date Middle Word", "à");
    sdf.SetValue("Date Strings 2.Or Date Middle Word", "ou");
    sdf.SetValue("Date Strings 3.Month 3", "mars");
    sdf.SetValue("Date Strings 3.Month 10", "octobre");
    sdf.SetValue("Date Strings 4.Day Saturday", "samedi");
    CTMGDate date;
    DateWords::Date_Prepare(date, sdf, "Aaaa d Mmmm yyyy", "<br/>");
    struct Case {
        const char* value;
        const char* text;
    } cases[] = {
        {"119000305030000000000", "5 mars 1900"},
        {"119001005030000000000", "5 octobre 1900"},
        {"119000305000000000000", "avant 5 mars 1900"},
        {"119000305040000000000", "après 5 mars 1900"},
        {"119000000020000000000", "vers 1900"},
        {"119000000010000000000", "disons 1900"},
        {"119000000051910000000", "entre 1900 et 1910"},
        {"119000000071910000000", "de 1900 à 1910"},
        {"119000000061910000000", "1900 ou 1910"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(date.FormatTemplate(c.value), c.text) << c.value;
    EXPECT_EQ(date.GetWeekdayName(7), "samedi");

    // Dates on separate lines take the line break given, also when the layout was chosen
    // before the words.
    CTMGDate lifespan;
    lifespan.SetLifespanOption(3);
    lifespan.SetLifespanFormat(1);
    DateWords::Date_Prepare(lifespan, sdf, "Aaaa yyyy", "<br/>");
    EXPECT_EQ(
        lifespan.FormatLifespan("b. ", "119000305030000000000", "d. ", "119500000030000000000"),
        "1900<br/>1950");
}

// A handler that answers one variable with the variable's name and "!".
std::shared_ptr<ITMGSV> Named(const std::string& variable) {
    return std::make_shared<FakeHandler>(
        std::vector<std::pair<std::string, std::string>>{{variable, variable + "!"}});
}

TEST_F(SiteTest, HandlersAreRegisteredInTheirOrder) {
    CQVDFile& sdf = site.Site();
    sdf.SetValue("People Strings.Parent Sentence", "[P] was the child of [PAR].");
    sdf.SetValue("People Strings.Parent of Woman Sentence", "   ");
    sdf.SetValue("Index Strings.Master Index Range Word", "to");
    BuildSettings settings;
    settings.OutputFormat = 1;
    CTMGSentenceFormat format;
    CQVSentenceHandlers handlers;
    // Every kind but the date handler is a fake; the date handler is the program's own.
    SentenceHandlerSet fakes;
    fakes.Age = Named("A");
    fakes.Principal = std::make_shared<FakeHandler>(
        std::vector<std::pair<std::string, std::string>>{{"P", "Anna"}});
    fakes.Memo = Named("M");
    fakes.Place = Named("L");
    fakes.QV = Named("QVX");
    fakes.Source = Named("AUTHOR");
    auto personDate = std::make_shared<CTMGDate>();
    BuildAssembly::SentenceParts parts(sdf, settings, format);
    parts.PersonDate = personDate;
    parts.Overrides = fakes;
    BuildAssembly::SentenceHandlers(handlers, parts);

    std::vector<std::string> expected{"A", "P"};
    for (const std::string& name : CTMGSVDate(sdf, *personDate).GetVariables())
        expected.push_back(name);
    for (const char* name : {"M", "L", "QVX"})
        expected.push_back(name);
    std::vector<std::string> names = handlers.Dispatcher->GetVariables();
    ASSERT_GT(names.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + expected.size()), expected);
    EXPECT_EQ(handlers.PrincipalHandler, fakes.Principal);
    // One printer-code object serves both dispatchers, in plain text for text output.
    ASSERT_TRUE(handlers.PrinterCodes);
    EXPECT_FALSE(handlers.PrinterCodes->HTMLMode());
    std::vector<std::string> sourceNames = handlers.SourceDispatcher->GetVariables();
    EXPECT_EQ(sourceNames.front(), "AUTHOR");
    EXPECT_EQ(sourceNames.size(), 1 + handlers.PrinterCodes->GetVariables().size());
    EXPECT_EQ(format.Dispatcher(), handlers.Dispatcher.get());
    EXPECT_EQ(format.FormatText("[P] [BOLD:]x[:BOLD]"), "Anna x");

    EXPECT_EQ(handlers.Texts.WomanParentSentence, "[P] was the child of [PAR].");
    EXPECT_EQ(handlers.Texts.MasterRangeWord, " to ");
    EXPECT_EQ(handlers.Texts.BornAbbreviation,
              sdf.GetValue("Date Strings 1.Born Abbreviation") + " ");
    EXPECT_EQ(handlers.Dates.Person, personDate);

    // A source dispatcher still held elsewhere answers nothing once the build lets go.
    std::shared_ptr<CTMGSVD> sourceDispatcher = handlers.SourceDispatcher;
    handlers.Release();
    EXPECT_FALSE(handlers.Dispatcher);
    EXPECT_TRUE(sourceDispatcher->GetVariables().empty());
    EXPECT_TRUE(handlers.Dates.Subject);
    EXPECT_FALSE(handlers.Dates.Index);
}

TEST_F(SiteTest, DateFormattersTakeTheirTemplates) {
    CQVDFile& sdf = site.Site();
    sdf.SetValue("Dates.Person Date Format", "Aaaa yyyy");
    sdf.SetValue("Dates.Subject Date Format", "Aaaa d Mmmm yyyy");
    sdf.SetValue("Dates.Index Date Format", "Aaaa Mmm yyyy");
    sdf.SetValue("Dates.Site Activity Date Format", "Aaaa yyyy-mm-dd");
    sdf.SetValue("Dates.Subject Lifespan Option", "Dates on separate lines");
    BuildSettings settings;
    settings.LineBreak = "<br>";
    CTMGSentenceFormat format;
    CQVSentenceHandlers handlers;
    BuildAssembly::SentenceHandlers(handlers, {sdf, settings, format});
    const std::string value = "119000305030000000000";
    struct Case {
        std::shared_ptr<CTMGDate> date;
        const char* text;
    } cases[] = {
        {handlers.Dates.Person, "1900"},       {handlers.Dates.Subject, "5 March 1900"},
        {handlers.Dates.Index, "Mar 1900"},    {handlers.Dates.ChartBox, "Mar 1900"},
        {handlers.Dates.ChartTip, "Mar 1900"}, {handlers.Dates.SiteActivity, "1900-03-05"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.date);
        EXPECT_EQ(c.date->FormatTemplate(value), c.text);
    }
    // Persons take the subject's lifespan layout.
    EXPECT_EQ(handlers.Dates.Person->LifespanOption(), 3);
    EXPECT_EQ(handlers.Dates.Person->FormatLifespan("", value, "", "119500000030000000000"),
              "1900<br>1950");
}

// The event list of a person entry as a test sees it.
class FakeEventList : public IEventList {
public:
    const CTMGTag* Events_AddCurrent(CTMGEventLoader&) override {
        if (!HasSentence)
            return nullptr;
        Tags.push_back(std::make_unique<CTMGTag>());
        return Tags.back().get();
    }
    void Events_RemoveLast() override { Tags.pop_back(); }
    std::vector<std::unique_ptr<CTMGTag>> Tags;
    bool HasSentence = true;
};

TEST(HelperObjects, OfAFixtureProject) {
    BuildSite site;
    std::vector<int16_t> pronouns;
    auto fakes = std::make_shared<SentenceHandlerSet>();
    fakes->Principal = std::make_shared<FakeHandler>(
        std::vector<std::pair<std::string, std::string>>{{"P", "Anna"}});
    fakes->SetPronouns = [&](int16_t p) { pronouns.push_back(p); };
    site.SentenceHandlers = fakes;
    ASSERT_TRUE(site.Open());
    CQVBuild& build = site.Build();
    bool checked = false;
    std::weak_ptr<CTMGPersonLoader> personLoader;
    std::weak_ptr<CTMGSVD> dispatcher;
    std::weak_ptr<CScriptDatabase> database;
    build.SetStep(BuildStep::ChartPages, [&](CQVBuild& b) {
        BuildParts& h = *b.Parts();
        checked = true;
        personLoader = h.Loaders.PersonLoader;
        dispatcher = h.Handlers.Dispatcher;
        ASSERT_TRUE(h.Loaders.PersonLoader && h.Loaders.EntryPersonLoader && h.Loaders.NameLoader &&
                    h.Loaders.PlaceLoader);
        ASSERT_TRUE(h.EventList && h.EventSentences && h.PlaceLinks);
        EXPECT_EQ(h.EventList->Count(), 0);
        ASSERT_TRUE(h.PeopleFilter);
        // The chart state was made last, over the one page context of the build.
        ASSERT_TRUE(h.Charts);
        EXPECT_EQ(h.Charts->Svc().Context.Page, h.PageContext.Page);
        EXPECT_EQ(h.Charts->Svc().Context.Persons, h.Loaders.PersonLoader.get());
        EXPECT_EQ(h.PageContext.PersonLinks, &h.PersonPages->Links());
        EXPECT_GT(h.PeopleRecords, 0);
        EXPECT_EQ(b.PeopleRecords, h.PeopleRecords);
        EXPECT_TRUE(h.Loaders.PersonLoader->LoadPerson(3));
        // Flag labels of person entries are proper-cased.
        int flags = 0;
        h.Loaders.EntryPersonLoader->FlagCount(flags);
        std::vector<std::string> labels;
        for (int i = 0; i < flags; ++i)
            labels.push_back(h.Loaders.EntryPersonLoader->FlagLabel(i));
        EXPECT_NE(std::find(labels.begin(), labels.end(), "Research Status"), labels.end());
        // Page contexts carry their link items; the Database object names the data set.
        ASSERT_TRUE(h.PageObjects);
        database = h.PageObjects->ScriptDatabase;
        EXPECT_TRUE(h.PageObjects->PageContext->NextPageItem());
        EXPECT_TRUE(h.PageObjects->ExhibitPageContext->PreviousPageItem());
        EXPECT_EQ(h.PageObjects->ScriptDatabase->Name(), "family");
        EXPECT_EQ(h.PageObjects->ScriptDatabase->Memo(), "The main data set.<br>Second line.");
        // The project's image folder is not on this machine: no search folder.
        EXPECT_EQ(h.Loaders.ExhibitLoader->SearchFolder(), "");
        EXPECT_TRUE(Contains(h.Loaders.ExhibitLoader->ImageExtensions, "|jpg|"));
        EXPECT_EQ(h.Loaders.ExhibitLoader->ImageExtensions.front(), '|');
        EXPECT_TRUE(h.PageFile->FixNB() && h.SecondPageFile->FixNB());
        // Event memos: pronouns off while formatting, back afterwards; the list as before.
        FakeEventList events;
        h.MemoFormatter->SetEventList(&events);
        EXPECT_EQ(
            h.MemoFormatter->FormatEventMemo(3, *h.Loaders.EventLoader, "[P] [BOLD:]x[:BOLD]"),
            "Anna <b>x</b>");
        EXPECT_TRUE(events.Tags.empty());
        EXPECT_EQ(h.MemoFormatter->FormatEventMemo(999, *h.Loaders.EventLoader, "[P]"), "");
        events.HasSentence = false;
        EXPECT_EQ(h.MemoFormatter->FormatEventMemo(3, *h.Loaders.EventLoader, "[P]"), "");
        const int16_t setting = b.Settings().PronounSubstitution;
        EXPECT_EQ(pronouns, (std::vector<int16_t>{0, setting, 0, setting, 0, setting}));
        h.MemoFormatter->SetEventList(nullptr);
    });
    build.MakeSite(true, true);
    EXPECT_TRUE(checked);

    const std::string log = site.Log();
    for (const char* status :
         {"Starting helper object initialization...", "Setting people groups...",
          "Initializing sentence formatter...", "Helper objects initialization complete."})
        EXPECT_TRUE(Contains(log, status)) << status;
    EXPECT_FALSE(Contains(log, "Alternate Image Folder"));
    // Released with the project; the window's tag types of the project stay.
    EXPECT_FALSE(build.Parts());
    EXPECT_TRUE(personLoader.expired());
    EXPECT_TRUE(dispatcher.expired());
    EXPECT_TRUE(database.expired());
    EXPECT_TRUE(build.ProjectTagTypes());
}

// quorvel.ini's ForceSubjectRoleVersion reached no build: the site's subject role rule held
// for every TMG version.
TEST(HelperObjects, SubjectRoleRuleHoldsBelowTheForcedVersionOnly) {
    struct Case {
        std::optional<int32_t> forcedFrom;
        int16_t rule;
    } cases[] = {{std::nullopt, 1}, {10, 1}, {9, 0}, {5, 0}}; // the family project is TMG 9
    for (const Case& c : cases) {
        BuildSite site;
        site.ForceSubjectRoleVersion = c.forcedFrom;
        ASSERT_TRUE(site.Open());
        site.Site().SetValue("Names.Subject Role Rule", "Subject Alone");
        CQVBuild& build = site.Build();
        ASSERT_TRUE(build.Options_Load());
        ASSERT_TRUE(build.Project_Open(true)) << site.Out();
        // Looked at, not held: the handler keeps loaders that must go before the project closes.
        ASSERT_TRUE(build.Parts());
        const auto* principal =
            dynamic_cast<CTMGSVHPrincipal*>(build.Parts()->Handlers.PrincipalHandler.get());
        ASSERT_TRUE(principal);
        EXPECT_EQ(principal->SubjectRoleRule(), c.rule) << c.forcedFrom.value_or(-1);
        build.Project_Close();
    }
}

// Closing a project outside a build (as the narrate tool does) left the script host holding
// the Exhibit object, whose exhibit loader then closed its table on the freed project.
TEST_F(SiteTest, ClosingTheProjectReleasesItsExhibitLoader) {
    CQVBuild& build = site.Build();
    ASSERT_TRUE(build.Options_Load());
    ASSERT_TRUE(build.Project_Open(true)) << site.Out();
    std::weak_ptr<CTMGExtExhibitLoader> loader = build.Parts()->Loaders.ExhibitLoader;
    ASSERT_FALSE(loader.expired());
    build.Project_Close();
    EXPECT_TRUE(loader.expired());
}

TEST_F(SiteTest, MissingAlternateFolderIsLoggedAndTheBuildGoesOn) {
    site.Site().SetValue("Exhibits.Alternate Image Folder", "/no/such/folder");
    site.Site().SetValue("Language.HTML Character Set", "UTF-8");
    bool ansi = false;
    site.Build().SetStep(BuildStep::ChartPages,
                         [&](CQVBuild& b) { ansi = !b.Parts()->PageFile->UTF8(); });
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed);
    EXPECT_TRUE(ansi) << "only the exact lower-case utf-8 switches to UTF-8";
    EXPECT_TRUE(Contains(site.Log(), "Alternate Image Folder '/no/such/folder' does not exist."));
}

} // namespace
