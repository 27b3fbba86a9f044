#include "foundation/collation/CTranslateAscii.h"
#include "foundation/collation/CollationText.h"
#include "pages/CQVNameIndex.h"
#include "templating/CQVCollationTable.h"
#include "templating/CQVScriptHost.h"
#include "templating/SortTable.h"
#include "tests/pages/NameProjectText.h"
#include "tests/support/IdentityCollation.h"
#include "tests/tmg/TestProject.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGSiteIndex.h"
#include "tmg/CTMGStyleFormatter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(NameIndex, SortKeysFollowTheHeadRules) {
    const CTranslateAscii table = IdentityCollation();
    const CQVNameIndex index(table, false);
    struct Case {
        std::string name, prefix, suffix;
        std::u16string key;
    };
    const std::string longName(60, 'a');
    const Case cases[] = {
        {"Smith, Ann", "", "18500101",
         u"SMITH, ANN\x01"
         u"55555555555"
         u"18500101"},
        // Without a comma the name is keyed as if its part before the comma were empty.
        {"Ann", "", "",
         u", ANN\x01"
         u"555555"},
        {"", "", "",
         u", \x01"
         u"555"},
        // One unit for one unit: ß keeps its place.
        {"Straße, Ann", "", "",
         u"STRAßE, ANN\x01"
         u"555555555555"},
        {"Smith, Ann", "20240101", "",
         u"20240101SMITH, ANN\x01"
         u"55555555555"},
        // Over 49 characters the end mark is cut off; the pieces keep 50 and 32 units.
        {longName + ",", "", "9", std::u16string(50, u'A') + std::u16string(32, u'5') + u"9"},
        {"a" + longName, "", "", u", " + std::u16string(48, u'A') + std::u16string(32, u'5')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(index.GetNameSortKey(c.name, c.prefix, c.suffix), c.key) << c.name;

    // Orders that the keys must give.
    EXPECT_LT(index.GetNameSortKey("Smith", "", ""), index.GetNameSortKey("Smithson", "", ""));
    EXPECT_LT(index.GetNameSortKey("Smith, Ann", "", ""),
              index.GetNameSortKey("Smithson, Ann", "", ""));
    EXPECT_LT(index.GetNameSortKey("Zed", "", ""), index.GetNameSortKey("Adams, Ann", "", ""));
    EXPECT_LT(index.GetNameSortKey("Smith, Ann", "", "18500101"),
              index.GetNameSortKey("Smith, Ann", "", "18600101"));
    EXPECT_EQ(index.GetNameSortKey("Smith, Ann", "", "18500101"),
              index.GetNameSortKey("SMITH, ann", "", "18500101"));
    // The prefix (the inverted date of the last-edited index) comes first.
    EXPECT_LT(index.GetNameSortKey("Zed, Ann", "79759898", ""),
              index.GetNameSortKey("Adams, Ann", "79769898", ""));
}

TEST(NameIndex, SortKeysUseTheSitesCollation) {
    CTranslateAscii table = IdentityCollation();
    table.AddAsMultiple(198, u"AE");
    table.AddReplacement(u"MC", u"MAC");
    const CQVNameIndex index(table, false);
    EXPECT_EQ(index.GetNameSortKey("McDonald, Ann", "", ""),
              index.GetNameSortKey("MacDonald, Ann", "", ""));
    // Æ counts as two letters in the primary piece, one weight in the secondary.
    EXPECT_EQ(index.GetNameSortKey("Æble, Ann", "", ""), u"AEBLE, ANN\x01"
                                                         u"5555555555");
}

// The shipped English table, as a build loads it: names in the order of an English index,
// accented letters filed under their plain letter.
class EnglishTable : public ::testing::Test {
protected:
    EnglishTable() {
        CQVCollationTable loading(table);
        CQVScriptHost host;
        SortTable::SortTable_Load("English", (fs::path(QV_SOURCE_DIR) / "data" / "Sorts").string(),
                                  loading, host,
                                  [&](const std::string& text) { messages.push_back(text); });
    }
    std::u16string Key(const std::string& name) const {
        return CQVNameIndex(*table, false).GetNameSortKey(name, "", "");
    }
    std::shared_ptr<CTranslateAscii> table = std::make_shared<CTranslateAscii>();
    std::vector<std::string> messages;
};

TEST_F(EnglishTable, NamesSortAsInAnEnglishIndex) {
    EXPECT_TRUE(messages.empty()) << messages.front();
    // Each name sorts before the next one.
    const std::pair<const char*, const char*> pairs[] = {
        {"Alienor", "Aliénor"}, // the accent weighs after the plain letter
        {"Aliénor", "Alix"},    // and sorts as it otherwise
        {"d' ÉCOSSE", "d' ORLÉANS"},
        {"Dupont, Élisabeth", "Dupont, Wigon"},
        {"Élisabeth", "Wigon"},
        {"Eléonore", "Élisabeth"},
        {"Ångström", "Anhalt"},
        {"Çelik", "Cohen"},
        {"Müller", "Mulligan"},
        {"Mueller", "Müller"},
        {"Ñúñez", "Nye"},
        {"Øster", "Ottesen"},
        {"Œuvray", "Ohm"},   // Œ as OE
        {"Aebelø", "Æbelø"}, // Æ as AE, weighing after it
        {"Æbelø", "Aecker"},
        {"Strasse", "Straße"}, // ß as SS
        {"Straße", "Strassen"},
        {"Thomsen", "Þórsson"}, // Þ as TH
        {"Þórsson", "Tilly"},
        {"Dahl", "Ðorđević"}, // Ð as D
        {"Łukasz", "Lund"},   // Ł as L, though Windows-1252 has no Ł
        {"Lukas", "Łukasz"},
        {"Čapek", "Cohen"},
        {"Šimek", "Sinclair"},
        {"Žižek", "Zola"},
        {"Ÿvon", "Yz"},
        {"Bowes, Elizabeth", "Bowes-Lyon, Elizabeth"},
        {"Bowes-Lyon, Elizabeth", "Bowesman, Ann"},
        {"O'Brien, Mary", "Oakes, Ann"}, // punctuation before the letters
        {"Smith, John", "smith, Mary"},  // case does not count
        // A surname files before the longer surnames it begins: the comma before the blank.
        {"ap Cadwgan, Ieuan", "ap Cadwgan II, Ieuan"},
        {"BALIOL, John", "BALIOL (BALLIOL), Ada"},
        {"Smith, Margaret", "Smith Jones, Ada"},
        // Letters outside Windows-1252 as their plain letter, wherever they stand.
        {"Izard", "Ĵinggim"},
        {"Ĵinggim", "Jones"},
        {"Orr", "Őry"},
        {"Őry", "Pál"},
        {"Sinclair", "Śliwa"},
        {"Śliwa", "Smith"},
        {"Anton, Ŵyn", "Anton, Xavier"},
        {"Iizuka", "Ĳsselmuiden"}, // Ĳ as IJ
        {"Ĳsselmuiden", "Ikeda"},
        {"Stanley", "Ștefan"},
        {"Ștefan", "Sten"},
        // Typographic quotation marks as the plain ones, before the letters.
        {"\"Bad\" Bill", "“Old King Cole”"},
        {"“Old King Cole”", "Aaron"},
        {"O’Brien, Mary", "Oakes, Ann"},
    };
    for (const auto& [before, after] : pairs)
        EXPECT_LT(Key(before), Key(after)) << before << " | " << after;
    EXPECT_EQ(Key("Smith, John"), Key("SMITH, john"));
    EXPECT_EQ(Key("O’Brien, Mary"), Key("O'Brien, Mary"));
}

TEST_F(EnglishTable, AccentedLettersAreFiledUnderTheirPlainLetter) {
    const std::pair<std::u16string, std::u16string> letters[] = {
        {u"Écosse", u"E"},  {u"écosse", u"E"},  {u"Ørsted", u"O"},  {u"Ærø", u"A"},
        {u"Œuvray", u"O"},  {u"Þór", u"T"},     {u"Ðorđe", u"D"},   {u"Łódź", u"L"},
        {u"Čapek", u"C"},   {u"Ÿvon", u"Y"},    {u"Smith", u"S"},   {u"'t Hart", u"'"},
        {u"Ĵinggim", u"J"}, {u"ĵinggim", u"J"}, {u"Őry", u"O"},     {u"Ŵyn", u"W"},
        {u"Ĳssel", u"I"},   {u"Ţepeş", u"T"},   {u"‘t Hart", u"'"}, {u"“Old King Cole”", u"\""}};
    for (const auto& [text, letter] : letters)
        EXPECT_EQ(table->IndexLetter(text), letter) << CollationText::ToUtf8(text);
    // Surnames that differ only in accents and case are one surname group.
    EXPECT_EQ(table->Compare(u"Öberg", u"OBERG", true), 0);
    EXPECT_NE(table->Compare(u"Öberg", u"Oberst", true), 0);
}

// Names whose sort parts equal their display parts, differ only in case, or file them under
// another surname.
class NameIndexRows : public ::testing::Test {
protected:
    NameIndexRows()
        : project(TestProject::Parse(NameProjectText("1 | 1 | 8 | T | F | F | 1 | 1 | | | |\n"
                                                     "2 | 2 | 8 | T | F | F | 1 | 1 | | | |\n"
                                                     "3 | 3 | 8 | T | F | F | 1 | 1 | | | |\n",
                                                     "1 | Anna\n"
                                                     "2 | van Berg\n"
                                                     "3 | Berg\n"
                                                     "4 | VAN BERG\n"
                                                     "5 | anna\n",
                                                     "1 | 1 | 3\n"
                                                     "1 | 2 | 5\n"
                                                     "1 | 2 | 8\n"
                                                     "1 | 1 | 9\n"
                                                     "2 | 1 | 3\n"
                                                     "2 | 2 | 5\n"
                                                     "2 | 4 | 8\n"
                                                     "2 | 5 | 9\n"
                                                     "3 | 1 | 3\n"
                                                     "3 | 2 | 5\n"
                                                     "3 | 3 | 8\n"
                                                     "3 | 1 | 9\n"))) {
        project.Attach(db);
        if (!db.OpenDataset())
            throw db.LastOpenError().value();
        db.DSID = 1;
        formatter->LoadStyles(db);
        names.OpenTable(db, false);
    }

    struct Row {
        int16_t type;
        int32_t person;
        std::string name;
    };
    std::vector<Row> AddAll(bool ignoreSortNames) {
        const CQVNameIndex index(table, ignoreSortNames);
        CTMGSiteIndex siteIndex;
        siteIndex.Create(db, names);
        for (int32_t recNo = 1; recNo <= 3; ++recNo) {
            EXPECT_TRUE(names.LoadNameByRecNo(recNo));
            index.NameIndex_AddName(siteIndex, recNo * 10, names, "", "1900");
        }
        siteIndex.CreateIndex();
        std::vector<Row> rows;
        bool found = false;
        siteIndex.MoveFirst(found);
        for (siteIndex.MoveNext(found); found; siteIndex.MoveNext(found))
            rows.push_back({siteIndex.IndexType, siteIndex.PersonID, siteIndex.GetName()});
        return rows;
    }

    TestProject project;
    CTMGDB db;
    std::shared_ptr<CTMGStyleFormatter> formatter = std::make_shared<CTMGStyleFormatter>();
    CTMGNameLoader names{formatter};
    CTranslateAscii table = IdentityCollation();
};

TEST_F(NameIndexRows, ASortFormThatDiffersAddsASecondRow) {
    const std::vector<Row> rows = AddAll(false);
    ASSERT_EQ(rows.size(), 4u);
    // In key order: "BERG, ANNA" (the sort row of person 30), then the three "VAN BERG" rows in
    // the order they were added.
    EXPECT_EQ(rows[0].type, 1);
    EXPECT_EQ(rows[0].person, 30);
    EXPECT_EQ(rows[0].name, "Berg, Anna");
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(rows[i].type, 2) << i;
        EXPECT_EQ(rows[i].person, static_cast<int32_t>(i * 10)) << i;
        EXPECT_EQ(rows[i].name, "van Berg, Anna") << i;
    }
}

TEST_F(NameIndexRows, IgnoringSortPartsGivesOneRowEach) {
    const std::vector<Row> rows = AddAll(true);
    ASSERT_EQ(rows.size(), 3u);
    for (const Row& row : rows)
        EXPECT_EQ(row.type, 2);
}

} // namespace
