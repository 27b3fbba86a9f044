#include "tests/pages/PersonEntrySchema.h"
#include "tests/sitebuild/BuildFixture.h"

#include "pages/CQVPersonEntryWriter.h"
#include "pages/CQVPersonPageLinks.h"
#include "pages/CQVTagGroupWriter.h"
#include "sitebuild/CQVPersonPagesBuild.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPersonNumbers.h"
#include "tmg/CTMGStyleFormatter.h"
#include "tools/tmgfixture/TMGFixture.h"

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace fs = std::filesystem;

namespace {

// The family project with one more person: number 30, reference ID 120, child of 3 and 6.
struct LinkProject {
    LinkProject() {
        std::string text = FamilyDescriptionText();
        const std::string last = "* 29 | 29 | 0 | 0 | M | N | 100000000030000000000 | "
                                 "100000000030000000000 | 1 | N | | 0 | 0 | 20240101\n";
        text = ReplaceOnce(text, last,
                           last + "30 | 120 | 3 | 6 | F | N | 119100101030000000000 | "
                                  "100000000030000000000 | 1 | N | | 0 | 0 | 20240101\n");
        TMGFixture::WriteProject(TMGFixture::ParseDescription(text, "family+120"),
                                 (scratch.Path() / "proj").string());
        db.SetDataFolder((scratch.Path() / "proj").string());
        db.SetFilePrefix("family__");
        EXPECT_TRUE(db.OpenDataset());
        db.DSID = 1;
        numbers.OpenTable(db);
        persons.OpenTable(db);
        names.OpenTable(db);
    }
    ~LinkProject() { db.CloseDataset(); }

    CQVPersonPageLinks Links(CQVPersonPageLinks::Settings settings) {
        return CQVPersonPageLinks(std::move(settings), pages, numbers, persons, names);
    }

    ScratchFolder scratch;
    CTMGDB db;
    CTMGPersonNumbers numbers;
    CTMGPersonLoader persons;
    CTMGNameLoader names{std::make_shared<CTMGStyleFormatter>()};
    TablePages pages{0, 200};
};

CQVPersonPageLinks::Settings PageLinkSettings(int32_t perPage, bool groups) {
    CQVPersonPageLinks::Settings settings;
    settings.PeoplePerPage = perPage;
    settings.UsePersonPageGroups = groups;
    settings.PersonPagesPerGroup = 100;
    return settings;
}

// libxml2's HTML parser, errors counted. Its parser knows HTML 4 elements only, so an
// unknown-tag report for an HTML5 element (article, section, nav, header...) is not a fault.
std::vector<std::string> HtmlErrors(const std::string& html) {
    std::vector<std::string> errors;
    xmlSetStructuredErrorFunc(&errors, [](void* data, xmlErrorPtr error) {
        if (error->level >= XML_ERR_ERROR && error->code != XML_HTML_UNKNOWN_TAG)
            static_cast<std::vector<std::string>*>(data)->push_back(
                std::to_string(error->line) + ": " + (error->message ? error->message : ""));
    });
    htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), "page.htm", "UTF-8",
                                    HTML_PARSE_NONET);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (!doc)
        errors.push_back("not parsed");
    xmlFreeDoc(doc);
    return errors;
}

bool IsPersonPageName(const std::string& name) {
    const std::string suffix = ".htm";
    if (name.size() < 6 || name[0] != 'p' || name.compare(name.size() - 4, 4, suffix) != 0)
        return false;
    return std::all_of(name.begin() + 1, name.end() - 4, [](char c) { return std::isdigit(c); });
}

// The person links of a page: the page file named (empty for the same page) and the ID.
std::vector<std::pair<std::string, std::string>> PersonLinks(const std::string& html) {
    std::vector<std::pair<std::string, std::string>> links;
    for (size_t at = html.find("href=\""); at != std::string::npos;
         at = html.find("href=\"", at + 1)) {
        const size_t start = at + 6;
        const size_t end = html.find('"', start);
        const std::string href = html.substr(start, end - start);
        const size_t hash = href.find("#i");
        if (hash == std::string::npos)
            continue;
        const std::string file = href.substr(0, hash);
        if (!file.empty() && !IsPersonPageName(fs::path(file).filename().string()))
            continue;
        links.emplace_back(file, href.substr(hash + 2));
    }
    return links;
}

