#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVHPrincipal.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/IQVPeopleVisibility.h"
#include "narrative/ITMGEventPeople.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/IChoiceLists.h"
#include "tests/tmg/TestProject.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGStyleFormatter.h"
#include "tmg/CTMGTag.h"

#include "FakeHandlers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

// People added to the family for these tests: 30 of unknown sex whose name holds markup
// characters, 31 whose name ends with a full stop.
const char* ExtraPeople = R"(
table $
columns PER_NO | REF_ID | FATHER | MOTHER | SEX | LIVING | PBIRTH | PDEATH | DSID
30 | 30 | 7 | 4 | ? | N | 119100101030000000000 | 100000000030000000000 | 1
31 | 31 | 0 | 0 | M | N | 119120101030000000000 | 100000000030000000000 | 1

table N
columns RECNO | NPER | ALTYPE | PRIMARY | DSID | STYLEID
31 | 30 | 8 | T | 1 | 1
32 | 31 | 8 | T | 1 | 1

table ND
columns UID | VALUE | DSID
40 | Kim "K" | 0
41 | Lund & <Son> | 0
42 | Jr. | 0

table NPV
columns RECNO | UID | TYPE | DSID
31 | 40 | 3 | 0
31 | 41 | 5 | 0
32 | 30 | 3 | 0
32 | 25 | 5 | 0
32 | 42 | 6 | 0
)";

TMGFixture::Project FamilyWithExtras() {
    std::ifstream file(std::string(QV_SOURCE_DIR) + "/tests/fixtures/family.tmgdesc");
    std::stringstream text;
    text << file.rdbuf() << ExtraPeople;
    return TMGFixture::ParseDescription(text.str(), "family + extras");
}

class NoChoiceLists : public IChoiceLists {
public:
    std::string IniList(const std::string&) override { return ""; }
    std::string FileList(const std::string&) override { return ""; }
    std::string FolderList(const std::string&) override { return ""; }
};

// The people filter as the handler sees it: names hidden, people excluded or limited.
class FakeVisibility : public IQVPeopleVisibility {
public:
    std::set<int32_t> HiddenNames, Excluded, Limited;
    bool ShowName(int32_t person, int32_t) const override { return !HiddenNames.count(person); }
    bool ShowNameForGroup(int32_t person, int32_t) const override {
        return !HiddenNames.count(person);
    }
    bool IsIncluded(int32_t person) const override {
        return person >= 1 && !Excluded.count(person);
    }
    bool IsLimited(int32_t person) const override { return Limited.count(person) > 0; }
};

// The people of the event, loaded when first asked for.
class FakeEventPeople : public ITMGEventPeople {
public:
    std::vector<std::pair<int32_t, std::string>> People;
    int32_t Loads = 0;
    void Reset() override { m_loaded = false; }
    void LoadTag(int32_t, int32_t) override {
        ++Loads;
        m_loaded = true;
    }
    bool IsLoaded() const override { return m_loaded; }
    int32_t Count() const override { return static_cast<int32_t>(People.size()); }
    int32_t PersonAt(int32_t position) const override {
        return People.at(static_cast<std::size_t>(position)).first;
    }
    CSetLong PeopleWithRole(const std::string& role) const override {
        CSetLong found;
        for (const auto& [person, itsRole] : People)
            if (NarrativeText::Upper(itsRole) == NarrativeText::Upper(role))
                found.Add(person);
        return found;
    }

private:
    bool m_loaded = false;
};

// Person pages "p<number>.htm", or none at all.
class PagesHost : public FakeHost {
public:
    bool NoPages = false;
    std::string PersonPage_HREF(int32_t person) override {
        return NoPages ? "" : FakeHost::PersonPage_HREF(person);
    }
};

CTMGTag Event(int32_t recNo, int32_t per1, int32_t per2, int16_t group,
              const std::string& date = "119040404030000000000") {
    CTMGTag tag;
    tag.TagType = CTMGTag::KindEvent;
    tag.RecNo = recNo;
    tag.Per1 = per1;
    tag.Per2 = per2;
    tag.TagGroup = group;
    tag.TagDate = date;
    return tag;
}

