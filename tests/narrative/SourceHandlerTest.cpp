/*
 * Tests how the source variables of footnote templates get their values. A project built from text
 * descriptions is opened and a handler is made on its loaders; each test then hands the handler
 * one citation entry with SetSource and reads variables back through GetValue. What a variable
 * yields therefore depends on the entry set last, and a changed entry has to be set again before
 * it counts. The last two tests put the same handler behind a dispatcher and read whole footnotes,
 * first from templates written in the test, then through the page's footnote table.
 */
#include "narrative/CQVCitations.h"
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVHPrinterCodes.h"
#include "narrative/CTMGSVSource.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/CitationEntry.h"
#include "narrative/ICitationHost.h"
#include "platform/base/QVError.h"
#include "tests/tmg/TestProject.h"
#include "tmg/CTMGCitationLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGRepositoryLoader.h"
#include "tmg/CTMGStyleFormatter.h"

#include "NarrativeTestSite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// An overlay table takes the place of the family table with the same suffix as a whole; rows are
// not merged. An overlay for table U must therefore list every row the test needs, while tables it
// doesn't name stay as the family project has them.
TMGFixture::Project FamilyWith(const std::string& overlayText) {
    TMGFixture::Project project = TestProject::Family();
    TMGFixture::Project overlay = TMGFixture::ParseDescription(overlayText, "overlay");
    for (auto& [suffix, table] : overlay.Tables)
        project.Tables[suffix] = table;
    return project;
}

TMGFixture::Project FamilyWithSources() {
    std::ifstream file(std::string(QV_SOURCE_DIR) + "/tests/fixtures/sources.tmgdesc");
    std::ostringstream text;
    text << file.rdbuf();
    return FamilyWith(text.str());
}

// The family project with the source elements of sources.tmgdesc, its loaders open.
class SourceProject {
public:
    // The data set number is set before the styles and tables are loaded. A project that cannot be
    // opened throws from here, so no test goes on with a half-opened one.
    explicit SourceProject(const TMGFixture::Project& description) : project(description) {
        project.Attach(db);
        if (!db.OpenDataset())
            throw db.LastOpenError().value();
        db.DSID = 1;
        formatter->LoadStyles(db);
        names.OpenTable(db, false);
        places.OpenTable(db);
        repositories.OpenTable(db);
    }
    std::unique_ptr<CTMGSVSource> Handler(const CQVDFile& sdf) {
        return std::make_unique<CTMGSVSource>(
            sdf, db, names, places, repositories, [](int32_t person, const std::string& caption) {
                // The caption goes into the link exactly as it arrives. Where a test expects an
                // escaped name inside a link, the escaping has to be done before this callback is
                // reached.
                return "<a href=\"p" + std::to_string(person) + ".htm\">" + caption + "</a>";
            });
    }
    // Member order matters. The project is declared first and so is destroyed last, after the
    // database and the loaders; the formatter has to stand before the name and place loaders,
    // whose initialisers use it.
    TestProject project;
    CTMGDB db;
    std::shared_ptr<CTMGStyleFormatter> formatter = std::make_shared<CTMGStyleFormatter>();
    CTMGNameLoader names{formatter};
    CTMGPlaceLoader places{formatter};
    CTMGRepositoryLoader repositories;
};

// The handler is declared after the project and the site it is built on, so it is destroyed before
// them.
class SourceHandlerTest : public testing::Test {
protected:
    void SetUp() override {
        // The conjunction is set before the handler is made, so it is there whether it is read at
        // construction or with each value.
        site.Sdf().SetValue("People Strings.Multiple People Conjunction", "and");
        handler = p.Handler(site.Sdf());
    }
    // The tag is null because the values come from the entry given to SetSource. With conditional
    // true the variable is read as if inside a "<...>" group, where a missing value gives ""
    // instead of a substitute text.
    std::string Value(const std::string& variable, bool conditional = false) {
        return handler->GetValue(nullptr, variable, -1, conditional, false);
    }
    // Info holds the data groups separated by "$!&", the first piece being group 1. In "$!&Short"
    // group 1 is empty and group 2, the short title, is "Short". The title is a field of its own.
    static CitationEntry Entry(int32_t sourceNumber, const std::string& info = "") {
        CitationEntry entry;
        entry.SourceNumber = sourceNumber;
        entry.Title = "Parish book";
        entry.Info = info;
        return entry;
    }
    SourceProject p{FamilyWithSources()};
    NarrativeTestSite site;
    std::unique_ptr<CTMGSVSource> handler;
};

