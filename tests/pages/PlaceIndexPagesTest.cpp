#include "tests/sitebuild/BuildFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// City, state and country are the index levels.
const std::string Levels = "<l2>1</l2><l4>1</l4><l5>1</l5>";
const std::string ByPlaces = "<master-format>By Places</master-format>";
const std::string WithInfo = "<show-info>1</show-info>";

// A place index item with the given children, placed first among the user items so that it is
// the site's place index.
std::map<std::string, std::string> PlaceItem(const std::string& children,
                                             const std::string& url = "places") {
    return {{"<n>Items</n><v/>", "<n>Items</n><v/><item t=\"Place Index\" id=\"ui90\"><title>"
                                 "Places</title><enabled>1</enabled><url>" +
                                     url + "</url><menu>MenuBar</menu><image>places</image>" +
                                     children + "</item>"}};
}

// The family project; Malmö (place 1) has a comment with markup characters in it.
std::string FamilyWithComment() {
    std::string text = FamilyDescriptionText();
    const std::string row = "1 | 2 | Malmö | | 1";
    text.replace(text.find(row), row.size(), "1 | 2 | Malmö | Port town <b>by</b> the Sound | 1");
    return text;
}

struct Built {
    std::unique_ptr<BuildSite> Site;
    CQVBuild::Outcome Outcome = CQVBuild::Outcome::NotStarted;
    std::string Log;
    fs::path Out() const { return Site->Output(); }
};

Built BuildPlaces(const std::string& project, std::map<std::string, std::string> edits) {
    Built built;
    built.Site = std::make_unique<BuildSite>("proj\\family__.pjc", "1", project);
    built.Site->EditSdf(edits);
    EXPECT_TRUE(built.Site->Open()) << built.Site->Out();
    built.Outcome = built.Site->Build().MakeSite(true, true);
    built.Log = built.Site->Log();
    return built;
}

std::map<std::string, std::string> With(std::map<std::string, std::string> edits,
                                        const std::string& property, const std::string& from,
                                        const std::string& to) {
    edits.emplace(Setting(property, from), Setting(property, to));
    return edits;
}

// The links page of the shared site: each case's call between brackets, one to a paragraph.
struct ScriptLink {
    std::string Call, Link;
};
const std::vector<ScriptLink> ScriptLinks = {
    {"PlaceIndexHREF(\"Sweden;Skåne;Malmö\")", "pd1.htm#i2"},
    {"PlaceIndexHREF(\"SWEDEN;skåne;MALMÖ\")", "pd1.htm#i2"},
    {"PlaceIndexHREF(\"USA;Minnesota;Minneapolis\")", "pd1.htm#i3"},
    // Only whole entries: larger units alone, parts out of order or one part more are not.
    {"PlaceIndexHREF(\"Sweden;Skåne\")", ""},
    {"PlaceIndexHREF(\"Malmö\")", ""},
    {"PlaceIndexHREF(\"Malmö;Skåne;Sweden\")", ""},
    {"PlaceIndexHREF(\"Sweden;Skåne;Malmö;Hamn\")", ""},
    {"PlaceInfoHREF(\"Sweden;Skåne;Malmö\")", "pi2.htm"},
    {"PlaceInfoHREF(\"Sweden;Skåne;Lund\")", ""},
    {"PlaceInfoHREF(\"Nowhere\")", ""},
};

// The family project with Malmö's comment and a place index by places with information pages,
// and a page in the input folder whose script asks for place links; built once for the tests
// that only read it.
class PlaceIndexSite : public SharedBuiltSite<PlaceIndexSite> {
public:
    static std::unique_ptr<BuildSite> Prepare() {
        auto site = std::make_unique<BuildSite>("proj\\family__.pjc", "1", FamilyWithComment());
        std::string page;
        for (const ScriptLink& c : ScriptLinks)
            page += "<p>[<%= Page." + c.Call + " %>]</p>\r\n";
        site->Write("site-i/links.htm", "\xEF\xBB\xBF" + page);
        site->EditSdf(PlaceItem(Levels + ByPlaces + WithInfo));
        return site;
    }

protected:
    fs::path Out() const { return site.Output(); }
};

TEST_F(PlaceIndexSite, PagesByPlacesMatchTheGoldenFiles) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_FALSE(fs::exists(Out() / "pd2.htm"));
    ExpectGolden(Content(Out() / "pd1.htm"), "places/by-places-pd1.htm");
    ExpectGolden(Content(Out() / "places.htm"), "places/by-places-master.htm");
}