// The family project open with the real name and person loaders, the program's property
// definitions, and the handler registered with a dispatcher that drives the sentence engine.
class PersonHandlerTest : public ::testing::Test {
protected:
    PersonHandlerTest() : project(FamilyWithExtras()) {
        project.Attach(db);
        if (!db.OpenDataset())
            throw db.LastOpenError().value();
        db.DSID = 1;
        formatter->LoadStyles(db);
        names->OpenTable(db, false);
        persons->OpenTable(db);
        subject.OpenTable(db);
        NoChoiceLists lists;
        docs.Properties_Load(std::string(QV_SOURCE_DIR) + "/data/pd.xml", lists);
        docs.Values_Create();
        sdf.SetValue("People Strings.Multiple People Conjunction", ", and");
    }

    // Creates the handler from the settings as they are now.
    CTMGSVHPrincipal& Handler() {
        if (!handler) {
            handler =
                std::make_shared<CTMGSVHPrincipal>(sdf, db.VersionMajor, names, persons, filter);
            handler->SetHost(&host);
            handler->SetAgeHandler([](const std::string&, int32_t person, bool exact) {
                if (person == 8)
                    return std::string(); // no birth date to count from
                return (exact ? "exactly " : "") + std::to_string(person + 20);
            });
            handler->SetNameTemplates(templates);
            dispatcher.AddHandler(handler);
            engine.SetDispatcher(&dispatcher);
            engine.SetHost(&host);
            engine.SetMemoHandler(&hooks);
            engine.SetPlaceHandler(&hooks);
            engine.SetWitnessList(&witnesses);
        }
        return *handler;
    }

    // The sentence of the template for the tag in the entry of person, markers removed.
    std::string Say(const CTMGTag& tag, const std::string& sentence, int32_t person) {
        Handler();
        EXPECT_TRUE(subject.LoadPerson(person));
        std::string out =
            engine.FormatSentence(&tag, sentence, tag.Per1 != 0 && tag.Per2 != 0, &subject, false);
        std::erase_if(out, [](char c) { return c >= 0 && c <= 6; });
        return out;
    }

    TestProject project;
    CTMGDB db;
    std::shared_ptr<CTMGStyleFormatter> formatter = std::make_shared<CTMGStyleFormatter>();
    std::shared_ptr<CTMGNameLoader> names = std::make_shared<CTMGNameLoader>(formatter);
    std::shared_ptr<CTMGPersonLoader> persons = std::make_shared<CTMGPersonLoader>();
    std::shared_ptr<FakeVisibility> filter = std::make_shared<FakeVisibility>();
    CTMGPersonLoader subject;
    CQVSiteDocuments docs;
    CQVDFile sdf{docs};
    std::array<std::string, CTMGSVHPrincipal::NameTemplateCount> templates{};
    std::shared_ptr<CTMGSVHPrincipal> handler;
    CTMGSVD dispatcher;
    CTMGSentenceFormat engine;
    PagesHost host;
    FakeHooks hooks;
    FakeEventPeople witnesses;
};

struct Case {
    const char* sentence;
    const char* expected;
};

} // namespace