// The whole list is compared, so order and repeats count: TITLE stands at both ends, which shows
// that a repeated element is not dropped.
TEST_F(SourceHandlerTest, ElementsOfTheDataSetInTableOrder) {
    const std::vector<std::string> expected = {"TITLE",
                                               "SHORT TITLE",
                                               "DATE",
                                               "SHORT DATE",
                                               "AUTHOR",
                                               "COMPILER",
                                               "PUBLISHER",
                                               "PUBLISHER ADDRESS",
                                               "REPOSITORY",
                                               "REPOSITORY ADDRESS",
                                               "REPOSITORY REFERENCE",
                                               "REPOSITORY MEMO",
                                               "TEXT",
                                               "CITATION DETAIL",
                                               "CD",
                                               "CD2",
                                               "CD3",
                                               "CD4",
                                               "CD0",
                                               "CREF",
                                               "CM",
                                               "VOLUME",
                                               "TITLE"};
    EXPECT_EQ(handler->GetVariables(), expected);
    EXPECT_EQ(handler->Name(), "Source Variable Handler");
}

TEST_F(SourceHandlerTest, ADataSetWithoutElementsIsAnError) {
    // None of the three rows serves data set 1: the first belongs to data set 2, the second is
    // marked as deleted, and the third has a blank name and data set 0. A table that merely has
    // rows is not enough.
    SourceProject none(FamilyWith("table U\ncolumns ELEMENT | GROUPNUM | DSID\n"
                                  "[OTHER SET] | 5 | 2\n* [DELETED] | 5 | 1\n[] | 1 | 0\n"));
    try {
        // The error is expected while the handler is being built, before any variable is asked
        // for.
        none.Handler(site.Sdf());
        FAIL() << "no error";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), -1);
        EXPECT_EQ(e.Description(), "No elements defined for dataset");
        EXPECT_NE(e.Source().find("CTMGSVSource.LoadElements"), std::string::npos);
    }
}

