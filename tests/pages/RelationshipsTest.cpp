#include "tests/pages/SectionsTestSupport.h"

#include "foundation/CStringBuilder.h"
#include "narrative/CTMGSentenceFormat.h"
#include "pages/CQVRelationshipSubjects.h"
#include "pages/CRelationshipSentence.h"
#include "pages/CTMGRelationship.h"
#include "platform/base/QVError.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<int32_t> SubjectIDs(const std::string& list) {
    std::vector<int32_t> ids;
    int32_t id = 0;
    for (int32_t next = CQVRelationshipSubjects::GetSubjectID(1, list, id); id >= 1;
         next = CQVRelationshipSubjects::GetSubjectID(next + 1, list, id))
        ids.push_back(id);
    return ids;
}

// Parents by person number, for calculations without a project.
using Tree = std::map<int32_t, std::pair<int32_t, int32_t>>;

// Counts in calls, when given, how often the calculation asked for someone's parents.
CTMGRelationship CalcOver(const Tree& tree, int* calls = nullptr) {
    return CTMGRelationship([tree, calls](int32_t perNo) {
        if (calls)
            ++*calls;
        CTMGRelationship::Parents parents;
        auto found = tree.find(perNo);
        if (found != tree.end())
            parents = {true, found->second.first, found->second.second};
        return parents;
    });
}

struct Measure {
    bool Found;
    int32_t Target, Subject, Ancestor;
};

std::vector<int32_t> Items(const CSetLong& set) {
    std::vector<int32_t> items;
    for (int32_t i = 0; i < set.Count(); ++i)
        items.push_back(set.Item(i));
    return items;
}

Measure Find(CTMGRelationship& calc, int32_t target, int32_t subject) {
    calc.SetTarget(target);
    const bool found = calc.FindRelationship(target, subject);
    return {found, calc.TargetGenerations(), calc.SubjectGenerations(), calc.CommonAncestor()};
}

} // namespace

TEST(RelationshipSubjects, SubjectListsAreReadLikeTheSectionDialogWritesThem) {
    const std::vector<std::pair<std::string, std::vector<int32_t>>> cases = {
        {"12; 15,#20", {12, 15, 20}},
        {"12 15", {1215}}, // a blank does not separate IDs
        {";12", {}},       // a list that begins with a separator ends at once
        {"12,,15", {12, 15}},
        {"12;", {12}},
        {"", {}},
        {"ID 7, x", {7}},
        {"0012", {12}},
    };
    for (const auto& [list, ids] : cases)
        EXPECT_EQ(SubjectIDs(list), ids) << list;
}

TEST(RelationshipSubjects, ZeroAndOversizedIDsAreErrors) {
    for (const char* digits : {"0", "000", "2147483648", "99999999999999999999"}) {
        int32_t id = 0;
        try {
            CQVRelationshipSubjects::GetSubjectID(1, "5;" + std::string(digits), id);
            CQVRelationshipSubjects::GetSubjectID(3, "5;" + std::string(digits), id);
            ADD_FAILURE() << digits;
        } catch (const QVError& error) {
            EXPECT_EQ(error.Number(), -1);
            EXPECT_EQ(error.Description(), "Invalid ID number '" + std::string(digits) + "'");
            EXPECT_EQ(error.Source(), "GetSubjectID");
        }
    }
    int32_t id = 0;
    CQVRelationshipSubjects::GetSubjectID(1, "2147483647", id);
    EXPECT_EQ(id, 2147483647);
}

