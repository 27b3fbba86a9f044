/*
 * Checks the table of tag types: which rows LoadTags takes, how names, labels and roles are
 * translated, how virtual types are numbered, and where lookups fail. Each project is built from
 * text and opened as a database, then LoadTags reads table T for the data set in DSID, which
 * therefore has to be set beforehand. Lookups go by type number through an index that reaches 512
 * above the highest loaded number, while GetTypeByIndex goes by slot. The version tests show that
 * the sentence column and the data-set filter depend on the project's version.
 */
#include "tests/support/ScratchFolder.h"
#include "tests/tmg/TestProject.h"

#include "foundation/CFileChoice.h"

#include "tmg/CTMGTagTypes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

// The site language's file of tag and role names: an INI file of the language's name in a
// Defaults folder of its own.
class LanguageFile {
public:
    // "Section/Key" -> value
    explicit LanguageFile(const std::map<std::string, std::string>& values) {
        // Lines are gathered by section first, so each section header is written once however many
        // keys it has. TagNames/Geburt with the value Born becomes the line Geburt=Born under
        // [TagNames].
        std::map<std::string, std::string> sections;
        for (const auto& [path, value] : values) {
            const std::size_t slash = path.find('/');
            sections[path.substr(0, slash)] += path.substr(slash + 1) + "=" + value + "\r\n";
        }
        std::string text;
        for (const auto& [section, lines] : sections)
            text += "[" + section + "]\r\n" + lines;
        m_folder.Write("Defaults/Lang.ini", text);
        // The base name Lang has to match the file written above, or the choice would point at a
        // file that is not there.
        m_choice = CFileChoice::DefaultsIni(m_folder.Path().string() + "/", "");
        m_choice.SetBaseName("Lang");
    }
    // The pointer is valid only while this object lives, so tests keep the LanguageFile in a local
    // variable.
    CFileChoice* Choice() { return &m_choice; }

private:
    ScratchFolder m_folder;
    CFileChoice m_choice;
};

// In this raw string \r and \n are two characters each, and the project parser turns them into
// real control characters. A star marks a deleted row. Type 4 lacks the carriage return after its
// German label on purpose, and type 7 repeats a role id to provoke the notice.
const char* const TagTypeProject = R"(project tags
version 9.05
table D
columns DSID | DSNAME
1 | Main
2 | Other
table T
columns ETYPENUM | ADMIN | ETYPENAME | ABBREV | PASTTENSE | DSID | PROPERTIES | TSENTENCE
1 | 4 | Birth | Birth | born | 0 | l_GERMAN=Geburt\r\np_GERMAN=geboren\r\n | [L=ENGLISH][R=00001][P] was born
2 | 6 | Marriage | Marr | married | 1 | l_german=Heirat\r | [LABELS:][RL=00001][L=ENGLISH]Husband[L=GERMAN]Ehemann[RL=00002][L=ENGLISH]Wife[L=GERMAN]Ehefrau[RL=\\00003][L=ENGLISH]Witness[RL=00004][L=ENGLISH]Witness[RL=00005]no language[:LABELS]
3 | 2 | Father-Biological | Father | fathered | 0 | | 
4 | 3 | Mother | Mother | mothered | 0 | l_GERMAN=Mutter | 
5 | 7 | Divorce | Div | divorced | 2 | | 
* 6 | 5 | Deleted death | Death | died | 0 | | 
7 | 99 | qv-Notes-heading | Note | noted | 0 | | [LABELS:][RL=00001][L=ENGLISH]Principal[RL=00001][L=ENGLISH]Again[:LABELS]
8 | 99 | QV-HIDDEN-NOLABEL | Hid | hid | 0 | | [LABELS:]just text[:LABELS]
9 | 99 | Note-heading | Note2 | noted | 0 | | 
100 | 5 | Death | Death | died | 0 | | 
)";