std::vector<fs::path> PersonPageFiles(const fs::path& output) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(output)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && IsPersonPageName(name))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST(PersonPageLinks, HrefsFollowPagesAnchorsAndGroups) {
    LinkProject project;
    struct Case {
        int32_t perPage;
        bool groups;
        int32_t page;
        std::string href;
        std::string search;
    } cases[] = {
        {1, false, 57, "p57.htm", ",57,120"},
        {10, false, 6, "p6.htm#i120", ",6,120"},
        {10, true, 130, "g1/p130.htm#i120", "1,130,120"},
        {10, true, 99, "g0/p99.htm#i120", "0,99,120"},
    };
    for (const Case& c : cases) {
        project.pages.PageOf[30] = c.page;
        auto links = project.Links(PageLinkSettings(c.perPage, c.groups));
        EXPECT_EQ(links.PersonPage_HREF(30), c.href);
        EXPECT_EQ(links.PersonPage_HREF_by_RefID(120), c.href);
        EXPECT_EQ(links.PersonPage_GetUrlParametersForSearch(120, false), c.search);
        EXPECT_EQ(links.PersonPage_Link(30, "Eva"), "<a href=\"" + c.href + "\">Eva</a>");
        // On the page being written the link is an anchor, also with one person a page.
        links.PageBeingWritten = c.page;
        EXPECT_EQ(links.PersonPage_Link(30, "Eva"), "<a href=\"#i120\">Eva</a>");
        // PageLink never makes a same-page anchor.
        EXPECT_EQ(links.PersonPage_PageLink(120, "Eva"), "<a href=\"" + c.href + "\">Eva</a>");
        EXPECT_EQ(links.PageBeingWritten, c.page);
    }
    auto links = project.Links(PageLinkSettings(10, false));
    project.pages.PageOf[30] = 6;
    EXPECT_EQ(links.PersonPage_GetUrlParametersForSearch(120, true), ",6");
    EXPECT_EQ(links.PersonPage_GetUrlParametersForSearch(999, false), "");
}

TEST(PersonPageLinks, PrefixComesBeforeTheGroupFolder) {
    LinkProject project;
    project.pages.PageOf[30] = 130;
    auto settings = PageLinkSettings(10, true);
    settings.URLPrefix = "https://example.org/tree/";
    auto links = project.Links(settings);
    EXPECT_EQ(links.PersonPage_HREF(30), "https://example.org/tree/g1/p130.htm#i120");
    EXPECT_EQ(links.FirstPersonPageHREF(), "https://example.org/tree/g0/p1.htm");
}

TEST(PersonPageLinks, PeopleWithoutPagesAndBadNumbers) {
    LinkProject project;
    auto links = project.Links(PageLinkSettings(10, false));
    std::vector<std::string> logged;
    links.LogError = [&](const std::string& text) { logged.push_back(text); };
    project.pages.PageOf[30] = -1; // excluded
    EXPECT_EQ(links.PersonPage_HREF(30), "");
    EXPECT_EQ(links.PersonPage_Link(30, "Eva"), "Eva");
    EXPECT_EQ(links.PersonPage_HREF(0), "");
    EXPECT_EQ(links.PersonPage_HREF(41), "");
    EXPECT_EQ(logged, (std::vector<std::string>{"Invalid ID# 0", "Invalid ID# 41"}));
    // A negative ID names the person without a link; an unknown one gives nothing.
    project.pages.PageOf[3] = 2;
    EXPECT_EQ(links.PersonPage_PageLink(-3, "Karl"), "Karl");
    EXPECT_EQ(links.PersonPage_PageLink(3, "Karl"), "<a href=\"p2.htm#i3\">Karl</a>");
    EXPECT_EQ(links.PersonPage_PageLink(999, "x"), "");
    // Text output has no links at all.
    auto settings = PageLinkSettings(10, false);
    settings.OutputFormat = 1;
    auto text = project.Links(settings);
    EXPECT_EQ(text.PersonPage_HREF(3), "");
    EXPECT_EQ(text.PersonPage_Link(3, "Karl"), "Karl");
}