TEST(RelationshipCalc, NearestCommonAncestorGenerationsAndLines) {
    // 1 + 2: children 3 and 4; 3: child 5; 6 unrelated. 1 + 7: child 8 (half-brother of 3 and
    // 4). 4 + 9: child 10 (first cousin of 5); 9's sister 11 (daughter of 12): an in-law of 3.
    const Tree tree = {{1, {0, 0}},  {2, {0, 0}},  {3, {1, 2}},   {4, {1, 2}},
                       {5, {3, 0}},  {6, {0, 0}},  {7, {0, 0}},   {8, {1, 7}},
                       {9, {12, 0}}, {10, {9, 4}}, {11, {12, 0}}, {12, {0, 0}}};
    struct Case {
        int32_t Target, Subject;
        Measure Expected;
        std::vector<int32_t> TargetLine; // from the common ancestor down to the target
    };
    constexpr int32_t No = CTMGRelationship::NotRelated;
    const std::vector<Case> cases = {
        {3, 3, {true, 0, 0, 3}, {3}},         // the target himself
        {3, 1, {true, 1, 0, 1}, {1, 3}},      // the target's father
        {1, 5, {true, 0, 2, 1}, {1}},         // the target is the subject's grandfather
        {5, 1, {true, 2, 0, 1}, {1, 3, 5}},   // the subject is the target's grandfather
        {3, 4, {true, 1, 1, 1}, {1, 3}},      // full siblings meet at the father first
        {3, 8, {true, 1, 1, 1}, {1, 3}},      // half-brothers through the father
        {4, 5, {true, 1, 2, 1}, {1, 4}},      // aunt and nephew
        {5, 10, {true, 2, 2, 1}, {1, 3, 5}},  // first cousins
        {6, 5, {false, No, No, 0}, {}},       // no common ancestor
        {3, 11, {false, No, No, 0}, {}},      // in-laws: his sister-in-law's brother's aunt
        {11, 10, {true, 1, 2, 12}, {12, 11}}, // aunt on the other side
    };
    for (const Case& c : cases) {
        CTMGRelationship calc = CalcOver(tree);
        const Measure got = Find(calc, c.Target, c.Subject);
        EXPECT_EQ(got.Found, c.Expected.Found) << c.Target << "/" << c.Subject;
        EXPECT_EQ(got.Target, c.Expected.Target) << c.Target << "/" << c.Subject;
        EXPECT_EQ(got.Subject, c.Expected.Subject) << c.Target << "/" << c.Subject;
        if (c.Expected.Found) {
            EXPECT_EQ(got.Ancestor, c.Expected.Ancestor) << c.Target << "/" << c.Subject;
            EXPECT_EQ(Items(calc.PathToTarget(got.Ancestor, c.Target)), c.TargetLine)
                << c.Target << "/" << c.Subject;
        }
        // Asked again, the remembered answer is the same.
        EXPECT_EQ(calc.FindRelationship(c.Target, c.Subject), c.Expected.Found);
        EXPECT_EQ(calc.SubjectGenerations(), c.Expected.Subject);
    }
}

// The subject's line, as the relationship chart draws it: the subject made a target of its
// own, the path from the common ancestor down to him; PathToTarget follows the current target.
TEST(RelationshipCalc, LinesFollowTheCurrentTarget) {
    const Tree tree = {{1, {0, 0}}, {2, {0, 0}}, {3, {1, 2}}, {4, {1, 2}},
                       {5, {3, 0}}, {6, {4, 0}}, {7, {6, 0}}};
    CTMGRelationship calc = CalcOver(tree);
    calc.SetTarget(5);
    ASSERT_TRUE(calc.FindRelationship(5, 7));
    EXPECT_EQ(calc.CommonAncestor(), 1);
    calc.SetTarget(7);
    EXPECT_EQ(Items(calc.PathToTarget(1, 7)), (std::vector<int32_t>{1, 4, 6, 7}));
    EXPECT_EQ(Items(calc.PathToTarget(1, 6)), (std::vector<int32_t>{1, 4, 6})); // stops at toID
    ASSERT_TRUE(calc.FindRelationship(5, 7));                                   // back to 5
    EXPECT_EQ(Items(calc.PathToTarget(1, 5)), (std::vector<int32_t>{1, 3, 5}));
}

// Regression: every line of a collapsed pedigree used to be climbed again, so a family whose
// cousins married generation after generation took time doubling with each generation.
TEST(RelationshipCalc, PedigreeCollapseIsClimbedOnce) {
    // Generation g holds persons 2g+10 and 2g+11, both children of the two of generation g+1.
    const int generations = 200;
    Tree tree;
    int parentCalls = 0;
    for (int g = 0; g < generations; ++g)
        for (int32_t person : {2 * g + 10, 2 * g + 11})
            tree[person] = {2 * (g + 1) + 10, 2 * (g + 1) + 11};
    tree[2 * generations + 10] = {0, 0};
    tree[2 * generations + 11] = {0, 0};
    tree[1] = {2 * generations + 10, 0}; // the target, a grandson of the top man
    tree[2] = {0, 0};                    // unrelated to everyone
    CTMGRelationship calc = CalcOver(tree, &parentCalls);
    calc.SetTarget(1);
    calc.SetTarget(2);
    ASSERT_TRUE(calc.FindRelationship(1, 10));
    EXPECT_EQ(calc.TargetGenerations(), 1);
    EXPECT_EQ(calc.SubjectGenerations(), generations);
    EXPECT_FALSE(calc.FindRelationship(2, 11));
    // Each person's parents were read once.
    EXPECT_LE(parentCalls, static_cast<int>(tree.size()));
}