class CTMGTagTypesTest : public testing::Test {
protected:
    // The notice handler is set before LoadTags because notices are raised during loading. A
    // failed ASSERT_TRUE leaves only this helper, not the test that called it.
    void Load(const std::string& language, CFileChoice* file = nullptr) {
        project.Attach(db);
        ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
        db.DSID = 1;
        types.SetNoticeHandler([this](const std::string& text) { notices.push_back(text); });
        types.LoadTags(db, file, language);
    }
    TestProject project{TestProject::Parse(TagTypeProject)};
    CTMGDB db;
    CTMGTagTypes types;
    std::vector<std::string> notices;
};

TEST_F(CTMGTagTypesTest, LoadsTheRowsOfTheDataSetWithTheirNamesAndLabels) {
    Load("");
    // Deleted row 6 and row 5 of data set 2 are left out; DSID 0 and 1 are loaded.
    ASSERT_EQ(types.GetCount(), 9);
    // Slots are dense and ordered by type number, with the empty type 0 in front: eight loaded
    // rows make nine slots, and type 100 sits in slot 8.
    std::vector<int32_t> numbers;
    for (int slot = 0; slot < types.GetCount(); ++slot)
        numbers.push_back(types.GetTypeByIndex(slot));
    EXPECT_EQ(numbers, (std::vector<int32_t>{0, 1, 2, 3, 4, 7, 8, 9, 100}));
    EXPECT_EQ(types.GetFirstBirthType(), 1);
    EXPECT_EQ(types.GetGroup(2), 6);
    EXPECT_EQ(types.GetName(2), "Marriage");
    EXPECT_EQ(types.GetAbbrev(2), "Marr");
    EXPECT_EQ(types.GetPastTense(1), "born");
    EXPECT_EQ(types.GetSentence(1), "[L=ENGLISH][R=00001][P] was born");
    EXPECT_EQ(db.TableCount(), 0); // T is closed again

    // A number inside the index that is not loaded answers from the empty slot 0.
    EXPECT_EQ(types.GetGroup(5), 0);
    EXPECT_EQ(types.GetName(6), "");
    EXPECT_FALSE(types.IsExcluded(50));
    // Beyond 512 above the highest number it is a subscript error.
    EXPECT_EQ(types.GetGroup(612), 0);
    // The highest loaded number is 100, so 612 is the last one that still answers and 613 the
    // first that throws.
    EXPECT_THROW(types.GetGroup(613), QVError);
    EXPECT_THROW(types.GetGroup(-1), QVError);
}

TEST_F(CTMGTagTypesTest, LabelsFollowTheLanguageFileAndTheSpecialForms) {
    // The translation takes two steps: the PROPERTIES line turns Birth into Geburt, then the
    // file's TagNames section turns Geburt into the label Born. The language is given as German
    // while the data says GERMAN, so letter case does not matter.
    LanguageFile file({{"TagNames/Geburt", "Born"}, {"TagNames/Son-Biological", "Natural son"}});
    Load("German", file.Choice());
    EXPECT_EQ(types.GetName(1), "Geburt");
    EXPECT_EQ(types.GetPastTense(1), "geboren");
    EXPECT_EQ(types.GetLabel(1), "Born");
    EXPECT_EQ(types.GetDisplayLabel(1), "Born");
    EXPECT_EQ(types.GetName(2), "Heirat");
    // The label line without a carriage return leaves the name as it was.
    EXPECT_EQ(types.GetName(4), "Mother");

    // The child forms replace what stands before the hyphen, so Father-Biological gives
    // Child-Biological; Mother has no hyphen and is appended whole. The result is looked up in the
    // language file as well, hence Natural son. A type that is no parent relationship, such as
    // Birth, has an empty child label.
    EXPECT_EQ(types.GetChildLabel(3), "Child-Biological");
    EXPECT_EQ(types.GetDaughterLabel(3), "Dau-Biological");
    EXPECT_EQ(types.GetSonLabel(3), "Natural son");
    EXPECT_EQ(types.GetChildLabel(4), "Child-Mother");
    EXPECT_EQ(types.GetChildLabel(1), "");

    // A name starting with qv-, in any letter case, is hidden from display, and it is a heading
    // only if it also ends in -heading. Type 9 has the ending without the prefix, so it is shown
    // and is no heading.
    struct Case {
        int32_t type;
        std::string display;
        bool heading;
    };
    for (const Case& c : {Case{7, "", true}, Case{8, "", false}, Case{9, "Note-heading", false}}) {
        EXPECT_EQ(types.GetDisplayLabel(c.type), c.display) << c.type;
        EXPECT_EQ(types.IsHeading(c.type), c.heading) << c.type;
    }
    // Searches by name or label ignore letter case and return 0 for no match, which is also the
    // number of the empty type, so callers have to treat 0 as not found.
    EXPECT_EQ(types.FindTypeByName("geburt"), 1);
    EXPECT_EQ(types.FindTypeByLabel("BORN"), 1);
    EXPECT_EQ(types.FindTypeByLabel("birth"), 1); // the TMG name counts too
    EXPECT_EQ(types.FindTypeByLabel("nothing"), 0);
    EXPECT_EQ(types.FindTypeByName(""), 0);
}

