#include "narrative/CQVPeopleFilter.h"
#include "narrative/CQVVirtualWitnesses.h"
#include "narrative/CTMGSVAge.h"
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVHPrincipal.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/CTMGWitnessList.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/IChoiceLists.h"
#include "tests/tmg/TestProject.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGStyleFormatter.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"

#include "FakeHandlers.h"
#include "sitedef/CQVNoChoiceLists.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

// Rows added to the family for these tests:
//   30 Kim, of unknown sex, whose name holds markup characters;
//   31 Per Ek Jr., whose name ends with a full stop; in event 61 he marries Eva (20, living,
//      daughter of Nils 10 and Märta 16);
//   32 Ivar Tor Ek, son of Per Ek Jr. and Eva;
//   event 60, the marriage of Nils (10) and Märta (16), witnessed by Karl (3), Per Ek (21)
//      and Sofia Berg (24), with Gustav Ek (17) as godparent and Bo (19, living) as usher.
const char* ExtraRows = R"(
table $
columns PER_NO | REF_ID | FATHER | MOTHER | SEX | LIVING | PBIRTH | PDEATH | DSID
30 | 30 | 7 | 4 | ? | N | 119100101030000000000 | 100000000030000000000 | 1
31 | 31 | 0 | 0 | M | N | 119120101030000000000 | 100000000030000000000 | 1
32 | 32 | 31 | 20 | M | N | 119600101030000000000 | 100000000030000000000 | 1

table N
columns RECNO | NPER | ALTYPE | PRIMARY | DSID | STYLEID
31 | 30 | 8 | T | 1 | 1
32 | 31 | 8 | T | 1 | 1
33 | 32 | 8 | T | 1 | 1

table ND
columns UID | VALUE | DSID
40 | Kim "K" | 0
41 | Lund & <Son> | 0
42 | Jr. | 0
43 | Ivar Tor | 0

table NPV
columns RECNO | UID | TYPE | DSID
31 | 40 | 3 | 0
31 | 41 | 5 | 0
32 | 30 | 3 | 0
32 | 25 | 5 | 0
32 | 42 | 6 | 0
33 | 43 | 3 | 0
33 | 25 | 5 | 0

table G
columns RECNO | ETYPE | PER1 | PER2 | EDATE | SRTDATE | PLACENUM | DSID
60 | 3 | 10 | 16 | 119340303030000000000 | 119340303030000000000 | 1 | 1
61 | 3 | 31 | 20 | 119590101030000000000 | 119590101030000000000 | 1 | 1

table E
columns EPER | GNUM | ROLE | PRIMARY | SEQUENCE | NAMEREC | DSID
10 | 60 | 00001 | T | 1 | 0 | 1
16 | 60 | 00001 | T | 2 | 0 | 1
3 | 60 | Witness | F | 3 | 0 | 1
21 | 60 | Witness | F | 4 | 0 | 1
24 | 60 | Witness | F | 5 | 0 | 1
17 | 60 | Godparent | F | 6 | 0 | 1
19 | 60 | Usher | F | 7 | 0 | 1
31 | 61 | 00001 | T | 1 | 0 | 1
20 | 61 | 00001 | T | 2 | 0 | 1
)";

TMGFixture::Project FamilyWithExtras() {
    std::ifstream file(std::string(QV_SOURCE_DIR) + "/tests/fixtures/family.tmgdesc");
    std::stringstream text;
    text << file.rdbuf() << ExtraRows;
    return TMGFixture::ParseDescription(text.str(), "family + extras");
}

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