// Regression: bad data in which a man is his own ancestor used to recurse until the stack was
// exhausted.
TEST(RelationshipCalc, ParentLoopsEnd) {
    // 9 and 10 are each other's father; 11 is a son of 9; 8 is unrelated.
    const Tree tree = {{8, {0, 0}}, {9, {10, 0}}, {10, {9, 0}}, {11, {9, 0}}, {12, {11, 0}}};
    CTMGRelationship calc = CalcOver(tree);
    calc.SetTarget(8);
    EXPECT_FALSE(calc.FindRelationship(8, 12)); // the subject's line runs into the loop
    calc.SetTarget(12);                         // the target's line runs into the loop
    EXPECT_FALSE(calc.FindRelationship(12, 8));
    EXPECT_TRUE(calc.FindRelationship(12, 10));
    EXPECT_EQ(calc.TargetGenerations(), 3); // 12 -> 11 -> 9 -> 10
    EXPECT_EQ(calc.SubjectGenerations(), 0);
    calc.SetTarget(9);
    EXPECT_TRUE(calc.FindRelationship(9, 12));
    EXPECT_EQ(calc.TargetGenerations(), 0);
    EXPECT_EQ(calc.SubjectGenerations(), 2);
}

TEST(RelationshipCalc, LinesLongerThanTheLimitAreRefusedWithoutExhaustingTheStack) {
    // 1 is the son of 2, the son of 3, ...: a line of 1025 people, one more than the limit.
    Tree tree;
    const int32_t length = CTMGRelationship::MaxGenerations + 1;
    for (int32_t person = 1; person < length; ++person)
        tree[person] = {person + 1, 0};
    tree[length] = {0, 0};
    auto expectError28 = [](CTMGRelationship& calc, const std::function<void()>& call,
                            const std::string& description) {
        try {
            call();
            ADD_FAILURE() << description;
        } catch (const QVError& error) {
            EXPECT_EQ(error.Number(), 28);
            EXPECT_EQ(error.Description(), description);
            // The line up to the overflow, the deepest last.
            EXPECT_EQ(calc.LineAtError().size(), std::size_t{CTMGRelationship::MaxGenerations});
        }
    };
    CTMGRelationship calc = CalcOver(tree);
    calc.RefIDOf = [](int32_t perNo) { return perNo + 1000; };
    // The walk of the target's ancestry reaches 1025 at generation 1024; the ten before it
    // are named.
    expectError28(
        calc, [&] { calc.SetTarget(1); },
        "Out of stack space on ID #2025( 2015 2016 2017 2018 2019 2020 2021 2022 "
        "2023 2024 )");
    // A line one shorter is within the limit.
    CTMGRelationship shorter = CalcOver(tree);
    EXPECT_NO_THROW(shorter.SetTarget(2));
    EXPECT_TRUE(shorter.FindRelationship(2, length));
    EXPECT_EQ(shorter.TargetGenerations(), CTMGRelationship::MaxGenerations - 1);

    // The search from the bottom of the line meets the target only beyond the limit.
    CTMGRelationship search = CalcOver(tree);
    search.SetTarget(length);
    expectError28(
        search, [&] { search.FindRelationship(length, 1); },
        "Out of stack space on ID #1025( 1015 1016 1017 1018 1019 1020 1021 1022 1023 "
        "1024 )");
    EXPECT_EQ(search.LineAtError().front(), 1);
}