TEST_F(CTMGTagTypesTest, RolesAreReadInTheChosenLanguage) {
    // A role can be translated for one tag type, with the key Heirat.Ehefrau, or for every type,
    // with the key Ehemann alone. The type's part of the key is its translated name, not Marriage.
    LanguageFile file({{"RoleNames/Heirat.Ehefrau", "Braut"}, {"RoleNames/Ehemann", "Bräutigam"}});
    Load("german", file.Choice());
    EXPECT_EQ(types.GetRoleName(2, "00001"), "Bräutigam");
    EXPECT_EQ(types.GetRoleName(2, "00002"), "Braut");
    // The search by name uses the role's name from the labels, Ehefrau, although GetRoleName shows
    // the file's Braut.
    EXPECT_EQ(types.GetRoleID(2, "EHEFRAU"), "00002");
    // The English name serves where the language has none; the id lost its backslash.
    EXPECT_EQ(types.GetRoleName(2, "00003"), "Witness");
    EXPECT_EQ(types.GetRoleID(2, "witness"), "00003");
    // Ids 00003 and 00004 both have the name Witness; the second is found under Witness#2, so that
    // each name leads back to one id.
    EXPECT_EQ(types.GetRoleID(2, "Witness#2"), "00004");
    // A role without language pieces has the name "".
    EXPECT_EQ(types.GetRoleName(2, "00005"), "");
    EXPECT_EQ(types.GetRoleID(2, ""), "00005");

    EXPECT_EQ(types.GetRoleName(2, "Principal"), "Principal"); // not numeric
    EXPECT_EQ(types.GetRoleName(2, "00099"), "00099");         // not there
    EXPECT_EQ(types.GetRoleName(1, "00001"), "00001");         // no roles
    EXPECT_EQ(types.GetRoleID(8, "anything"), "anything");     // labels without [RL=

    // A repeated id ends the roles of that type, with a notice instead of a window.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "Duplicate key loading role information, tag type=qv-Notes-heading, "
                          "language=german, role ID=00001");
    // The first role read under the repeated id is kept; Again does not overwrite it.
    EXPECT_EQ(types.GetRoleName(7, "00001"), "Principal");
}

TEST_F(CTMGTagTypesTest, WithoutALanguageThereAreNoRoles) {
    // With an empty language the labels are not read at all, so the repeated id in type 7 raises
    // no notice and lookups hand back what they were given.
    Load("");
    EXPECT_EQ(types.GetRoleName(2, "00001"), "00001");
    EXPECT_EQ(types.GetRoleID(2, "Husband"), "Husband");
    EXPECT_TRUE(notices.empty());
}