TEST(PersonEntryXml, AttributesAreEscaped) {
    EXPECT_EQ(CQVPersonEntryWriter::Attribute("class", "a\"b&c<d>"),
              "class=\"a&quot;b&amp;c&lt;d&gt;\"");
    EXPECT_EQ(CQVTagGroupWriter::TagGroupWord(4), "birth");
    EXPECT_EQ(CQVTagGroupWriter::TagGroupWord(11), "other");
    EXPECT_EQ(CQVTagGroupWriter::TagGroupWord(12), "parent");
}

// The sample site on the family project: person pages in group folders, ten people a page.
class PersonPagesSite : public BuiltSiteTest {};

TEST_F(SampleSite, WritesWellFormedPersonPagesWithWorkingLinks) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log;
    EXPECT_EQ(site.Build().LogErrors(), 0) << log;
    const std::vector<fs::path> pages = PersonPageFiles(site.Output());
    ASSERT_EQ(pages.size(), 3u); // 26 people of data set 1, ten a page
    EXPECT_TRUE(fs::exists(site.Output() / "g0" / "p1.htm"));
    // The group folder's index page names the site in its title (it once said only "Person
    // pages": its copy ran no script).
    EXPECT_TRUE(Contains(ReadText(site.Output() / "g0" / "index.htm"),
                         "<title>Person pages - My Family History</title>"))
        << ReadText(site.Output() / "g0" / "index.htm");
    EXPECT_TRUE(fs::exists(site.Input() / "p1.xml"));
    EXPECT_TRUE(Contains(log, "Making person pages..."));
    EXPECT_TRUE(Contains(log, "Done making person pages."));
    int links = 0;
    for (const fs::path& page : pages) {
        const std::string html = ReadText(page);
        EXPECT_EQ(HtmlErrors(html), std::vector<std::string>{}) << page;
        EXPECT_FALSE(Contains(html, "Error!")) << page;
        EXPECT_FALSE(Contains(html, "%%PAGE-DATA%%"));
        // Every link to a person's page names a page that exists and an entry on it.
        for (const auto& [file, id] : PersonLinks(html)) {
            const fs::path target = file.empty() ? page : page.parent_path() / file;
            ASSERT_TRUE(fs::exists(target)) << file << "#i" << id << " in " << page;
            EXPECT_TRUE(Contains(ReadText(target), "id=\"i" + id + "\""))
                << file << "#i" << id << " in " << page;
            ++links;
        }
    }
    EXPECT_GT(links, 20);
    const std::string first = ReadText(site.Output() / "g0" / "p1.htm");
    // Names, lifespans, parents and events in sentences.
    EXPECT_TRUE(Contains(first, "id=\"i3\"")) << first;
    EXPECT_TRUE(Contains(first, "born")) << first;
    // Parents are labelled with their relationship's tag label and the primary marker.
    EXPECT_TRUE(Contains(first, "Father-Biological*: <a href=\"../g0/p1.htm#i1\">")) << first;
    // A person on the same page is linked by an anchor; sentences read with their blanks and
    // their citation marks, and the second mention of the subject is a pronoun.
    EXPECT_TRUE(Contains(first, "He and <a href=\"#i2\"><span class=\"ng\">Maria</span>")) << first;
    // (Footnote 1 is the citation of the subject's name.)
    EXPECT_TRUE(Contains(first,
                         "were married on 1 June 1877 in <a "
                         "href=\"../pd1.htm#i2\">Malm&#246;</a>.<sup><a href=\"#c1.3\">3</a>"))
        << first;
    // The events stand in the site's body tag group, one paragraph per tag group word.
    EXPECT_TRUE(Contains(first, "<p class=\"qv-marriage\"> He and")) << first;
    EXPECT_FALSE(fs::exists(site.Output() / "g0" / "p1.htm.part"));
}

