/*
 * Checks how names loaded from a small project become the surname groups, letter links and
 * headings of a surname index. A people list is turned into project text, opened as a database,
 * loaded name by name into a site index and read back as sorted rows. The fixture's tests walk
 * those rows or hand them to the page class. The last test needs no project and fills a group's
 * list of forms by hand.
 */
#include "foundation/collation/CTranslateAscii.h"
#include "pages/CQVNameIndex.h"
#include "pages/CQVNameIndexRows.h"
#include "pages/CQVSurnameIndex.h"
#include "pages/CQVSurnameIndexPage.h"
#include "tests/pages/NameProjectText.h"
#include "tests/support/IdentityCollation.h"
#include "tests/tmg/TestProject.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGSiteIndex.h"
#include "tmg/CTMGStyleFormatter.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// A project whose people have the names given, surname and given name each.
std::string ProjectText(const std::vector<std::pair<std::string, std::string>>& names) {
    std::string n, nd, npv;
    // One counter numbers given names and surnames alike, so each name part has its own row.
    // {"Smith", "Cy"} as the first person gives "1 | Cy" and "2 | Smith", tied to record 1 with
    // the codes 3 and 5. An empty part writes no row at all.
    int32_t uid = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string rec = std::to_string(i + 1);
        n += rec + " | " + rec + " | 8 | T | F | F | 1 | 1 | | | |\n";
        const auto& [surname, given] = names[i];
        if (!given.empty()) {
            nd += std::to_string(++uid) + " | " + given + "\n";
            npv += rec + " | " + std::to_string(uid) + " | 3\n";
        }
        if (!surname.empty()) {
            nd += std::to_string(++uid) + " | " + surname + "\n";
            npv += rec + " | " + std::to_string(uid) + " | 5\n";
        }
    }
    return NameProjectText(n, nd, npv);
}

// The site index of a project's names, in key order, with the surname groups it forms.
class SurnameGroups : public ::testing::Test {
protected:
    // Record numbers follow the list, starting at 1. The index is created before names are added
    // and sorted by CreateIndex after the last one; the rows are made over the finished index.
    void Load(const std::vector<std::pair<std::string, std::string>>& people) {
        project = std::make_unique<TestProject>(TestProject::Parse(ProjectText(people)));
        project->Attach(db);
        if (!db.OpenDataset())
            throw db.LastOpenError().value();
        db.DSID = 1;
        formatter->LoadStyles(db);
        names.OpenTable(db, false);
        const CQVNameIndex index(table, true);
        siteIndex.Create(db, names);
        for (int32_t recNo = 1; recNo <= static_cast<int32_t>(people.size()); ++recNo) {
            ASSERT_TRUE(names.LoadNameByRecNo(recNo));
            index.NameIndex_AddName(siteIndex, recNo, names, "", "");
        }
        siteIndex.CreateIndex();
        rows = std::make_unique<CQVNameIndexRows>(siteIndex, names, nullptr);
    }

    // Each group's comma list with the number of its names, walking the rows as the name
    // index pages do: the rows behind the walk are let go.
    std::vector<std::pair<std::string, int>> Groups() {
        std::vector<std::pair<std::string, int>> groups;
        CQVSurnameIndex group(*rows, table);
        for (std::size_t row = 0; const CQVNameIndexRows::Row* entry = rows->At(row); ++row) {
            EXPECT_TRUE(entry->Loads);
            // A true answer means that this row starts a new group. The first row does so too,
            // because the list has not been cleared yet, and therefore groups.back() below has an
            // element.
            if (group.HasVariant(entry->Surname)) {
                // Collect reads ahead from this row: the comma list taken right after it already
                // holds the forms of later rows, which then answer false above.
                group.Collect(row);
                groups.emplace_back(group.GetCommaList("(none)"), 0);
            }
            ++groups.back().second;
            rows->Forget(row + 1);
        }
        return groups;
    }

    // The order of the members matters: names takes formatter in its initializer, and rows, built
    // over siteIndex and names, is destroyed before both.
    std::unique_ptr<TestProject> project;
    CTMGDB db;
    std::shared_ptr<CTMGStyleFormatter> formatter = std::make_shared<CTMGStyleFormatter>();
    CTMGNameLoader names{formatter};
    CTranslateAscii table = IdentityCollation();
    CTMGSiteIndex siteIndex;
    std::unique_ptr<CQVNameIndexRows> rows;
};

// The Smiths are loaded as Cy, Bo, Al, so the expected order of forms comes from the rows and not
// from the record numbers. Smithson shares only its beginning and stays apart.
TEST_F(SurnameGroups, FormsThatCollateAlikeFormOneGroupInTheOrderFound) {
    Load({{"Smith", "Cy"},
          {"SMITH", "Bo"},
          {"smith", "Al"},
          {"Smithson", "Al"},
          {"Jones", "Di"},
          {"", "Eve"},
          {"van Berg", "Ola"}});
    // Keys order the rows by given name within the surname: Al, Bo, Cy.
    const std::vector<std::pair<std::string, int>> expected = {
        {"(none)", 1}, {"Jones", 1}, {"smith, SMITH, Smith", 3}, {"Smithson", 1}, {"van Berg", 1}};
    EXPECT_EQ(Groups(), expected);
}