TEST(PlaceIndexPages, OtherFormatsMatchTheGoldenFiles) {
    struct Case {
        std::string Children, Golden;
    };
    const std::vector<Case> cases = {
        {Levels + "<master-format>By Subfields</master-format>", "by-names"},
        {Levels + ByPlaces + "<static-indent>1</static-indent><l1>1</l1>", "static"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Golden);
        const Built built = BuildPlaces(FamilyWithComment(), PlaceItem(c.Children));
        ASSERT_EQ(built.Outcome, CQVBuild::Outcome::Completed) << built.Log;
        EXPECT_FALSE(fs::exists(built.Out() / "pd2.htm"));
        ExpectGolden(Content(built.Out() / "pd1.htm"), "places/" + c.Golden + "-pd1.htm");
        ExpectGolden(Content(built.Out() / "places.htm"), "places/" + c.Golden + "-master.htm");
    }
}

TEST_F(PlaceIndexSite, InformationPagesShowThePlacesThatHaveInformation) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    // Malmö's comment makes its page; Lund and Minneapolis have none.
    ExpectGolden(Content(Out() / "pi2.htm"), "places/pi2.htm");
    EXPECT_FALSE(fs::exists(Out() / "pi1.htm"));
    EXPECT_FALSE(fs::exists(Out() / "pi3.htm"));
}

TEST(PlaceIndexPages, OnlyPlacesWithInformationEnterTheIndexWhenTheItemAsks) {
    const Built only = BuildPlaces(
        FamilyWithComment(), PlaceItem(Levels + ByPlaces + WithInfo + "<info-only>1</info-only>"));
    ASSERT_EQ(only.Outcome, CQVBuild::Outcome::Completed) << only.Log;
    const std::string page = Content(only.Out() / "pd1.htm");
    EXPECT_TRUE(Contains(page, "Malm")) << page;
    EXPECT_FALSE(Contains(page, "Lund")) << page;
    EXPECT_FALSE(Contains(page, "Minneapolis")) << page;
}

TEST(PlaceIndexPages, PlacesWithAPositionLinkToTheChosenMapSites) {
    // Malmö has a position and a comment; Lund has neither.
    std::string project = AddRows(FamilyWithComment(), "PD", "8 | 55.605 13.0038 | 0\n");
    project = AddRows(std::move(project), "PPV", "1 | 8 | 9 | 0\n");
    const std::string sites = "<sites><choice>OpenStreetMap</choice></sites>";
    const Built built = BuildPlaces(project, PlaceItem(Levels + ByPlaces + WithInfo + sites));
    ASSERT_EQ(built.Outcome, CQVBuild::Outcome::Completed) << built.Log;
    const std::string link = "<a class=\"msvlink\" title=\"OpenStreetMap: ";
    const std::string index = Content(built.Out() / "pd1.htm");
    const std::size_t malmo = index.find("<div id=\"i2\">");
    ASSERT_NE(malmo, std::string::npos) << index;
    // The links stand before the entry's people, shown as the map icon.
    const std::size_t first = index.find(link);
    EXPECT_GT(first, malmo) << index;
    EXPECT_LT(first, index.find("g0/", malmo)) << index;
    EXPECT_EQ(first, index.rfind(link)) << index;
    EXPECT_TRUE(Contains(index.substr(first), "mlicon")) << index;
    EXPECT_TRUE(Contains(Content(built.Out() / "pi2.htm"), link));

    // Without the index page switch only the information page has them.
    const Built off =
        BuildPlaces(project, PlaceItem(Levels + ByPlaces + WithInfo + sites +
                                       "<index-page-map-links>0</index-page-map-links>"));
    ASSERT_EQ(off.Outcome, CQVBuild::Outcome::Completed) << off.Log;
    EXPECT_FALSE(Contains(Content(off.Out() / "pd1.htm"), link));
    EXPECT_TRUE(Contains(Content(off.Out() / "pi2.htm"), link));
}