TEST_F(PersonPagesSite, PersonPageShowsTheEntryInTheOrderOfItsSections) {
    // The family section moved before the body tag group.
    const std::string families =
        "<item t=\"Person Section\" st=\"fs\" id=\"ui16\"><title>Family Sections</title>"
        "<enabled>1</enabled><spouses>All Spouses</spouses><note-event>Ignore</note-event>"
        "<marriage-tags>Never</marriage-tags><heading-format>Family N: ...</heading-format></item>";
    const std::string body = "<item t=\"Tag Group\" id=\"ui15\">";
    Build({{families, ""}, {body, families + body}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log;
    const std::string page = ReadText(site.Output() / "g0" / "p1.htm");
    const size_t start = page.find("id=\"i1\"");
    ASSERT_NE(start, std::string::npos) << page;
    const std::string entry = page.substr(start, page.find("id=\"i2\"", start) - start);
    // Name, then the family (headed by the site's heading format with the partner, then the
    // children), then the life story, then the footnotes.
    const std::vector<std::string> parts = {
        "<span class=\"qv-lifespan\">(12 March 1850 - 5 January 1920)</span>",
        "<section class=\"qv-family\">",
        "<h3 class=\"qv-family-heading\">Family 1: <a href=\"../g0/p1.htm#i2\"><span "
        "class=\"ng\">Maria</span>",
        "<ol class=\"qv-children\"><li><a href=\"../g0/p1.htm#i3\"><span class=\"ng\">Karl</span>",
        "<a href=\"../g0/p1.htm#i4\"><span class=\"ng\">Anna</span>",
        "<span class=\"ng\">Erik</span>",
        "<p class=\"qv-birth\"> He was born on 12 March 1850 in <a "
        "href=\"../pd1.htm#i2\">Malm&#246;</a>.<sup><a "
        "href=\"#c1.2\">2</a>",
        "<ol class=\"qv-citations\"><li id=\"c1.1\">[<a href=\"../s1.htm#s2\">S2</a>] Custom "
        "census:",
        "<li id=\"c1.2\">[<a href=\"../s1.htm#s1\">S1</a>] Standard:"};
    size_t from = 0;
    for (const std::string& part : parts) {
        const size_t at = entry.find(part, from);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << part << "\n" << entry;
        from = at + part.size();
    }
}

TEST_F(PersonPagesSite, SearchDataMatchesTheGoldenFile) {
    Build({{"<p><n>Items</n><v/>",
            "<p><n>Items</n><v/><item t=\"Search\" id=\"ui90\"><title>Search</title>"
            "<menu>MenuBar</menu><url>search</url><enabled>1</enabled></item>"}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log;
    ExpectGolden(ReadText(site.Output() / "qvsearch_data.js"), "qvsearch_data.js");
}

// A place part may begin with "-" as part of its name; the search data lists it as the pages
// show it, whatever the search's "show excluded place data" says.
TEST(SearchPlaces, DashedPlacePartsAreListedAsThePagesShowThem) {
    const std::string text =
        ReplaceOnce(FamilyDescriptionText(), "6 | Minnesota | 0", "6 | -Minnesota | 0");
    for (const char* show : {"1", "0"}) {
        BuildSite site(TMGFixture::ParseDescription(text, "family"));
        site.EditSdf(
            {{"<misc/>", std::string("<misc><search-index non-primary=\"1\" spouses=\"1\" "
                                     "parents=\"1\" places=\"1\" show-excluded-places=\"") +
                             show + "\"/></misc>"},
             {"<p><n>Items</n><v/>",
              "<p><n>Items</n><v/><item t=\"Search\" id=\"ui90\"><title>Search</title>"
              "<url>search</url><enabled>1</enabled></item>"}});
        ASSERT_TRUE(site.Open()) << site.Out();
        ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Log();
        const std::string data = ReadText(site.Output() / "qvsearch_data.js");
        EXPECT_TRUE(Contains(data, "-Minnesota")) << show << "\n" << data;
        std::string pages;
        for (const auto& page : PersonPageFiles(site.Output()))
            pages += ReadText(page);
        EXPECT_TRUE(Contains(pages, "-Minnesota")) << show;
    }
}

TEST_F(PersonPagesSite, PersonEntryXmlMatchesGoldenFilesAndTheSchema) {
    Build({{Setting("People per Page", "10"), Setting("People per Page", "3")}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log;
    // With three people a page, p1.xml holds the entries of the first three people.
    const std::string xml = ReadText(site.Input() / "p1.xml");
    const PersonEntrySchema rng;
    xmlRelaxNGPtr schema = rng.Schema();
    ASSERT_NE(schema, nullptr);
    xmlRelaxNGValidCtxtPtr validator = rng.Validator();
    xmlDocPtr doc =
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "p1.xml", nullptr, XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(xmlRelaxNGValidateDoc(validator, doc), 0) << xml;
    xmlFreeDoc(doc);
    ExpectGolden(xml, "ppe-first-page.xml");
}

// A sequence this program does not know (from an edited or newer file) numbers and walks the
// people in the default order, and the log says so.
TEST_F(PersonPagesSite, AnUnknownSequenceIsLoggedAndTheDefaultOneWalked) {
    Build({{Setting("Person Page Sequence", "By TMG ID"),
            Setting("Person Page Sequence", "Sideways")}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log;
    EXPECT_EQ(PersonPageFiles(site.Output()).size(), 3u);
    EXPECT_TRUE(Contains(ReadText(site.Output() / "g0" / "p1.htm"), "id=\"i1\""));
    EXPECT_TRUE(Contains(log, "Page Sizes.Person Page Sequence &quot;Sideways&quot; is not a "
                              "sequence of this program: the person pages follow the default "
                              "sequence, &quot;By TMG ID&quot;."))
        << log;
}

TEST_F(PersonPagesSite, RefusesZeroPagesPerGroup) {
    Build({{Setting("Person Pages per Group", "100"), Setting("Person Pages per Group", "0")}});
    EXPECT_EQ(outcome, CQVBuild::Outcome::Failed);
    EXPECT_TRUE(Contains(site.Out(), "Person Pages per Group is 0: it must be 1 or more"))
        << site.Out();
}

TEST_F(PersonPagesSite, EscapeLeavesNoHalfWrittenPage) {
    // The stop arrives while the second page is being written.
    class StopLater : public RecordingBuildHost {
    public:
        bool PumpEvents() override {
            const bool writingPages = std::find(Statuses.begin(), Statuses.end(),
                                                "Making person pages...") != Statuses.end();
            return writingPages && ++m_calls >= 12;
        }

    private:
        int m_calls = 0;
    } host;
    ASSERT_TRUE(site.Open(&host));
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Failed);
    const std::vector<fs::path> pages = PersonPageFiles(site.Output());
    EXPECT_EQ(pages.size(), 2u); // the page under way is closed normally at the stop
    for (const auto& entry : fs::recursive_directory_iterator(site.Output()))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
    EXPECT_TRUE(Contains(site.Log(), CQVBuild::StoppedText));
}

// A footnote's source template is filled from the source it names: its title, repository and
// people, not the site's text for a missing source.
TEST(PersonPagesSources, FootnotesFillTheirSourceTemplates) {
    const std::string fixtures = std::string(QV_SOURCE_DIR) + "/tests/fixtures/";
    BuildSite site(TMGFixture::ReadDescription(
        fixtures + "family.tmgdesc",
        {fixtures + "sources.tmgdesc", fixtures + "narrate-sources.tmgdesc"}));
    ASSERT_TRUE(site.Open()) << site.Out();
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Log();
    const std::string page = ReadText(site.Output() / "g0" / "p1.htm");
    EXPECT_NE(page.find("S:t Petri parish register, folio 12; Landsarkivet i Lund"),
              std::string::npos)
        << page;
    EXPECT_EQ(page.find("(source unknown)"), std::string::npos) << page;
}