// Karl Öberg (3, son of Johan 1 and Maria 2) married Elsa Lind (6, no parents recorded).
TEST_F(PersonHandlerTest, NamesParentsAndPronounsOfTheSubjectsMarriage) {
    const CTMGTag marriage = Event(46, 3, 6, 6);
    const std::vector<Case> cases = {
        {"[P] married [PO]", "Karl Öberg married <a href=\"p6.htm\">Elsa Lind</a>."},
        {"[S] married [POG]", "Karl Öberg married <a href=\"p6.htm\">Elsa</a>."},
        {"[PL] and [POF] married", "Öberg and <a href=\"p6.htm\">Elsa</a> married."},
        {"[PGS] wife was [POL]", "Karl's wife was <a href=\"p6.htm\">Lind</a>."},
        {"[POS] husband was [P1F]", "<a href=\"p6.htm\">Elsa Lind's</a> husband was Karl."},
        {"[P2] married [P1]", "<a href=\"p6.htm\">Elsa Lind</a> married Karl Öberg."},
        {"[SP] married her. [SPP] wife. Her husband was [SM]", "He married her. His wife. "
                                                               "Her husband was him."},
        {"[PP] wife. [OBJ]", "His wife. Him."},
        {"[P][PAR] married [PO]",
         "Karl Öberg, son of <a href=\"p1.htm\">Johan Öberg</a> and <a href=\"p2.htm\">Maria "
         "Ström</a>, married <a href=\"p6.htm\">Elsa Lind</a>."},
        {"[P] married [PO][PARO]",
         "Karl Öberg married <a href=\"p6.htm\">Elsa Lind</a> (unknown parents). "},
        {"[P] married [PO] <[PARO]>", "Karl Öberg married <a href=\"p6.htm\">Elsa Lind</a>."},
        {"[P] ([PARX]) married", "Karl Öberg (son of <a href=\"p1.htm\">Johan Öberg</a> and "
                                 "<a href=\"p2.htm\">Maria Ström</a>) married."},
        {"[FATH] and [MOTH] saw it", "<a href=\"p1.htm\">Johan Öberg</a> and "
                                     "<a href=\"p2.htm\">Maria Ström</a> saw it."},
        {"[FATHO] came", " (unknown)  came."}, // the missing text comes with its blanks
        {"[SFATH] came", "<a href=\"p1.htm\">Johan Öberg</a> came."},
        {"[P] married <[SA]>", "Karl Öberg married at age 23."},
        {"[P] married [SE]", "Karl Öberg married exactly 23."},
        {"[N] married", "[N] Married."}, // the literal counts as a variable name
        {"[QV-OP] married [QV-OPS] cousin",
         "<a href=\"p6.htm\">Elsa Lind</a> married Elsa Lind's cousin."},
        {"[P+] and [S+] and [W+]", "Karl Öberg and Karl Öberg and Karl Öberg."},
    };
    for (const Case& c : cases) {
        Handler().Reset();
        EXPECT_EQ(Say(marriage, c.sentence, 3), c.expected) << c.sentence;
    }
}

// Names are wrapped at their first mention in an entry; other people are also linked there.
TEST_F(PersonHandlerTest, FirstMentionsAreWrappedAndLinked) {
    templates[CTMGNameLoader::PartGiven] = "<i>|</i>";
    templates[CTMGNameLoader::PartSurname] = "<b>|</b>";
    const CTMGTag marriage = Event(46, 3, 6, 6);
    EXPECT_EQ(Say(marriage, "[P] married [PO]", 3),
              "<i>Karl</i> <b>Öberg</b> married <a href=\"p6.htm\"><i>Elsa</i> <b>Lind</b></a>.");
    EXPECT_EQ(Say(marriage, "[S+] and [PO] moved. [POF] died", 3),
              "Karl Öberg and <i>Elsa</i> <b>Lind</b> moved. <i>Elsa</i> died.");
    EXPECT_EQ(Say(marriage, "[SG] and [POL]", 3), "Karl and <b>Lind</b>.");

    Handler().ResetNamedPeople(); // the next entry
    EXPECT_EQ(Say(marriage, "[S+] met [POG]", 3),
              "<i>Karl</i> <b>Öberg</b> met <a href=\"p6.htm\"><i>Elsa</i></a>.");

    Handler().ResetNamedPeople();
    Handler().SetNameLinkRule(1); // every mention
    EXPECT_EQ(Say(marriage, "[PO] and [POS] home", 3),
              "<a href=\"p6.htm\"><i>Elsa</i> <b>Lind</b></a> and "
              "<a href=\"p6.htm\"><i>Elsa</i> <b>Lind</b>'s</a> home.");
}