TEST_F(CTMGTagTypesTest, VirtualTypesAreNumberedAboveTheLoadedOnes) {
    Load("");
    // The first virtual number is the highest loaded one plus 2: 100 gives 102, and 101 stays
    // unused.
    EXPECT_EQ(types.AddVirtualTagType(99, "Emigrated", "Emig"), 102);
    EXPECT_EQ(types.AddVirtualTagType(99, "Veteran", "Vet"), 103);
    // A name that already exists, loaded or virtual, returns its number and adds nothing; that is
    // why the count below is 9 + 2.
    EXPECT_EQ(types.AddVirtualTagType(99, "emigrated", "E"), 102);
    EXPECT_EQ(types.AddVirtualTagType(99, "MARRIAGE", "M"), 2);
    EXPECT_EQ(types.GetCount(), 11);
    EXPECT_EQ(types.GetGroup(103), 99);
    EXPECT_EQ(types.GetAbbrev(103), "Vet");
    EXPECT_EQ(types.GetDisplayLabel(103), "");
    EXPECT_EQ(types.GetRoleName(103, "1"), "1");

    types.RemoveVirtualTagTypes();
    EXPECT_EQ(types.GetCount(), 9);
    EXPECT_EQ(types.GetGroup(103), 0);
    // Numbering starts again at 102 after the removal. This type and the 510 of the loop take the
    // numbers 102 to 612, the end of the index.
    EXPECT_EQ(types.AddVirtualTagType(99, "Other", "O"), 102);

    // The index reaches 512 above the highest loaded number: 511 virtual types fit.
    for (int i = 1; i < 511; ++i)
        types.AddVirtualTagType(99, "v" + std::to_string(i), "v");
    EXPECT_EQ(types.GetCount(), 9 + 511);
    EXPECT_THROW(types.AddVirtualTagType(99, "one too many", "x"), QVError);
    // The failed call leaves the count as it was, so no half-added type remains.
    EXPECT_EQ(types.GetCount(), 9 + 511);
}

TEST(CTMGTagTypesLookups, EveryLookupBeforeLoadingIsASubscriptError) {
    CTMGTagTypes types;
    // Slot 0 exists from construction, but the index by number is built only by loading, so even
    // type 0 cannot be looked up by number yet.
    EXPECT_EQ(types.GetCount(), 1);
    EXPECT_EQ(types.GetFirstBirthType(), -1);
    EXPECT_EQ(types.GetTypeByIndex(0), 0);
    try {
        types.GetName(0);
        FAIL();
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), 9);
    }
    EXPECT_EQ(types.FindTypeByLabel(""), 0);
}

