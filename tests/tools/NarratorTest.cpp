#include "sitedef/CQVDFile.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestText.h"
#include "tools/narrate/CQVNarrator.h"
#include "tools/tmgfixture/TMGFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReplaceValue(std::string text, const std::string& property, const std::string& value) {
    const std::string open = "<p><n>" + property + "</n>";
    const std::size_t at = text.find(open);
    const std::size_t end = text.find("</p>", at);
    text.replace(at + open.size(), end - at - open.size(), "<v>" + value + "</v>");
    return text;
}

// A description of tests/fixtures by its name, or one elsewhere by its path in the sources.
fs::path Fixture(const std::string& name) {
    const fs::path folder = name.find('/') == std::string::npos
                                ? fs::path(QV_SOURCE_DIR) / "tests" / "fixtures"
                                : fs::path(QV_SOURCE_DIR);
    return folder / (name + ".tmgdesc");
}

// The sample site file pointing at the project in the folder "proj" beside it.
std::string SampleSite() {
    std::string sdf = ReadText(fs::path(QV_SOURCE_DIR) / "examples" / "sample.sdf");
    sdf = ReplaceValue(sdf, "DSID", "1");
    return sdf;
}

// The sample site with the tag groups of a fragment of tests/tools in place of its own
// (tag-groups.xml: a body group, a second body group sharing its paragraphs, a disabled
// group, a list panel and a table panel).
std::string TagGroupSite(const std::string& fragment = "tag-groups.xml") {
    std::string sdf = SampleSite();
    const std::size_t first = sdf.find("<item t=\"Tag Group\"");
    const std::size_t last = sdf.rfind("<item t=\"Tag Group\"");
    const std::size_t end = sdf.find("</item>", last) + 7;
    EXPECT_NE(first, std::string::npos);
    sdf.replace(first, end - first,
                ReadText(fs::path(QV_SOURCE_DIR) / "tests" / "tools" / fragment));
    return sdf;
}

// A fixture project (the first description, the tables of each further one replacing its
// tables of the same suffix) and a site file pointing at it, in a scratch folder, opened by
// the narrator with the given site settings.
class NarratedSite {
public:
    NarratedSite(const std::vector<std::string>& fixtures, std::string sdf,
                 std::initializer_list<std::pair<const char*, const char*>> settings = {}) {
        std::vector<std::string> overlays;
        for (std::size_t i = 1; i < fixtures.size(); ++i)
            overlays.push_back(Fixture(fixtures[i]).string());
        const fs::path pjc = TMGFixture::WriteProject(
            TMGFixture::ReadDescription(Fixture(fixtures.at(0)).string(), overlays),
            (m_scratch.Path() / "proj").string());
        sdf = ReplaceValue(sdf, "Database", "proj\\" + pjc.filename().string());
        std::ofstream(m_scratch.Path() / "site.sdf", std::ios::binary) << sdf;
        Opened = Narrator.OpenSite(m_scratch.Path() / "site.sdf");
        for (const auto& [name, value] : settings)
            Narrator.Site().SetValue(name, value);
        Opened = Opened && Narrator.OpenProject();
    }

    ScratchFolder m_scratch;
    std::ostringstream Messages;
    CQVNarrator Narrator{fs::path(QV_SOURCE_DIR) / "data", Messages};
    bool Opened = false;
};

void ExpectGolden(const std::string& text, const std::string& name) {
    const fs::path golden = fs::path(QV_SOURCE_DIR) / "tests" / "tools" / "golden" / name;
    if (std::getenv("QV_WRITE_GOLDEN") != nullptr)
        std::ofstream(golden, std::ios::binary) << text;
    EXPECT_EQ(text, ReadText(golden)) << name;
}