TEST(RelationshipSentences, KeysBySexThenAnySexThenTheDefault) {
    ScratchFolder scratch;
    const fs::path path = scratch.Path() / "x-relations.ini";
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF"
                                             "00-01M = [P2] is the son of [P1]\r\n"
                                             "00-01X=[P2] is the child of [P1]\r\n"
                                             " = no key\r\n"
                                             "12-03F = a = b\n"
                                             "01-01F\n"
                                             "00-01M = a later son\n"
                                             "100-02x = lower case\n";
    CRelationshipSentence sentences;
    sentences.Load(path.string());
    sentences.SetDefaultSentence("[P2] is a relative of [P1]");
    EXPECT_EQ(sentences.GetSentence(0, 1, "M"), "[P2] is the son of [P1]");
    EXPECT_EQ(sentences.GetSentence(0, 1, "F"), "[P2] is the child of [P1]");
    EXPECT_EQ(sentences.GetSentence(0, 1, "?"), "[P2] is the child of [P1]");
    EXPECT_EQ(sentences.GetSentence(12, 3, "F"), "a"); // up to a second "="
    EXPECT_EQ(sentences.GetSentence(1, 1, "F"), "");   // a key without "=" has no sentence
    EXPECT_EQ(sentences.GetSentence(7, 7, "M"), "[P2] is a relative of [P1]");
    EXPECT_EQ(sentences.GetSentence(100, 2, "M"), "[P2] is a relative of [P1]"); // exact case
    EXPECT_EQ(sentences.GetSentence(100, 2, "x"), "lower case");
    // A second file replaces the first; a missing one fails naming it.
    const fs::path second = scratch.Path() / "y-relations.ini";
    std::ofstream(second, std::ios::binary) << "01-01X = cousins\n";
    sentences.Load(second.string());
    EXPECT_EQ(sentences.GetSentence(1, 1, "F"), "cousins");
    EXPECT_EQ(sentences.GetSentence(0, 1, "M"), "[P2] is a relative of [P1]");
    const std::string missing = (scratch.Path() / "missing.ini").string();
    try {
        sentences.Load(missing);
        ADD_FAILURE();
    } catch (const QVError& error) {
        EXPECT_NE(error.Description().find("loading file '" + missing + "', entry ''"),
                  std::string::npos)
            << error.Description();
        EXPECT_EQ(error.Source(), "[CRelationshipSentence.Load]");
    }
}