TEST(CTMGTagTypesLanguage, ReadsAPropertyUpToItsCarriageReturn) {
    struct Case {
        std::string memo, key, language, expected;
    };
    // A value counts only when a carriage return ends it; blanks around it are trimmed, and key
    // and language match in any letter case.
    const Case cases[] = {
        {"l_ENGLISH= Born \r\n", "l", "ENGLISH", "Born"},
        {"p_german=x\r\nL_GERMAN=Geburt\r\n", "l", "German", "Geburt"},
        {"l_GER\nMAN=joined\r", "l", "GERMAN", "joined"}, // line feeds are removed first
        {"l_GERMAN=last line", "l", "GERMAN", "default"},
        {"l_FRENCH=Naissance\r\n", "l", "GERMAN", "default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTMGTagTypes::GetLanguageProperty(c.memo, c.key, c.language, "default"),
                  c.expected)
            << c.memo;
}

// Sentence memo field and data-set test follow the project's version.
TEST(CTMGTagTypesVersions, OldProjectsReadSentenceAndHaveNoDataSetTest) {
    TestProject project(TestProject::Parse(R"(project old
version none
format foxpro2
layout T ETYPENUM:I ADMIN:I ETYPENAME:C:30 ABBREV:C:12 PASTTENSE:C:30 SENTENCE:M PROPERTIES:M
table T
columns ETYPENUM | ADMIN | ETYPENAME | SENTENCE
1 | 4 | Birth | [P] was born
)"));
    // The description says version none, so the test writes the project file that OpenDataset
    // reads the version from.
    std::ofstream(project.Folder().Path() / "old__.tmg") << "TMG Version 4.0\r\n";
    CTMGDB db;
    project.Attach(db);
    ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
    ASSERT_EQ(db.VersionString, "004.000.000");
    db.DSID = 3;
    CTMGTagTypes types;
    types.LoadTags(db, nullptr, "");
    // The layout has no DSID column and DSID is 3, yet the row is loaded: slot 0 and Birth make 2.
    EXPECT_EQ(types.GetCount(), 2);
    EXPECT_EQ(types.GetSentence(1), "[P] was born");
}

TEST(CTMGTagTypesVersions, LaterVersionsReadTSentence) {
    TestProject project(TestProject::Parse(R"(project old
version none
format foxpro2
layout T ETYPENUM:I ADMIN:I ETYPENAME:C:30 ABBREV:C:12 PASTTENSE:C:30 TSENTENCE:M PROPERTIES:M
table T
columns ETYPENUM | ADMIN | ETYPENAME | TSENTENCE
1 | 4 | Birth | [P] was born
)"));
    std::ofstream(project.Folder().Path() / "old__.tmg") << "TMG Version 4.0a\r\n";
    CTMGDB db;
    project.Attach(db);
    ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
    // One letter in the version text, 4.0a against 4.0, moves the project past the boundary where
    // SENTENCE gives way to TSENTENCE. The parts are padded with zeros, so they compare as text.
    ASSERT_GT(db.VersionString, "004.000.000");
    CTMGTagTypes types;
    types.LoadTags(db, nullptr, "");
    EXPECT_EQ(types.GetSentence(1), "[P] was born");
}

// A project file of the old numbering ("2.1") is TMG 5.2.1: its tag types carry TSentence.
TEST(CTMGTagTypesVersions, OldNumberingInTheProjectFileReadsTSentence) {
    TestProject project(TestProject::Parse(R"(project renum
version 2.1
table T
columns ETYPENUM | ADMIN | ETYPENAME | TSENTENCE
1 | 4 | Birth | [P] was born
)"));
    CTMGDB db;
    project.Attach(db);
    ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
    ASSERT_EQ(db.VersionMajor, 5);
    CTMGTagTypes types;
    types.LoadTags(db, nullptr, "");
    EXPECT_EQ(types.GetSentence(1), "[P] was born");
}

TEST(CTMGTagTypesLimits, TooManyTagTypesKeepsWhatWasLoaded) {
    std::string text = "project many\ntable T\ncolumns ETYPENUM | ADMIN | ETYPENAME\n";
    // Slot 0 is already taken, so MaxSlots rows need one slot too many and the last row fails.
    for (int i = 1; i <= CTMGTagTypes::MaxSlots; ++i)
        text += std::to_string(i) + " | 99 | Type " + std::to_string(i) + "\n";
    TestProject project(TestProject::Parse(text));
    CTMGDB db;
    project.Attach(db);
    ASSERT_TRUE(db.OpenDataset());
    CTMGTagTypes types;
    try {
        types.LoadTags(db, nullptr, "");
        FAIL();
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), -1);
        EXPECT_EQ(e.Description(), "Too many tag types");
        EXPECT_EQ(e.Source(), "[CTMGTagTypes.LoadTags] [CTMGTagTypes.LoadTags]");
    }
    EXPECT_EQ(types.GetCount(), CTMGTagTypes::MaxSlots);
    // Table T is closed on the failing path too, while the types read before the error stay
    // usable.
    EXPECT_EQ(db.TableCount(), 0);
    try {
        types.AddVirtualTagType(99, "new", "n");
        FAIL();
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), 2048);
        EXPECT_EQ(e.Source(), "AddVirtualTagType");
    }
}

} // namespace