TEST_F(SurnameGroups, AThirtyThirdFormIsCountedButNotShown) {
    std::vector<std::pair<std::string, std::string>> people;
    // 33 spellings of one surname that differ only in case, then another surname.
    for (int bits = 0; bits < 33; ++bits) {
        std::string form = "abcdef";
        // Each bit set turns one letter into its capital, 32 lower in ASCII: 5 is binary 101 and
        // gives "AbCdef". Six bits allow 64 spellings, so 0 to 32 are all different.
        for (int i = 0; i < 6; ++i)
            if (bits & (1 << i))
                form[static_cast<std::size_t>(i)] = static_cast<char>(form[i] - 32);
        people.emplace_back(form, "Ann");
    }
    people.emplace_back("Abcdeg", "Bo");
    Load(people);
    const std::vector<std::pair<std::string, int>> groups = Groups();
    ASSERT_EQ(groups.size(), 2u);
    // The form left out of the list must not open a group of its own. The text stays at 254
    // characters, 192 for the forms and 62 for the separators.
    EXPECT_EQ(groups[0].second, 33);
    // 32 forms joined by ", ".
    EXPECT_EQ(groups[0].first.size(), 32 * 6 + 31 * 2);
    EXPECT_EQ(groups[1].first, "Abcdeg");
}

TEST_F(SurnameGroups, LettersLinkTheHeadingsOfTheSurnameIndex) {
    Load({{"Smith", "Cy"}, {"smith", "Al"}, {"van Berg", "Ola"}, {"", "Eve"}, {"Jones", "Di"}});
    CQVSurnameIndexPage::Settings settings;
    settings.NoSurname = " (no surname)";
    settings.ShowSurnameCounts = true;
    CQVSurnameIndexPage page(table, settings);
    // A group list of its own tracks where surnames change during this walk. Each link's number is
    // the code of its letter, such as 74 for J, and "smith" files under the capital.
    CQVSurnameIndex letterGroups(*rows, table);
    for (std::size_t row = 0; rows->At(row); ++row)
        page.SurnameIndex_MakeLetterLinks(*rows, row, letterGroups);
    // The name without surname files under the letter of the no-surname text: a blank.
    EXPECT_EQ(page.LetterLinks(), "<a href=\"#ci32\">&nbsp;</a><a href=\"#ci74\">J</a>"
                                  "<a href=\"#ci83\">S</a><a href=\"#ci86\">V</a>");

    // The entries are given by hand, so their counts need not match the people loaded, and without
    // a Jones there is no J heading. Smithson continues the S heading although it lies on another
    // page.
    page.SurnameIndex_Begin();
    page.SurnameIndex_AddEntry(1, 1, settings.NoSurname);
    page.SurnameIndex_EndEntry(1);
    page.SurnameIndex_AddEntry(1, 2, "smith/Smith");
    page.SurnameIndex_EndEntry(5);
    page.SurnameIndex_AddEntry(2, 3, "Smithson");
    page.SurnameIndex_EndEntry(1);
    // The literal is split after \xA0 because a hex escape takes in every hex digit that follows,
    // and the B of Berg is one.
    page.SurnameIndex_AddEntry(2, 4,
                               "van\xC2\xA0"
                               "Berg");
    page.SurnameIndex_EndEntry(1);
    EXPECT_EQ(page.PageData(), "<dt id=\"ci32\"> </dt><dd><div>"
                               "<a href=\"i1.htm#s1\"> (no surname)</a><var>(1)</var>\r\n"
                               "</div></dd><dt id=\"ci83\">S</dt><dd><div>"
                               "<a href=\"i1.htm#s2\">smith/Smith</a><var>(5)</var>\r\n"
                               "<a href=\"i2.htm#s3\">Smithson</a><var>(1)</var>\r\n"
                               "</div></dd><dt id=\"ci86\">V</dt><dd><div>"
                               "<a href=\"i2.htm#s4\">van\xC2\xA0"
                               "Berg</a><var>(1)</var>\r\n</div></dd>");
}

TEST(SurnameIndexLists, SlashListsKeepBlanksTogether) {
    CTMGSiteIndex siteIndex;
    std::shared_ptr<CTMGStyleFormatter> formatter = std::make_shared<CTMGStyleFormatter>();
    CTMGNameLoader names{formatter};
    CQVNameIndexRows rows(siteIndex, names, nullptr);
    const CTranslateAscii table = IdentityCollation();
    CQVSurnameIndex group(rows, table);
    // A list never cleared answers that every form is new.
    EXPECT_TRUE(group.HasVariant("Smith"));
    group.Clear();
    group.AddVariant("van Berg");
    // An empty form is kept as a form: it leaves nothing between two slashes, while the comma list
    // puts the given text in its place.
    group.AddVariant("");
    group.AddVariant("Van Berg");
    EXPECT_FALSE(group.HasVariant(""));
    EXPECT_TRUE(group.HasVariant("VAN BERG"));
    EXPECT_EQ(group.GetSlashList(), "van\xC2\xA0"
                                    "Berg//Van\xC2\xA0"
                                    "Berg");
    EXPECT_EQ(group.GetCommaList("-"), "van Berg, -, Van Berg");
}

} // namespace