// The shipped sentence files name every relationship of up to 30 generations on either side,
// for each sex, so a deep tree never falls back to the default sentence.
TEST(RelationshipSentences, ShippedFilesNameEveryDegreeUpTo30Generations) {
    const std::string none = "(default)";
    for (const char* language : {"English (U.S.)", "English (UK)"}) {
        CRelationshipSentence sentences;
        sentences.Load((fs::path(QV_SOURCE_DIR) / "data" / "Defaults" /
                        (std::string(language) + "-relations.ini"))
                           .string());
        sentences.SetDefaultSentence(none);
        for (int32_t target = 0; target <= 30; ++target) {
            for (int32_t subject = target == 0 ? 1 : 0; subject <= 30; ++subject) {
                for (const char* sex : {"M", "F", "?"}) {
                    const std::string sentence = sentences.GetSentence(target, subject, sex);
                    ASSERT_NE(sentence, none) << language << " " << target << "-" << subject;
                    ASSERT_EQ(sentence.rfind("[P2] is the ", 0), 0u) << sentence;
                }
            }
        }
        const struct {
            int32_t target, subject;
            const char* sex;
            const char* sentence;
        } cases[] = {
            {0, 12, "F", "[P2] is the 10th great-granddaughter of [P1]"},
            {0, 13, "M", "[P2] is the 11th great-grandson of [P1]"},
            {23, 0, "X", "[P2] is the 21st great-grandparent of [P1]"},
            {1, 24, "F", "[P2] is the 22nd great-niece of [P1]"},
            {25, 1, "M", "[P2] is the 23rd great-uncle of [P1]"},
            {16, 13, "M", "[P2] is the 12th cousin 3 times removed of [P1]"},
            {13, 14, "F", "[P2] is the 12th cousin once removed of [P1]"},
            {30, 30, "X", "[P2] is the 29th cousin of [P1]"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(sentences.GetSentence(c.target, c.subject, c.sex), c.sentence) << language;
    }
}

// The subjects of a build over the relations project, with the program's sentence files.
class RelationshipSection : public ::testing::Test {
protected:
    void Prepare(const std::string& subjectIds, const std::string& enabled = "1") {
        site = std::make_unique<SectionsSite>(
            SectionItem("rl", "<subject-ids>" + subjectIds + "</subject-ids>", enabled));
        site->sdf.SetValue("Language.Site Language", "Klingon"); // no sentences of its own
        CQVRelationshipSubjects::Services services;
        services.Site = &site->sdf;
        services.DB = &project.db;
        services.PersonNumbers = &project.numbers;
        services.ProgramFolder = programFolder;
        services.LogError = [this](const std::string& text) { errors.push_back(text); };
        services.Status = [this](const std::string& text, bool logIt) {
            EXPECT_TRUE(logIt);
            statuses.push_back(text);
        };
        subjects.HelperObjects_ParseRelationships(services);
        format.SetDispatcher(&names);
    }
    std::string Entry(int32_t refId) {
        CStringBuilder builder;
        subjects.PersonSection_WriteRelationships(builder, project.Load(refId), format);
        return builder.Text();
    }

    std::string programFolder = (fs::path(QV_SOURCE_DIR) / "data" / "").string();
    RelationsProject project;
    std::unique_ptr<SectionsSite> site;
    CQVRelationshipSubjects subjects;
    RelationNames names;
    CTMGSentenceFormat format;
    std::vector<std::string> errors, statuses;
};

TEST_F(RelationshipSection, OneSentencePerRelatedSubject) {
    // Karl, Lars (related to no one) and an ID that is not in the data set.
    Prepare("3; 8, 77");
    EXPECT_EQ(subjects.RelationshipSubjects().Count(), 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "HelperObjects_ParseRelationships: Invalid Relationship Subject ID value: 77");
    ASSERT_EQ(statuses.size(), 3u);
    EXPECT_EQ(statuses[0],
              "Relationship sentences file=" +
                  (fs::path(QV_SOURCE_DIR) / "data" / "Defaults" / "English (U.S.)-relations.ini")
                      .string());
    EXPECT_EQ(statuses[1], "Calculating ancestors of ID #3");
    EXPECT_EQ(statuses[2], "Calculating ancestors of ID #8");

    const std::string erik = "<list pos=\"1\" t=\"rl\"><v t=\"label\">Relationship</v>"
                             "<item>Erik is the son of Karl</item></list>";
    EXPECT_EQ(Entry(5), erik);
    // The son of cousins reaches Karl on two lines; the nearer one counts.
    EXPECT_EQ(Entry(7), "<list pos=\"1\" t=\"rl\"><v t=\"label\">Relationship</v>"
                        "<item>Olof is the grandson of Karl</item></list>");
    EXPECT_EQ(Entry(12), "<list pos=\"1\" t=\"rl\"><v t=\"label\">Relationship</v>"
                         "<item>Ida is the daughter of Karl</item></list>");
    EXPECT_EQ(Entry(3), "");  // a subject is not related to himself, Lars not to him
    EXPECT_EQ(Entry(8), "");  // the unrelated subject
    EXPECT_EQ(Entry(11), ""); // a son of the parent loop
    EXPECT_EQ(Entry(5), erik);
}

TEST_F(RelationshipSection, TwoRelatedSubjectsTakeThePluralLabelInListOrder) {
    Prepare("3,1");
    EXPECT_EQ(Entry(5), "<list pos=\"1\" t=\"rl\"><v t=\"label\">Relationships</v>"
                        "<item>Erik is the son of Karl</item>"
                        "<item>Erik is the grandson of Adam</item></list>");
    EXPECT_EQ(Entry(3), "<list pos=\"1\" t=\"rl\"><v t=\"label\">Relationship</v>"
                        "<item>Karl is the son of Adam</item></list>");
}

TEST_F(RelationshipSection, AParentLoopAsSubjectEndsNormally) {
    Prepare("9");
    EXPECT_EQ(Entry(11), "<list pos=\"1\" t=\"rl\"><v t=\"label\">Relationship</v>"
                         "<item>Nils is the son of Loop</item></list>");
    EXPECT_EQ(Entry(8), "");
}

TEST_F(RelationshipSection, DisabledSectionMakesNothing) {
    Prepare("3", "0");
    EXPECT_EQ(subjects.RelationshipSubjects().Count(), 0);
    EXPECT_EQ(subjects.RelationshipCalc(), nullptr);
    EXPECT_TRUE(statuses.empty());
    EXPECT_EQ(Entry(5), "");
}

TEST_F(RelationshipSection, BadIDsEndThePreparation) {
    try {
        Prepare("3;0");
        ADD_FAILURE();
    } catch (const QVError& error) {
        EXPECT_EQ(error.Number(), -1);
        EXPECT_EQ(error.Source(), "ParseRelationships");
        EXPECT_EQ(error.Description(),
                  "Error -1 parsing Relationships Subject IDs\r\n\r\nInvalid ID number '0'");
    }
}

TEST_F(RelationshipSection, NoSentencesFileEndsThePreparation) {
    programFolder = (project.scratch.Path() / "").string(); // no Defaults folder at all
    try {
        Prepare("3");
        ADD_FAILURE();
    } catch (const QVError& error) {
        EXPECT_EQ(error.Source(), "ParseRelationships");
        EXPECT_EQ(error.Description().rfind("Error " + std::to_string(error.Number()) +
                                                " parsing Relationships Subject IDs\r\n\r\n",
                                            0),
                  0u)
            << error.Description();
        EXPECT_NE(error.Description().find("English (U.S.)-relations"), std::string::npos)
            << error.Description();
    }
}