// The family project with the source elements of sources.tmgdesc, whose groups are TMG's,
// so that the footnotes' templates are filled.
TEST(Narrator, FamilyEntriesAsTheTagGroupsArrangeThem) {
    NarratedSite site({"family", "sources"}, TagGroupSite());
    ASSERT_TRUE(site.Opened) << site.Messages.str();
    for (int32_t person : {1, 2, 3, 5, 7}) {
        const std::string entry = site.Narrator.PersonNarrative(person);
        ExpectGolden(entry, "family-" + std::to_string(person) + ".txt");
        EXPECT_EQ(entry.find("(source unknown)"), std::string::npos) << entry;
    }
    EXPECT_GT(site.Narrator.SentenceCount(), 0);
    // Good settings draw no reports.
    EXPECT_EQ(site.Messages.str().find("Tag group setting"), std::string::npos)
        << site.Messages.str();
    // A number that holds nobody gives nothing.
    EXPECT_EQ(site.Narrator.PersonNarrative(0), "");
    EXPECT_EQ(site.Narrator.PersonNarrative(site.Narrator.HighPerson() + 1), "");
}

TEST(Narrator, GroupsPlaceEachTagByTheirRules) {
    NarratedSite site({"family", "sources"}, TagGroupSite());
    ASSERT_TRUE(site.Opened) << site.Messages.str();
    const std::string johan = site.Narrator.PersonNarrative(1);
    // The list panel selects before the body groups, so its exclusion keeps the occupation
    // out of the body text although the body group comes first; the disabled group is absent.
    const std::size_t list = johan.find("\"Occupations\" (list)\n");
    ASSERT_NE(list, std::string::npos) << johan;
    EXPECT_EQ(johan.find("worked"), johan.find("worked", list)) << johan;
    EXPECT_EQ(johan.find("Unused"), std::string::npos);
    // The table shows the title and one row per primary birth, death, marriage and burial.
    EXPECT_NE(johan.find("  == Vital records ==\n  | Date | Place | Event |\n"), std::string::npos)
        << johan;
    // Karl witnessed his parents' marriage: that tag, with his own sentence for it, is in
    // the witnessed group, whose sentences go on with the paragraph of the body group before
    // it (so he is "He" there).
    const std::string karl = site.Narrator.PersonNarrative(3);
    EXPECT_NE(karl.find("\"Witnessed\" (body)\n  ... He was the best man."), std::string::npos)
        << karl;
}

TEST(Narrator, PanelsOfEveryForm) {
    NarratedSite site({"family", "sources"}, TagGroupSite("tag-group-panels.xml"));
    ASSERT_TRUE(site.Opened) << site.Messages.str();
    // The narrative panel takes Johan's marriage away from the body text and the group that
    // is not written his birth, death and burial: the body keeps his occupation.
    const std::string johan = site.Narrator.PersonNarrative(1);
    ExpectGolden(johan, "panels-1.txt");
    EXPECT_NE(johan.find("\"Hidden\" (no output)\n  (not written)\n"), std::string::npos) << johan;
    const std::size_t story = johan.find("\"Story\" (body)\n");
    ASSERT_NE(story, std::string::npos) << johan;
    EXPECT_EQ(johan.find("married", story), std::string::npos) << johan;
    EXPECT_NE(johan.find("worked", story), std::string::npos) << johan;
    // Born 1850, buried 1920: eight decade cells, the five without a tag marked empty.
    const std::size_t decades = johan.find("\"Decades\" (block)\n");
    ASSERT_NE(decades, std::string::npos) << johan;
    const std::string cells = johan.substr(decades, johan.find("\nTag group", decades) - decades);
    EXPECT_EQ(Occurrences(cells, "<div class=\"bpdc\">") +
                  Occurrences(cells, "<div class=\"bpdc bpdce\">"),
              8)
        << cells;
    EXPECT_EQ(Occurrences(cells, "<div class=\"bpdc bpdce\">"), 5) << cells;
}