// The family project open with the real loaders, people filter and witness list over the
// program's property definitions, and the handler registered with a dispatcher that drives the
// sentence engine. Settings are read when the handler is first asked for.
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
        CQVNoChoiceLists lists;
        docs.Properties_Load(std::string(QV_SOURCE_DIR) + "/data/pd.xml", lists);
        docs.Values_Create();
        sdf.SetValue("People Strings.Multiple People Conjunction", ", and");
    }

    // Creates the filter, the witness list and the handler from the settings as they are now.
    CTMGSVHPrincipal& Handler() {
        if (!handler) {
            if (!eventsOpen) {
                events->OpenTable(db);
                tagTypes->LoadTags(db, nullptr, "");
                eventsOpen = true;
            }
            filter->LoadPeople(sdf, db);
            auto virtuals = std::make_shared<CQVVirtualWitnesses>(sdf, filter, persons, tagTypes);
            witnesses = std::make_unique<CTMGWitnessList>(filter, events, tagTypes, virtuals);
            handler =
                std::make_shared<CTMGSVHPrincipal>(sdf, db.VersionMajor, names, persons, filter);
            handler->SetHost(&host);
            handler->SetAgeHandler([](const std::string&, int32_t person, bool exact) {
                if (person == 8)
                    return std::string(); // no birth date to count from
                return (exact ? "exactly " : "") + std::to_string(person + 20);
            });
            handler->SetNameTemplates(templates);
            dispatcher = std::make_unique<CTMGSVD>();
            dispatcher->AddHandler(handler);
            engine.SetDispatcher(dispatcher.get());
            engine.SetHost(&host);
            engine.SetMemoHandler(&hooks);
            engine.SetPlaceHandler(&hooks);
            engine.SetWitnessList(witnesses.get());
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
    std::shared_ptr<CQVPeopleFilter> filter = std::make_shared<CQVPeopleFilter>();
    std::shared_ptr<CTMGEventLoader> events = std::make_shared<CTMGEventLoader>();
    std::shared_ptr<CTMGTagTypes> tagTypes = std::make_shared<CTMGTagTypes>();
    CTMGPersonLoader subject;
    CQVSiteDocuments docs;
    CQVDFile sdf{docs};
    std::array<std::string, CTMGSVHPrincipal::NameTemplateCount> templates{};
    std::shared_ptr<CTMGSVHPrincipal> handler;
    std::unique_ptr<CTMGSVD> dispatcher;
    bool eventsOpen = false;
    CTMGSentenceFormat engine;
    PagesHost host;
    FakeHooks hooks;
    std::unique_ptr<CTMGWitnessList> witnesses;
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
    // Without a second principal QV-OP is empty without the missing text; P2 is missing.
    const CTMGTag birth = Event(5, 3, 0, 4, "118780704030000000000");
    Handler().Reset();
    EXPECT_EQ(Say(birth, "[P] was born[QV-OP][QV-OPS]", 3), "Karl Öberg was born.");
    EXPECT_EQ(Say(birth, "[P2] was born", 3), " (unknown)  was born.");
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
    ASSERT_TRUE(subject.LoadPerson(3));
    Handler().SetContext(&birth, &subject, witnesses.get());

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

// A name formatted again in the same form comes from the handler's memory, which must follow
// the name loader's settings and the handler's templates.
TEST_F(PersonHandlerTest, NamesFormattedAgainFollowSettingsAndTemplates) {
    const CTMGTag birth = Event(5, 3, 0, 4);
    ASSERT_TRUE(subject.LoadPerson(3));
    Handler().SetNameLinkRule(1);
    Handler().SetContext(&birth, &subject, witnesses.get());
    const auto name = [&](int form) { return Handler().PersonName(&birth, 32, form, false); };
    const std::string full = "<a href=\"p32.htm\">Ivar Tor Ek</a>\x01";
    EXPECT_EQ(name(CTMGSVHPrincipal::Full), full);
    EXPECT_EQ(name(CTMGSVHPrincipal::Given), "<a href=\"p32.htm\">Ivar Tor</a>\x01");
    EXPECT_EQ(name(CTMGSVHPrincipal::Surname), "<a href=\"p32.htm\">Ek</a>\x01");
    names->MiddleInitialsOnly = true; // as list and chart items set it for a while
    EXPECT_EQ(name(CTMGSVHPrincipal::Full), "<a href=\"p32.htm\">Ivar T. Ek</a>\x01");
    EXPECT_EQ(name(CTMGSVHPrincipal::Given),
              "<a href=\"p32.htm\">Ivar T.</a>"); // no marker after a stop
    names->MiddleInitialsOnly = false;
    EXPECT_EQ(name(CTMGSVHPrincipal::Full), full);

    templates[CTMGNameLoader::PartSurname] = "<b>|</b>";
    Handler().SetNameTemplates(templates);
    EXPECT_EQ(name(CTMGSVHPrincipal::Full), "<a href=\"p32.htm\">Ivar Tor <b>Ek</b></a>\x01");
    EXPECT_EQ(name(CTMGSVHPrincipal::Surname), "<a href=\"p32.htm\"><b>Ek</b></a>\x01");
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

// Karl (3) witnessed the marriage of Nils (10) and Märta (16), event 60.
TEST_F(PersonHandlerTest, ListsAndRolesOfTheEventsPeople) {
    CTMGTag marriage = Event(60, 10, 16, 6, "119340303030000000000");
    marriage.Witness = true;
    marriage.Role = "Witness";
    host.NoPages = true;
    const std::vector<Case> cases = {
        {"[W] witnessed the marriage of [P] and [PO]",
         "Karl Öberg witnessed the marriage of Nils Öberg and Märta Nyström."},
        // Bo, a living usher, is left out by the people filter.
        {"[QV-PEOPLE] were there",
         "Nils Öberg, Märta Nyström, Karl Öberg, Per Ek, Sofia Berg, and Gustav Ek were there."},
        {"[QV-OTHERPEOPLE] were there",
         "Nils Öberg, Märta Nyström, Per Ek, Sofia Berg, and Gustav Ek were there."},
        {"[W] and [WO] watched", "Karl Öberg and Per Ek, Sofia Berg, and Gustav Ek watched."},
        {"[R:Witness] watched", "Karl Öberg, Per Ek, and Sofia Berg watched."},
        {"[R:godparent ] watched", "Gustav Ek watched."},
        {"[RG:Witness] and [RL:Godparent]", "Karl, Per, and Sofia and Ek."},
        {"[RF:Principal]", " (unknown). "}, // roles are compared as written
        {"[R:Usher] watched", " (unknown)  watched."},
        {"[R+:Godparent] and [RP:Godparent] wife", "Gustav Ek and He wife."},
        {"[RP:Witness] watched. [RS:Witness] friend. [RM:Witness]",
         "They watched. Their friend. Them."},
        {"[R:Witness] watched <[RA:Witness]>",
         "Karl Öberg, Per Ek, and Sofia Berg watched at age 23, 41, and 44."},
        {"[R:Witness] watched [RA:Witness]",
         "Karl Öberg, Per Ek, and Sofia Berg watched  (ages unknown). "},
        {"[RE:Godparent]", "Exactly 37."},
        {"[R:Godparent][RPAR:Godparent] watched", "Gustav Ek, watched."}, // nobody's parents
        {"[R:Witness][RPAR:Witness] watched",
         "Karl Öberg, Per Ek, and Sofia Berg, son of Johan Öberg and Maria Ström, son of Gustav "
         "Ek and Greta Öberg, and daughter of Lars Berg, watched."},
    };
    for (const Case& c : cases) {
        Handler().Reset();
        EXPECT_EQ(Say(marriage, c.sentence, 3), c.expected) << c.sentence;
    }

    // With the subject-role rule, a role the subject plays names the subject alone.
    Handler().SetSubjectRoleRule(1);
    EXPECT_EQ(Say(marriage, "[R:Witness] watched", 3), "Karl Öberg watched.");
    EXPECT_EQ(Say(marriage, "[R:Godparent] watched", 3), "Gustav Ek watched.");

    // Three or more with a conjunction without a comma.
    handler.reset();
    sdf.SetValue("People Strings.Multiple People Conjunction", "and");
    EXPECT_EQ(Say(marriage, "[R:Witness] watched", 3),
              "Karl Öberg, Per Ek and Sofia Berg watched.");

    // The name tag of a person: its own name record.
    CTMGTag name;
    name.TagType = CTMGTag::KindName;
    name.RecNo = 3;
    EXPECT_EQ(Say(name, "[N] and [QV-PEOPLE]< and [QV-OTHERPEOPLE]>", 3),
              "Karl Öberg and Karl Öberg.");
}

// Living people are limited by default: their names are written only where the filter's
// settings allow, and their dates and relatives never in another person's sentences.
TEST_F(PersonHandlerTest, PeopleTheFilterHidesOrLimitsKeepTheirDetails) {
    CTMGTag usherAtWedding = Event(60, 10, 16, 6, "119340303030000000000"); // Bo, living
    usherAtWedding.Witness = true;
    const CTMGTag ivarsBirth = Event(101, 32, 0, 4, "119600101030000000000"); // mother Eva
    const CTMGTag marriageToEva = Event(61, 31, 20, 6, "119590101030000000000");
    struct PrivacyCase {
        std::vector<std::pair<const char*, const char*>> settings;
        const CTMGTag& tag;
        int32_t subject;
        const char* sentence;
        const char* expected;
    };
    const PrivacyCase cases[] = {
        // A limited witness is not named at all by default...
        {{}, usherAtWedding, 3, "[R:Usher] watched", " (unknown)  watched."},
        {{},
         usherAtWedding,
         3,
         "[QV-PEOPLE] and [WO]",
         "Nils Öberg, Märta Nyström, Karl Öberg, Per Ek, Sofia Berg, and Gustav Ek and Per Ek, "
         "Sofia Berg, and Gustav Ek."},
        // ...and when named, without age or parents.
        {{{"People.WitnessIL", "1"}}, usherAtWedding, 3, "[R:Usher] watched", "Bo Öberg watched."},
        {{{"People.WitnessIL", "1"}},
         usherAtWedding,
         3,
         "[R:Usher] watched <[RA:Usher]>",
         "Bo Öberg watched."},
        {{{"People.WitnessIL", "1"}},
         usherAtWedding,
         3,
         "[R:Usher] watched [RE:Usher]",
         "Bo Öberg watched  (age unknown). "},
        {{{"People.WitnessIL", "1"}},
         usherAtWedding,
         3,
         "[R:Usher][RPAR:Usher] watched",
         "Bo Öberg, watched."},
        // A limited parent is named as a parent by default, not when the filter says no.
        {{},
         ivarsBirth,
         32,
         "[P][PAR] was born",
         "Ivar Tor Ek, son of Per Ek Jr. and Eva Öberg, was born."},
        {{{"People.ParentNameIL", "0"}},
         ivarsBirth,
         32,
         "[P][PAR] was born",
         "Ivar Tor Ek, son of Per Ek Jr., was born."},
        {{{"People.ParentNameIL", "0"}},
         ivarsBirth,
         32,
         "[SMOTH] and [MOTH]",
         " (unknown)  and  (unknown). "},
        {{{"People.Exclude Living", "1"}},
         ivarsBirth,
         32,
         "[P]<[PAR]> was born",
         "Ivar Tor Ek, son of Per Ek Jr., was born."},
        // A limited spouse: not named by default, and never her parents.
        {{}, marriageToEva, 31, "[P] married [PO]<[PARO]>", "Per Ek Jr. married  (unknown). "},
        {{},
         marriageToEva,
         31,
         "[P] married [QV-OP] and [P2]<, [P2G]>",
         "Per Ek Jr. married  (unknown)  and  (unknown). "},
        {{}, marriageToEva, 31, "[QV-PEOPLE] married", "Per Ek Jr. married."},
        {{{"People.PrincipalMarrIL", "1"}},
         marriageToEva,
         31,
         "[P] married [PO][PARO]",
         "Per Ek Jr. married Eva Öberg (unknown parents). "},
        {{{"People.PrincipalMarrIL", "1"}},
         marriageToEva,
         31,
         "[FATHO] and [MOTHO]",
         " (unknown)  and  (unknown). "},
        {{{"People.PrincipalMarrIL", "1"}, {"People.Exclude Living", "1"}},
         marriageToEva,
         31,
         "[P] married [PO]",
         "Per Ek Jr. married  (unknown). "},
    };
    host.NoPages = true;
    for (const PrivacyCase& c : cases) {
        sdf.SetValue("People.WitnessIL", "0");
        sdf.SetValue("People.ParentNameIL", "1");
        sdf.SetValue("People.PrincipalMarrIL", "0");
        sdf.SetValue("People.Exclude Living", "0");
        for (const auto& [name, value] : c.settings)
            sdf.SetValue(name, value);
        handler.reset();
        const std::string said = Say(c.tag, c.sentence, c.subject);
        EXPECT_EQ(said, c.expected) << c.sentence;
        // Eva's and Bo's parents are Nils and Märta: never named through them.
        if (c.tag.RecNo != 60) {
            for (const char* hidden : {"Nils", "Märta"})
                EXPECT_EQ(said.find(hidden), std::string::npos) << c.sentence;
        }
    }
}

// Regression: when the subject is not among the event's people (here a living usher whom the
// filter leaves out), the others are still joined with the conjunction before the last.
TEST_F(PersonHandlerTest, OtherPeopleOfAnEventWithoutTheSubject) {
    host.NoPages = true;
    const CTMGTag marriage = Event(60, 10, 16, 6, "119340303030000000000");
    EXPECT_EQ(Say(marriage, "[QV-OTHERPEOPLE]", 19),
              "Nils Öberg, Märta Nyström, Karl Öberg, Per Ek, Sofia Berg, and Gustav Ek.");
}

// The build's age handler answers the ages: Karl was born on 4 July 1878 and married on
// 4 April 1904; Bo, a living usher, is limited.
TEST_F(PersonHandlerTest, AgesFromTheAgeHandler) {
    CTMGDate personDate;
    ASSERT_TRUE(personDate.CompileDateTemplate("Aaaa d Mmmm yyyy"));
    sdf.SetValue("People.WitnessIL", "1");
    Handler().SetAgeHandler(std::make_shared<CTMGSVAge>(
        sdf, personDate, *persons, [this](int32_t person) { return filter->IsLimited(person); }));
    host.NoPages = true;
    EXPECT_EQ(Say(Event(46, 3, 6, 6), "[P] married <[SA]>", 3), "Karl Öberg married at age 25.");
    CTMGTag wedding = Event(60, 10, 16, 6, "119340303030000000000");
    wedding.Witness = true;
    EXPECT_EQ(Say(wedding, "[R:Godparent] <[RA:Godparent]> and [R:Usher] <[RA:Usher]>", 3),
              "Gustav Ek at age 29 and Bo Öberg.");
}