TEST_F(PersonHandlerTest, NamesAreEscapedAndMarked) {
    templates[CTMGNameLoader::PartGiven] = "<i class=\"g\">|</i>";
    templates[CTMGNameLoader::PartSurname] = "<b>|</b>";
    const CTMGTag birth = Event(5, 3, 0, 4);
    Handler().SetContext(&birth, &subject, &witnesses);
    ASSERT_TRUE(subject.LoadPerson(3));
    Handler().SetContext(&birth, &subject, &witnesses);

    // Markup characters of the TMG text show as text; the templates' markup stays markup.
    EXPECT_EQ(Handler().PersonName(&birth, 30, CTMGSVHPrincipal::Full, false),
              "<a href=\"p30.htm\"><i class=\"g\">Kim &quot;K&quot;</i> "
              "<b>Lund &amp; &lt;Son&gt;</b></a>\x01");
    EXPECT_EQ(Handler().PersonName(&birth, 30, CTMGSVHPrincipal::Surname, true),
              "<b>Lund &amp; &lt;Son&gt;</b>'s\x01");
    // A name that ends with a full stop gets no name-end marker, linked or not.
    EXPECT_EQ(Handler().PersonName(&birth, 31, CTMGSVHPrincipal::Full, false),
              "<a href=\"p31.htm\"><i class=\"g\">Per</i> <b>Ek</b> Jr.</a>");
    EXPECT_EQ(Handler().PersonName(&birth, 31, CTMGSVHPrincipal::Full, false),
              "<i class=\"g\">Per</i> <b>Ek</b> Jr.");
    EXPECT_EQ(Handler().PersonName(&birth, 31, CTMGSVHPrincipal::Full, true),
              "<i class=\"g\">Per</i> <b>Ek</b> Jr.'s\x01");
    // The subject: wrapped once, then plain; never linked.
    EXPECT_EQ(Handler().PersonName(&birth, 3, CTMGSVHPrincipal::Full, false),
              "<i class=\"g\">Karl</i> <b>Öberg</b>\x01");
    EXPECT_EQ(Handler().PersonName(&birth, 3, CTMGSVHPrincipal::Full, false), "Karl Öberg\x01");
    // Nobody: no name, no marker.
    EXPECT_EQ(Handler().PersonName(&birth, 0, CTMGSVHPrincipal::Full, false), "");
    EXPECT_EQ(Handler().PersonName(&birth, 999, CTMGSVHPrincipal::Full, false), "");
}

TEST_F(PersonHandlerTest, PronounRules) {
    const CTMGTag marriage = Event(46, 3, 6, 6);
    // Pronouns stand only first in a sentence, so each rule is seen at the next sentence.
    struct Rule {
        int16_t rule;
        const char* first;
        const char* next;
        const char* expected;
    };
    const Rule rules[] = {
        {0, "[PO] married [P]", "[P] moved", "Karl Öberg moved."},
        // 1: only when the subject was named last.
        {1, "[P] married [PO]", "[P] moved", "Karl Öberg moved."},
        {1, "[PO] married [P]", "[P] moved", "He moved."},
        {1, "[PO] married [S]", "[S] moved", "He moved."},
        {1, "[PO] married [S]", "[W] moved", "He moved."},
        {1, "[PO] married [S]", "Then [P] moved", "Then Karl Öberg moved."},
        // 2: when anybody has been named since the last reset.
        {2, "[P] married [PO]", "[P] moved", "He moved."},
        {2, "", "[P] moved", "Karl Öberg moved."},
        // 3: always, but only the forms that may be a pronoun.
        {3, "", "[P] moved", "He moved."},
        {3, "", "[P+] moved", "Karl Öberg moved."},
        {3, "", "[PS] wedding", "Karl Öberg's wedding."},
        {3, "", "[S+] moved", "Karl Öberg moved."},
    };
    host.NoPages = true;
    for (const Rule& r : rules) {
        Handler().Reset();
        Handler().SetPronounSubstitution(r.rule);
        Say(marriage, r.first, 3);
        EXPECT_EQ(Say(marriage, r.next, 3), r.expected) << r.rule << " " << r.first;
    }
    // The pronoun carries no name-end marker.
    Handler().Reset();
    EXPECT_EQ(Handler().GetValue(&marriage, "P", 0, false, true), "He");
    // A subject of unknown sex is always named.
    const CTMGTag birth = Event(100, 30, 0, 4);
    Handler().Reset();
    EXPECT_EQ(Say(birth, "[P] was born", 30), "Kim &quot;K&quot; Lund &amp; &lt;Son&gt; was born.");
    // In a witness sentence P is the principal, never a pronoun.
    CTMGTag witnessed = Event(45, 1, 2, 6);
    witnessed.Witness = true;
    Handler().Reset();
    EXPECT_EQ(Say(witnessed, "[P] and [PO] married", 3), "Johan Öberg and Maria Ström married.");
}