TEST_F(PlaceIndexSite, PageScriptsLinkToEntriesAndInformationPages) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string out = ReadText(Out() / "links.htm");
    std::size_t at = 0;
    for (const ScriptLink& c : ScriptLinks) {
        SCOPED_TRACE(c.Call);
        at = out.find("<p>[", at);
        ASSERT_NE(at, std::string::npos) << out;
        EXPECT_EQ(out.substr(at + 4, out.find("]</p>", at) - at - 4), c.Link);
        ++at;
    }
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(PlaceIndexSite, PersonEntriesLinkTheirPlacesToTheirEntries) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    // The work tables stay in memory: the project folder holds the project's files only.
    const std::vector<std::string> project = FilesIn(site.Folder() / "proj");
    EXPECT_TRUE(std::none_of(project.begin(), project.end(), [](const std::string& name) {
        return name.find("place") != std::string::npos;
    })) << ::testing::PrintToString(project);
    const std::string person = ReadText(Out() / "g0" / "p1.htm");
    EXPECT_TRUE(Contains(person, "<a href=\"../pd1.htm#i2\">Malm&#246;</a>")) << person;
    EXPECT_TRUE(Contains(person, "<a href=\"../pd1.htm#i1\">")) << person;
    EXPECT_FALSE(Contains(log, "Place index pages (not available")) << log;
}

TEST(PlaceIndexPages, PlacesThatDifferOnlyInLetterCaseShareOneEntry) {
    // Place 4 is Malmö in capitals; Johan Öberg, born in Malmö, now dies in it too.
    std::string project = AddRows(FamilyDescriptionText(), "P", "4 | 2 | | | 1\n");
    project = AddRows(std::move(project), "PD", "8 | MALMÖ | 0\n");
    project = AddRows(std::move(project), "PPV", "4 | 8 | 3 | 0\n4 | 2 | 5 | 0\n4 | 3 | 6 | 0\n");
    const std::string death = "2 | 2 | 1 | 0 | 119200105030000000000 | 119200105030000000000 | 2 |";
    project.replace(project.find(death), death.size(),
                    "2 | 2 | 1 | 0 | 119200105030000000000 | 119200105030000000000 | 4 |");
    const Built built = BuildPlaces(project, PlaceItem(Levels + ByPlaces));
    ASSERT_EQ(built.Outcome, CQVBuild::Outcome::Completed) << built.Log;
    const std::string page = Content(built.Out() / "pd1.htm");
    const std::size_t malmo = page.find("Malm\xC3\xB6<div>");
    ASSERT_NE(malmo, std::string::npos) << page;
    EXPECT_EQ(page.find("MALM"), std::string::npos) << page;
    const std::string entry = page.substr(malmo, page.find("\r\n", malmo) - malmo);
    const std::string johan = "<a href=\"g0/p1.htm#i1\">";
    ASSERT_NE(entry.find(johan), std::string::npos) << entry;
    EXPECT_EQ(entry.find(johan), entry.rfind(johan)) << entry;
    // He no longer dies in Lund.
    const std::string lund = page.substr(page.find("Lund<div>"));
    EXPECT_EQ(lund.substr(0, lund.find("\r\n")).find(johan), std::string::npos);
}

TEST(PlaceIndexPages, ANameFiledUnderOtherSortPartsIsListedUnderBoth) {
    // Johan Öberg's sort surname is Oberg.
    std::string project = AddRows(FamilyDescriptionText(), "ND", "99 | Oberg | 0\n");
    const std::string sortPart = "1 | 2 | 8 | 0";
    project.replace(project.find(sortPart), sortPart.size(), "1 | 99 | 8 | 0");
    const std::string johan = "<a href=\"g0/p1.htm#i1\">";
    for (const char* ignore : {"0", "1"}) {
        SCOPED_TRACE(ignore);
        const Built built =
            BuildPlaces(project, With(PlaceItem(Levels + ByPlaces),
                                      "Ignore SortSurname and SortGiven", "0", ignore));
        ASSERT_EQ(built.Outcome, CQVBuild::Outcome::Completed) << built.Log;
        const std::string page = Content(built.Out() / "pd1.htm");
        const std::size_t malmo = page.find("<div id=\"i2\">");
        ASSERT_NE(malmo, std::string::npos) << page;
        const std::string entry = page.substr(malmo, page.find("\r\n", malmo) - malmo);
        std::size_t listed = 0;
        for (std::size_t at = entry.find(johan); at != std::string::npos;
             at = entry.find(johan, at + 1))
            ++listed;
        EXPECT_EQ(listed, std::string(ignore) == "0" ? 2u : 1u) << entry;
    }
}

// Every link of the place pages leads to a page that exists and, with an anchor, to an element
// of that id: the pages written and the page numbers given out agree.
void ExpectLinksFindTheirTargets(const fs::path& output, const std::string& page) {
    const std::string text = ReadText(output / page);
    static const std::regex href("href=\"([^\"#:]+)(#([^\"]+))?\"");
    int links = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), href), end; it != end; ++it) {
        const std::string file = (*it)[1];
        if (!file.ends_with(".htm"))
            continue;
        ++links;
        const fs::path target = output / file;
        ASSERT_TRUE(fs::exists(target)) << page << " links " << file;
        if ((*it)[3].matched) {
            EXPECT_TRUE(Contains(ReadText(target), "id=\"" + std::string((*it)[3]) + "\""))
                << page << " links " << (*it)[0];
        }
    }
    EXPECT_GT(links, 0) << page;
}