TEST(Narrator, UnusableGroupSettingsAreReportedAndReplacedByDefaults) {
    std::string sdf = TagGroupSite();
    // An empty number, a type that is not one of the choices and a maximum below the minimum.
    sdf = ReplaceOnce(sdf, "<title>Life</title>",
                      "<title>Life</title><min-tags></min-tags><max-tags>-3</max-tags>");
    sdf = ReplaceOnce(sdf, "<group-type>Table Panel</group-type>",
                      "<group-type>Sideways Panel</group-type>");
    NarratedSite site({"family", "sources"}, sdf);
    ASSERT_TRUE(site.Opened) << site.Messages.str();
    const std::string messages = site.Messages.str();
    for (const char* expected :
         {"Tag group setting min-tags of ", " is empty; 1 is used.",
          "Tag group setting max-tags of ", "below min-tags; 1 is used.",
          "Tag group setting group-type of ",
          " is 'Sideways Panel', not one of Body, Narrative Panel, List Panel, Table Panel, "
          "Block Panel, No Output; Body is used."})
        EXPECT_NE(messages.find(expected), std::string::npos) << expected << "\n" << messages;
    // The entry is still written: the bad table is a body group now, and the body group with
    // the bad numbers takes 1 to 1 tags, too few for Johan's, so it shows none.
    const std::string johan = site.Narrator.PersonNarrative(1);
    EXPECT_NE(johan.find("\"Vital records\" (body)\n  == Vital records ==\n"), std::string::npos)
        << johan;
    EXPECT_NE(johan.find("\"Life\" (body)\n  (no events)\n"), std::string::npos) << johan;
    EXPECT_NE(johan.find("Footnotes\n"), std::string::npos) << johan;
}

TEST(Narrator, FootnotesFillSourceTemplates) {
    NarratedSite site({"family", "sources", "narrate-sources"}, SampleSite(),
                      {{"People Strings.Multiple People Conjunction", "and"}});
    ASSERT_TRUE(site.Opened) << site.Messages.str();
    const std::string johan = site.Narrator.PersonNarrative(1);
    ExpectGolden(johan, "sources-1.txt");
    for (const char* filled :
         {// the repository's name, reference and memo
          "Malmö S:t Petri parish register, folio 12; Landsarkivet i Lund, LLA/1234. "
          "Regional archive.",
          // source people by number (author, compiler), a repository with an address
          "Erik Öberg, Letter from Erik to Hanna, compiled by Johan Öberg; Minnesota "
          "Historical Society, Minneapolis, Minnesota, USA",
          // a repository that is a person
          "kept by Johan Öberg, box 3",
          // authors given as text; no publisher: the group is dropped, the address default
          "Elsa Lind, Sven Berg and Ingrid Dahl, Diary of the Lind family, n.p."})
        EXPECT_NE(johan.find(filled), std::string::npos) << filled << "\n" << johan;
    EXPECT_EQ(johan.find("(source unknown)"), std::string::npos) << johan;
}

// The shipped sample project cites parish registers; they once made no footnote at all: its
// source type belonged to no data set and its source elements sat in groups TMG does not use.
TEST(Narrator, SampleProjectCitationsBecomeFootnotes) {
    NarratedSite site({"examples/sample"}, SampleSite());
    ASSERT_TRUE(site.Opened) << site.Messages.str();
    std::string narratives;
    for (int32_t person = 1; person <= 20; ++person)
        narratives += site.Narrator.PersonNarrative(person);
    EXPECT_NE(narratives.find("Parish register "), std::string::npos) << narratives;
    EXPECT_NE(narratives.find(", page "), std::string::npos) << narratives;
    EXPECT_EQ(narratives.find("(source unknown)"), std::string::npos) << narratives;
}

TEST(Narrator, PrivacyProjectReadsAsTheFilterAllows) {
    NarratedSite site(
        {"privacy", "narrate-privacy"}, SampleSite(),
        {{"People.Exclude Living", "0"}, {"People.Limit Details for Living People", "1"}});
    ASSERT_TRUE(site.Opened) << site.Messages.str();
    std::string all;
    for (int32_t person = 1; person <= site.Narrator.HighPerson(); ++person)
        all += site.Narrator.PersonNarrative(person);
    ExpectGolden(all, "privacy-all.txt");
    // Carl, Dora and Gun are living: their details are limited. Neither their names nor the
    // dates of their events (Carl's birth in 1940, Carl and Dora's marriage in 1965, Gun's
    // birth in 1970) may reach another person's sentences: not those of Frans, who witnessed
    // all three, nor those of Anders, the father recorded as a witness of Carl's birth.
    for (const char* hidden : {"Carl", "Dora", "Gun", "1940", "1965", "1970"})
        EXPECT_EQ(all.find(hidden), std::string::npos) << hidden;
    EXPECT_NE(all.find("Person 6 (ID 9)\n"), std::string::npos);
    // Frans's own entry still shows what he witnessed of people shown in full.
    EXPECT_NE(all.find("witnessed the marriage of"), std::string::npos) << all;
}

} // namespace