TEST_F(SourceHandlerTest, EmptyGroupsTakeTheirDefaultsOutsideConditionalGroups) {
    // Group 1 holds "title from info", yet TITLE must give "Parish book": the entry's Title field
    // wins over the group. Group 3 is "1901" and group 4 is empty, which is the case SHORT DATE
    // needs.
    handler->SetSource(Entry(7, "title from info$!&$!&1901$!&"));
    struct Case {
        const char* variable;
        const char* value;
        const char* conditional;
    } cases[] = {
        {"TITLE", "Parish book", "Parish book"},
        {"SHORT TITLE", "Parish book", ""}, // group 2 falls back on group 1
        {"SHORT DATE", "1901", ""},         // group 4 on group 3
        {"PUBLISHER", "n.pub.", ""},
        {"PUBLISHER ADDRESS", "n.p.", ""},
        {"COMPILER", "(source unknown) compiler", ""},
        {"VOLUME", "(source unknown) volume", ""}, // group 0 has no value
        {"REPOSITORY", "(source unknown) repository", ""},
        {"Text", "(source unknown) text", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        // The unconditional read comes first on purpose. If the default it returns were stored as
        // the value, the conditional read after it would give that default instead of "".
        EXPECT_EQ(Value(c.variable), c.value);
        EXPECT_EQ(Value(c.variable, true), c.conditional);
    }
    // A default never outlives the value it stands for.
    CitationEntry next = Entry(7, "$!&Short$!&$!&$!&$!&$!&$!&$!&$!&$!&$!&$!&$!&$!&Pub");
    handler->SetSource(next);
    EXPECT_EQ(Value("SHORT TITLE"), "Short");
    EXPECT_EQ(Value("PUBLISHER"), "Pub");
    // Groups 3 and 4 are both empty in this entry, so there is no date to fall back on. A default
    // kept from the first entry would show up here as "1901".
    EXPECT_EQ(Value("SHORT DATE"), "(source unknown) short date");
}

TEST_F(SourceHandlerTest, AlternativesOfDetailTextAndMemo) {
    CitationEntry entry = Entry(7);
    // The parts are split at "||" and lose their outer blanks, so " p. 1 || p. 2 ||p. 3" gives "p.
    // 1", "p. 2" and "p. 3". CD reads the first part and CD2 the second; CD4 lies past the last
    // one and CD0 matches none, so both count as missing.
    entry.Detail = " p. 1 || p. 2 ||p. 3";
    entry.Text = "only text";
    entry.Memo = "first||second";
    entry.Reference = "ref||erence";
    handler->SetSource(entry);
    struct Case {
        const char* variable;
        const char* value;
    } cases[] = {
        {"CD", "p. 1"},
        {"CITATION DETAIL", "p. 1"},
        {"CD2", "p. 2"},
        {"CD3", "p. 3"},
        {"CD4", "(source unknown) cd4"},
        {"CD0", "(source unknown) cd0"},
        {"TEXT", "only text"},
        {"CM", "first"},
        {"CREF", "ref||erence"}, // the reference has no alternatives
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        EXPECT_EQ(Value(c.variable), c.value);
    }
    EXPECT_EQ(Value("CD4", true), "");

    // Without "||" the whole detail is the first part. The same handler is used again, so a second
    // part left over from the entry before would show as "p. 2".
    entry.Detail = "folio 12";
    handler->SetSource(entry);
    EXPECT_EQ(Value("CD"), "folio 12");
    EXPECT_EQ(Value("CD2"), "(source unknown) cd2");
    EXPECT_EQ(Value("CD2", true), "");
}

TEST_F(SourceHandlerTest, PeopleGroupsInTheNameFormatOfEachKind) {
    // People are separated by ";" and the surname from the given name by ",", with blanks around
    // either ignored, as "Roe ,Richard" checks. The names are the sixth piece of Info and
    // "Committee" the eighth; having no comma, "Committee" reads the same in all three formats.
    CitationEntry entry =
        Entry(7, "$!&$!&$!&$!&$!&Smith, John; Doe, Jane;Roe ,Richard$!&$!&Committee");
    struct Case {
        int16_t kind;
        const char* author;
    } cases[] = {
        {0, "John Smith, Jane Doe and Richard Roe"},    // "GivenName Surname"
        {1, "Smith, Doe and Roe"},                      // "Surname"
        {2, "Smith, John, Doe, Jane and Roe, Richard"}, // "Surname, GivenName"
    };
    for (const Case& c : cases) {
        entry.Kind = c.kind;
        handler->SetSource(entry);
        EXPECT_EQ(Value("AUTHOR"), c.author) << c.kind;
        EXPECT_EQ(Value("COMPILER"), "Committee") << c.kind;
    }

    entry.Kind = 0;
    // The semicolon that ends "&quot;" must not separate two people, or "O&quot;Hara, Sean" would
    // be cut after "O&quot". "Ng" has no given name and stands alone.
    entry.Info = "$!&$!&$!&$!&$!&O&quot;Hara, Sean; Ng$!&";
    handler->SetSource(entry);
    EXPECT_EQ(Value("AUTHOR"), "Sean O&quot;Hara and Ng");

    // A source person wins over the group's text.
    entry.People = {5, 0, 9, 0, 0};
    // The first place in People goes with AUTHOR and the third with COMPILER. A zero means that no
    // person is given there.
    handler->SetSource(entry);
    EXPECT_EQ(Value("AUTHOR"), "<a href=\"p5.htm\">Erik Öberg</a>");
    EXPECT_EQ(Value("COMPILER"), "<a href=\"p9.htm\">Hanna Holm</a>");
    // The name format of the kind holds for a linked person too: kind 1 leaves only the surname in
    // the caption.
    entry.Kind = 1;
    handler->SetSource(entry);
    EXPECT_EQ(Value("AUTHOR"), "<a href=\"p5.htm\">Öberg</a>");
    // A person who cannot be found falls back on the text.
    entry.People = {999, 0, 0, 0, 0};
    entry.Kind = 0;
    handler->SetSource(entry);
    EXPECT_EQ(Value("AUTHOR"), "Sean O&quot;Hara and Ng");
}

// Regression: the names of a source's people (its author, compiler, a repository that is a
// person) went into footnotes and source pages as markup, and so did an ampersand of the
// names the source's own text lists. A person's name is text wherever it comes from.
TEST(SourceHandlerNames, PeopleNamesAreWrittenAsText) {
    std::ifstream file(std::string(QV_SOURCE_DIR) + "/tests/fixtures/family.tmgdesc");
    std::ostringstream family;
    family << file.rdbuf();
    std::string text = family.str();
    const std::string johan = "\n1 | Johan | 0\n";
    // The row is replaced by its exact text, so the test stops here if the fixture no longer holds
    // it; replace() with a position of npos would throw.
    ASSERT_NE(text.find(johan), std::string::npos);
    text.replace(text.find(johan), johan.size(), "\n1 | Johan<script>x()</script> | 0\n");
    TMGFixture::Project project = TMGFixture::ParseDescription(text, "family");
    // Only table U is taken over. FamilyWithSources also returns the unchanged family tables, and
    // copying those would undo the altered name. The temporary project lives until the loop ends
    // because the range refers to a member of it.
    for (auto& [suffix, table] : FamilyWithSources().Tables)
        if (suffix == "U")
            project.Tables[suffix] = table;
    SourceProject p(project);
    NarrativeTestSite site;
    site.Sdf().SetValue("People Strings.Multiple People Conjunction", "and");
    std::unique_ptr<CTMGSVSource> handler = p.Handler(site.Sdf());
    auto value = [&](const char* variable) {
        return handler->GetValue(nullptr, variable, -1, false, false);
    };

    CitationEntry entry;
    entry.SourceNumber = 3; // kept by Johan
    entry.Title = "Family papers";
    // "Smith & Sons" is the surname and "<b>Tom</b>" the given name, so the two change places and
    // both are escaped. The "&quot;" already in the data must stay as it is and not become
    // "&amp;quot;".
    entry.Info = "$!&$!&$!&$!&$!&Smith & Sons, <b>Tom</b>; O&quot;Hara, Sean";
    entry.People = {0, 0, 1, 0, 0};
    handler->SetSource(entry);
    // Only the start of the value is compared, up to the end of the given name. The link's own tag
    // stays markup while the tags inside the name become text.
    const std::string linked = "<a href=\"p1.htm\">Johan&lt;script&gt;x()&lt;/script&gt;";
    EXPECT_TRUE(value("COMPILER").starts_with(linked)) << value("COMPILER");
    EXPECT_TRUE(value("REPOSITORY").starts_with(linked)) << value("REPOSITORY");
    EXPECT_EQ(value("AUTHOR"), "&lt;b&gt;Tom&lt;/b&gt; Smith &amp; Sons and Sean O&quot;Hara");
}

TEST_F(SourceHandlerTest, RepositoryGroups) {
    // Info is empty here, so the values can only come from the project's tables, found by the
    // source number. This repository has no address, which gives "" when read conditionally.
    handler->SetSource(Entry(1));
    EXPECT_EQ(Value("REPOSITORY"), "Landsarkivet i Lund");
    EXPECT_EQ(Value("REPOSITORY REFERENCE"), "LLA/1234");
    EXPECT_EQ(Value("REPOSITORY MEMO"), "Regional archive.");
    EXPECT_EQ(Value("REPOSITORY ADDRESS", true), "");

    // A repository that is a person: the person's linked name.
    handler->SetSource(Entry(3));
    EXPECT_EQ(Value("REPOSITORY"), "<a href=\"p1.htm\">Johan Öberg</a>");
    EXPECT_EQ(Value("REPOSITORY REFERENCE"), "box 3");

    // An address place.
    handler->SetSource(Entry(5));
    EXPECT_EQ(Value("REPOSITORY"), "Minnesota Historical Society");
    EXPECT_EQ(Value("REPOSITORY ADDRESS"), "Minneapolis, Minnesota, USA");
    EXPECT_EQ(Value("REPOSITORY REFERENCE"), "box 7");

    // No primary repository: the groups keep what the data groups say.
    handler->SetSource(Entry(7, "$!&$!&$!&$!&$!&$!&$!&$!&$!&$!&$!&$!&$!&$!&$!&$!&$!&$!&$!&$!&$!&"
                                "Archive from the data"));
    EXPECT_EQ(Value("REPOSITORY"), "Archive from the data");
}

TEST_F(SourceHandlerTest, AngleBracketsOfTheDataReachThePageAsText) {
    // A doubled bracket stands for one: "<<x>>" and "<y>" both come out with single escaped
    // brackets, and the unpaired ">" before z is escaped as well.
    handler->SetSource(Entry(7, "x$!&Short <<x>> <y> >z"));
    EXPECT_EQ(Value("SHORT TITLE"), "Short &lt;x&gt; &lt;y&gt; &gt;z");
}

TEST_F(SourceHandlerTest, FootnotesThroughTheSourceDispatcher) {
    CTMGSVD dispatcher;
    // Ownership moves to a shared pointer, which the dispatcher takes. The fixture's handler is
    // null from here on, so Value() must not be called in this test.
    std::shared_ptr<CTMGSVSource> shared(handler.release());
    dispatcher.AddHandler(shared);
    auto codes = std::make_shared<CTMGSVHPrinterCodes>();
    codes->SetHTMLMode(true);
    codes->LoadCodes(false);
    dispatcher.AddHandler(codes);
    CTMGSentenceFormat engine;

    CitationEntry entry = Entry(5, "$!&$!&$!&$!&$!&Smith, John; Doe, Jane");
    entry.Detail = "p. 4||p. 5";
    entry.Kind = 2;
    shared->SetSource(entry);
    // Kind 2 puts surnames first. The publisher variables stand outside groups and take their
    // defaults, while CD2 has a second part, "p. 5", so its group stays together with the comma in
    // it.
    EXPECT_EQ(engine.FormatSourceTemplate(
                  dispatcher, "[AUTHOR]. [ITAL:][TITLE][:ITAL] ([PUBLISHER ADDRESS]: "
                              "[PUBLISHER])<, [CD2]>. <[REPOSITORY], >[REPOSITORY ADDRESS]"),
              "Smith, John and Doe, Jane. <i>Parish book</i> (n.p.: n.pub.), p. 5. "
              "Minnesota Historical Society, Minneapolis, Minnesota, USA.");

    entry.Detail = "folio 9";
    shared->SetSource(entry);
    // This detail has no second part, so the CD2 group vanishes along with its comma and the CD
    // group follows the title directly. The template has no full stop; the one expected is added
    // by the formatting.
    EXPECT_EQ(engine.FormatSourceTemplate(dispatcher, "[TITLE]<, [CD2]><, [CD]>"),
              "Parish book, folio 9.");
}

// The footnote table hands each entry to the real handler before its template is expanded.
TEST_F(SourceHandlerTest, FootnoteTextsOfAPage) {
    class Host : public ICitationHost {
    public:
        // A logged error fails the test. The other functions return their text unchanged or no
        // link at all, so the footnote shows what the handler and the engine produced.
        void LogError(const std::string& text) override { ADD_FAILURE() << text; }
        std::string Source_FixURL(const std::string& text) override { return text; }
        std::string Source_Link(int32_t) override { return {}; }
        std::string Source_SuppressEMail(const std::string& text) override { return text; }
        std::string FormatMemo(const std::string& text) override { return text; }
    } host;
    CTMGSVD dispatcher;
    std::shared_ptr<CTMGSVSource> shared(handler.release());
    dispatcher.AddHandler(shared);
    CTMGSentenceFormat engine;
    auto citations = std::make_shared<CTMGCitationLoader>();
    citations->OpenTable(p.db);
    CQVCitations table({citations, nullptr, &host, &engine, &dispatcher, shared.get(), 0});
    table.SetShowCitations(true);
    table.AddCitations("E", 1);
    ASSERT_EQ(table.Count(), 1);
    const std::string footnote = table.CitationText(0);
    // Title and detail come from the project's tables here, not from an entry built in the test,
    // so finding both shows that the table set the handler's source. Only these parts are looked
    // for, which leaves the template's wording and punctuation open.
    EXPECT_NE(footnote.find("Malmö S:t Petri parish register, births 1840-1900"), std::string::npos)
        << footnote;
    EXPECT_NE(footnote.find("folio 12"), std::string::npos) << footnote;
}

} // namespace