TEST(PlaceIndexPages, EveryLinkOfThePlacePagesFindsItsTarget) {
    // Five references a page and a reserve of one: Lund's 14 people run over three pages and
    // Malmö, with one place left on the third, starts on a page of its own.
    auto edits =
        With(PlaceItem(Levels + ByPlaces + WithInfo), "Names per Place Index Page", "500", "5");
    edits = With(edits, "Place Index Reserve", "20", "1");
    const Built built = BuildPlaces(FamilyWithComment(), edits);
    ASSERT_EQ(built.Outcome, CQVBuild::Outcome::Completed) << built.Log;
    std::vector<std::string> pages = {"places.htm", "pi2.htm"};
    for (int n = 1; fs::exists(built.Out() / ("pd" + std::to_string(n) + ".htm")); ++n)
        pages.push_back("pd" + std::to_string(n) + ".htm");
    ASSERT_GT(pages.size(), 6u);
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        ExpectLinksFindTheirTargets(built.Out(), page);
    }
    // A continued entry repeats its levels with the continuation text; the page it leaves ends
    // with the continuation text.
    const std::string second = Content(built.Out() / "pd2.htm");
    EXPECT_TRUE(Contains(second, "<div id=\"i1\">Lund(continued) ")) << second;
    EXPECT_TRUE(Contains(Content(built.Out() / "pd1.htm"), "<p>(continued) </p>"));
}

TEST(PlaceIndexPages, OverlongPlacesAndAnEmptyPageSizeAreLoggedAndTheBuildGoesOn) {
    std::string project = FamilyDescriptionText();
    const std::string lund = "4 | Lund | 0";
    project.replace(project.find(lund), lund.size(), "4 | Lund" + std::string(250, 'd') + " | 0");
    const Built built = BuildPlaces(
        project, With(PlaceItem(Levels + ByPlaces), "Names per Place Index Page", "500", "0"));
    ASSERT_EQ(built.Outcome, CQVBuild::Outcome::Completed) << built.Log;
    EXPECT_TRUE(Contains(built.Log, "exceeds limit (240) in: Sweden,Sk")) << built.Log;
    EXPECT_TRUE(Contains(built.Log, "cut to 240 characters")) << built.Log;
    EXPECT_TRUE(Contains(built.Log, "Names per Place Index Page is 0; 1 is used")) << built.Log;
    // The cut place keeps its entry; with one reference a page every page links to the next.
    EXPECT_TRUE(Contains(ReadText(built.Out() / "pd1.htm"), "Lund" + std::string(200, 'd')));
    for (int n = 1; fs::exists(built.Out() / ("pd" + std::to_string(n) + ".htm")); ++n)
        ExpectLinksFindTheirTargets(built.Out(), "pd" + std::to_string(n) + ".htm");
}

TEST(PlaceIndexPages, ProjectTextIsPageText) {
    std::string project = FamilyDescriptionText();
    const std::string lund = "4 | Lund | 0";
    project.replace(project.find(lund), lund.size(), "4 | <i>Lund</i> & Co | 0");
    const Built built = BuildPlaces(project, PlaceItem(Levels));
    ASSERT_EQ(built.Outcome, CQVBuild::Outcome::Completed) << built.Log;
    for (const char* page : {"pd1.htm", "places.htm"}) {
        const std::string text = Content(built.Out() / page);
        EXPECT_TRUE(Contains(text, "&lt;i&gt;Lund&lt;/i&gt; &amp; Co")) << page << text;
        EXPECT_FALSE(Contains(text, "<i>Lund")) << page;
    }
}

TEST(PlaceIndexPages, AMasterIndexNameOutsideTheOutputFolderIsRefused) {
    const Built built =
        BuildPlaces(FamilyDescriptionText(), PlaceItem(Levels + ByPlaces, "../outside"));
    ASSERT_EQ(built.Outcome, CQVBuild::Outcome::Completed) << built.Log;
    EXPECT_TRUE(Contains(built.Log, "Place Index &quot;Places&quot;")) << built.Log;
    EXPECT_FALSE(fs::exists(built.Out().parent_path() / "outside.htm"));
    EXPECT_TRUE(fs::exists(built.Out() / "pd1.htm"));
}

} // namespace
