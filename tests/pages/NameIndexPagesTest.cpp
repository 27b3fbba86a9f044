#include "tests/sitebuild/BuildFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One name index page as the reader meets it: group headings (with their surname group's id,
// or none for a repeated heading) and entries.
struct Mark {
    enum Kind { GroupStart, Repeat, Entry } kind;
    std::string text;
};

std::vector<Mark> Marks(const std::string& content) {
    std::vector<Mark> marks;
    for (std::size_t at = 0; (at = content.find('<', at)) != std::string::npos; ++at) {
        const auto close = [&](const std::string& tag) {
            const std::size_t from = content.find('>', at) + 1;
            return content.substr(from, content.find(tag, from) - from);
        };
        if (content.compare(at, 8, "<dt id=\"") == 0)
            marks.push_back({Mark::GroupStart, close("</dt>")});
        else if (content.compare(at, 4, "<dt>") == 0)
            marks.push_back({Mark::Repeat, close("</dt>")});
        else if (content.compare(at, 5, "<div>") == 0)
            marks.push_back({Mark::Entry, close("</div>")});
    }
    return marks;
}

int PageCount(const fs::path& output) {
    int pages = 0;
    while (fs::exists(output / ("i" + std::to_string(pages + 1) + ".htm")))
        ++pages;
    return pages;
}

class NameIndexPagesSite : public BuiltSiteTest {};

TEST_F(SampleSite, FamilyIndexesMatchTheGoldenFiles) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log;
    EXPECT_FALSE(fs::exists(site.Output() / "i2.htm"));
    ExpectGolden(Content(site.Output() / "i1.htm"), "index/i1.htm");
    ExpectGolden(Content(site.Output() / "master_index.htm"), "index/master_index.htm");
    ExpectGolden(Content(site.Output() / "surname_index.htm"), "index/surname_index.htm");
}

TEST_F(NameIndexPagesSite, PagesBreakAtTheirSizeAndGroupsKeepClearOfThePageEnd) {
    // 27 names, 5 a page; a group starts a new page when 2 or fewer places are left; headings
    // repeat after 2 names of a group.
    Build({{Setting("Names per Index Page", "500"), Setting("Names per Index Page", "5")},
           {Setting("Name Index Surname Repeat", "50"), Setting("Name Index Surname Repeat", "2")},
           {Setting("Name Index Reserve", "20"), Setting("Name Index Reserve", "2")}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log;
    const int pages = PageCount(site.Output());
    ASSERT_GT(pages, 5);
    int entries = 0;
    for (int page = 1; page <= pages; ++page) {
        const std::vector<Mark> marks =
            Marks(Content(site.Output() / ("i" + std::to_string(page) + ".htm")));
        ASSERT_FALSE(marks.empty());
        EXPECT_NE(marks.front().kind, Mark::Entry) << "page " << page << " starts unheaded";
        int onPage = 0, sinceHeading = 0;
        for (const Mark& mark : marks) {
            if (mark.kind == Mark::Entry) {
                ++onPage;
                ++entries;
                EXPECT_LE(++sinceHeading, 2) << "page " << page;
                continue;
            }
            if (mark.kind == Mark::GroupStart)
                EXPECT_TRUE(onPage == 0 || onPage + 2 < 5) << "page " << page << " " << mark.text;
            else
                EXPECT_TRUE(mark.text.ends_with(" (continued)")) << mark.text;
            sinceHeading = 0;
        }
        EXPECT_LE(onPage, 5) << "page " << page;
    }
    EXPECT_EQ(entries, 27);
    EXPECT_TRUE(Contains(log, "Index entries=27")) << log;
    EXPECT_TRUE(Contains(log, "Index pages=" + std::to_string(pages))) << log;

    // One master index line per page, each naming the page's first and last names.
    const std::string master = Content(site.Output() / "master_index.htm");
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(Contains(master, "href=\"i" + std::to_string(page) + ".htm\">")) << page;
    EXPECT_FALSE(Contains(master, "href=\"i" + std::to_string(pages + 1) + ".htm\""));
    // The first page links only forward, the last only back.
    EXPECT_FALSE(Contains(Content(site.Output() / "i1.htm"), "class=\"previous\""));
    EXPECT_TRUE(Contains(Content(site.Output() / "i1.htm"), "href=\"i2.htm\""));
    const std::string last = Content(site.Output() / ("i" + std::to_string(pages) + ".htm"));
    EXPECT_FALSE(Contains(last, "class=\"next\""));
    EXPECT_TRUE(Contains(last, "href=\"i" + std::to_string(pages - 1) + ".htm\""));
}

// A long group repeated its heading in the same list ("Öberg (continued)" twice in one
// <dl>), which names a term twice: each repeat on a page starts a list of its own.
TEST_F(NameIndexPagesSite, NoListNamesATermTwice) {
    Build(
        {{Setting("Name Index Surname Repeat", "50"), Setting("Name Index Surname Repeat", "2")}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log;
    const std::string index = Content(site.Output() / "i1.htm");
    ASSERT_TRUE(Contains(index, "<dt>Öberg (continued)</dt>")) << index;
    int lists = 0;
    for (std::size_t at = index.find("<dl"); at != std::string::npos;
         at = index.find("<dl", at + 1)) {
        ++lists;
        const std::string list = index.substr(at, index.find("</dl>", at) - at);
        std::vector<std::string> terms;
        for (const Mark& mark : Marks(list))
            if (mark.kind != Mark::Entry) {
                EXPECT_EQ(std::count(terms.begin(), terms.end(), mark.text), 0) << mark.text;
                terms.push_back(mark.text);
            }
    }
    EXPECT_GT(lists, 1);
    // Every entry is still listed.
    EXPECT_EQ(Occurrences(index, "<div>"), 27);
}

TEST_F(NameIndexPagesSite, AReserveOfZeroMeansTwentyLimitedToThePage) {
    // 20 places kept free on a page of 5 is 4: every group starts a page of its own.
    Build({{Setting("Names per Index Page", "500"), Setting("Names per Index Page", "5")},
           {Setting("Name Index Reserve", "20"), Setting("Name Index Reserve", "0")}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log;
    int groups = 0;
    for (int page = 1; page <= PageCount(site.Output()); ++page) {
        const std::vector<Mark> marks =
            Marks(Content(site.Output() / ("i" + std::to_string(page) + ".htm")));
        for (std::size_t i = 0; i < marks.size(); ++i)
            if (marks[i].kind == Mark::GroupStart) {
                ++groups;
                EXPECT_EQ(i, 0u) << "page " << page << " " << marks[i].text;
            }
    }
    EXPECT_EQ(groups, 10);
}

TEST_F(NameIndexPagesSite, SizesBelowOneAreTakenAsOneWithAWarning) {
    Build(
        {{Setting("Names per Index Page", "500"), Setting("Names per Index Page", "0")},
         {Setting("Name Index Surname Repeat", "50"), Setting("Name Index Surname Repeat", "-3")}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log;
    EXPECT_TRUE(Contains(log, "Page Sizes.Names per Index Page is 0; 1 is used")) << log;
    EXPECT_TRUE(Contains(log, "Page Sizes.Name Index Surname Repeat is -3; 1 is used")) << log;
    EXPECT_EQ(PageCount(site.Output()), 27);
}

TEST_F(NameIndexPagesSite, APagesOwnUserItemGivesItsTitle) {
    // An empty title: the surname index keeps it empty, the master index takes its default.
    Build({{"<title>Surname Index</title><menu>MenuBar</menu><url>surname_index</url>",
            "<title/><description>All our surnames</description><url>surname_index</url>"},
           {"<title>Master Index</title><menu>MenuBar</menu><url>master_index</url>",
            "<title/><url>master_index.htm</url>"}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log;
    EXPECT_TRUE(Contains(ReadText(site.Output() / "surname_index.htm"), "<title>"))
        << "layout writes a title element";
    EXPECT_FALSE(Contains(ReadText(site.Output() / "surname_index.htm"), "Surname Index"));
    EXPECT_TRUE(Contains(ReadText(site.Output() / "master_index.htm"),
                         "<h2 class=\"page-title\">Master Index</h2>"));
}

// A host that asks the build to stop once the name index pages are being made.
class StopAtIndexesHost : public RecordingBuildHost {
public:
    bool PumpEvents() override {
        return !Statuses.empty() && Statuses.back().starts_with("Creating indexes");
    }
};

TEST(NameIndexPagesStop, StoppingLeavesThePagesMadeAndBothIndexes) {
    BuildSite site;
    site.EditSdf({{Setting("Names per Index Page", "500"), Setting("Names per Index Page", "4")}});
    StopAtIndexesHost host;
    ASSERT_TRUE(site.Open(&host)) << site.Out();
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Failed);
    const std::string log = site.Log();
    EXPECT_TRUE(Contains(log, CQVBuild::StoppedText)) << log;
    // The stop is seen at the first page break; that page is still written.
    EXPECT_TRUE(fs::exists(site.Output() / "i1.htm"));
    EXPECT_FALSE(fs::exists(site.Output() / "i2.htm"));
    EXPECT_TRUE(Contains(Content(site.Output() / "master_index.htm"), "href=\"i1.htm\""));
    const std::string surnames = Content(site.Output() / "surname_index.htm");
    EXPECT_TRUE(Contains(surnames, "href=\"i1.htm#s1\""));
    // The letter bar still spans the whole index: its last letter's groups were not reached.
    EXPECT_TRUE(Contains(surnames, "<a href=\"#ci83\">S</a>")) << surnames;
    EXPECT_FALSE(Contains(surnames, "<dt id=\"ci83\">"));
}

} // namespace

namespace {

// The family's living people (by their given names) and one who died.
const char* const LivingGivenNames[] = {"Ruth", "Bo", "Eva", "Lena", "Mats", "Jörgen", "Zoë"};

// The entry of the name index that shows the given name, or "".
std::string EntryOf(const std::string& content, const std::string& given) {
    const std::size_t at = content.find(">" + given + "</a>");
    if (at == std::string::npos)
        return {};
    const std::size_t start = content.rfind("<div>", at);
    return content.substr(start, content.find("</div>", at) - start);
}

bool HasDigit(const std::string& text) {
    return text.find_first_of("0123456789", text.find("</a>")) != std::string::npos;
}

class NameIndexPrivacy : public BuiltSiteTest {};

TEST_F(SampleSite, LivingPeopleAreListedWithoutTheirDates) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log;
    const std::string index = Content(site.Output() / "i1.htm");
    for (const char* given : LivingGivenNames) {
        const std::string entry = EntryOf(index, given);
        ASSERT_FALSE(entry.empty()) << given << " in " << index;
        EXPECT_FALSE(HasDigit(entry)) << entry;
    }
    EXPECT_TRUE(HasDigit(EntryOf(index, "Sven"))) << index;
}

TEST_F(NameIndexPrivacy, ExcludedPeopleAreInNoIndex) {
    Build({{Setting("Exclude Living", "0"), Setting("Exclude Living", "1")}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log;
    const std::string index = Content(site.Output() / "i1.htm");
    const std::string surnames = Content(site.Output() / "surname_index.htm");
    const std::string gendex = ReadText(site.Output() / "GENDEX.txt");
    for (const char* given : LivingGivenNames)
        EXPECT_TRUE(EntryOf(index, given).empty()) << given;
    EXPECT_TRUE(Contains(index, ">Sven</a>"));
    // Surnames that only living people bear.
    for (const char* surname : {"Sjö", "Müller"}) {
        EXPECT_FALSE(Contains(surnames, surname)) << surname;
        EXPECT_FALSE(Contains(index, surname)) << surname;
    }
    EXPECT_FALSE(Contains(gendex, "Ruth")) << gendex;
    EXPECT_TRUE(Contains(gendex, "Sven /Berg/")) << gendex;
}

} // namespace

namespace {

// The family with three people whose names lack parts, as trees from other programs hold them:
// Cartland has only a surname, Daughter only a given name, and Johan's last child no name at
// all.
TMGFixture::Project PartlyNamedProject() {
    std::string text = FamilyDescriptionText();
    text = AddRows(text, "$",
                   "30 | 30 | 0 | 0 | F | N | 119200101030000000000 | 100000000030000000000 | "
                   "1 | N | | 0 | 0 | 20240101\n"
                   "31 | 31 | 0 | 0 | F | N | 119210101030000000000 | 100000000030000000000 | "
                   "1 | N | | 0 | 0 | 20240101\n"
                   "32 | 32 | 1 | 2 | M | N | 118900101030000000000 | 100000000030000000000 | "
                   "1 | N | | 0 | 0 | 20240101\n");
    text = InsertBefore(text, "\ntable ND",
                        "\n31 | 30 | 8 | T | 1 | 1 | | | Cartland, | Cartland | Cartland, |"
                        "\n32 | 31 | 8 | T | 1 | 1 | | | , Daughter | Daughter | , Daughter |"
                        "\n33 | 32 | 8 | T | 1 | 1 | | | , | | , |");
    text = AddRows(text, "ND", "40 | Cartland | 0\n41 | Daughter | 0\n");
    text = AddRows(text, "NPV",
                   "31 | 40 | 5 | 0\n31 | 40 | 8 | 0\n32 | 41 | 3 | 0\n32 | 41 | 9 | 0\n");
    text = AddRows(text, "F", "40 | 32 | 1 | 6 | T | 1 | \n41 | 32 | 2 | 7 | T | 1 | \n");
    return TMGFixture::ParseDescription(text, "family");
}

// A missing name part once showed as a lone comma ("Cartland," in the index, ", to Daughter" in
// the master index) and a nameless person's links were empty elements no reader could see.
TEST(NameIndexMissingParts, MissingPartsShowTheirTextsAndLinksToTheNamelessShowUnknown) {
    BuildSite site(PartlyNamedProject());
    ASSERT_TRUE(site.Open()) << site.Out();
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Log();
    const std::string index = Content(site.Output() / "i1.htm");
    EXPECT_FALSE(Contains(index, ",</a>")) << index;
    EXPECT_FALSE(Contains(index, "\">,")) << index;
    const std::vector<Mark> marks = Marks(index);
    auto entriesUnder = [&marks](const std::string& heading) {
        std::vector<std::string> entries;
        bool under = false;
        for (const Mark& mark : marks) {
            if (mark.kind != Mark::Entry)
                under = mark.text == heading;
            else if (under)
                entries.push_back(mark.text.substr(
                    mark.text.find('>') + 1, mark.text.find("</a>") - mark.text.find('>') - 1));
        }
        return entries;
    };
    EXPECT_EQ(entriesUnder("Cartland"), std::vector<std::string>{"(no given name)"}) << index;
    EXPECT_EQ(entriesUnder("(no surname)"),
              (std::vector<std::string>{"(no given name)", "Daughter"}))
        << index;

    const std::string master = Content(site.Output() / "master_index.htm");
    EXPECT_TRUE(Contains(master, "\">(no given name) to ")) << master;

    // Johan's and Maria's last child has no name: the links to him show "(unknown)".
    const std::string johan = ReadText(site.Output() / "g0" / "p1.htm");
    EXPECT_TRUE(Contains(johan, "#i32\">(unknown)</a>")) << johan;
    EXPECT_FALSE(Contains(johan, "#i32\"></a>")) << johan;
}

} // namespace
