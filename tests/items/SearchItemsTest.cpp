/*
 * Checks the search form and the ID lookup, first as single items and then as pages of a complete
 * sample build. The fixture opens a sample site, supplies templates from a map and makes items
 * from markup; the two item classes turn these into a division on the page and scripts collected
 * in a CScriptPage. That page is the shared state: it decides whether a script file, a style sheet
 * or a search object still has to be added, so several tests pass one page through several calls.
 * Options, lookup tables and script strings are compared as exact text, because the browser code
 * reads them as written.
 */
#include "tests/sitebuild/BuildFixture.h"

#include "foundation/HtmlLinks.h"
#include "items/CQVUIdLookup.h"
#include "items/CQVUSiteSearch.h"
#include "sitebuild/CQVUnattendedBuild.h"
#include "sitebuild/CommandLineSwitches.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"
#include "templating/PageServices.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The sample site file opened over the family project, with items made from markup.
class SearchItems : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.Open()) << site.Out();
        // Sharing ownership with an empty pointer gives a pointer that owns nothing, so it does
        // not delete the site. The site member is declared before services and is therefore
        // destroyed after it.
        services.Site = std::shared_ptr<CQVDFile>(std::shared_ptr<void>{}, &site.Site());
        // The map is searched at the time of the call, so a test may add templates after SetUp. A
        // path that is not in the map gives an empty string, which stands for a missing template.
        services.ExpandTemplate = [this](const std::string& path) {
            auto found = templates.find(path);
            return found == templates.end() ? std::string() : found->second;
        };
    }
    // Each parsed document is kept in docs for the life of the fixture, so a test can hold several
    // items at once.
    XmlNode Item(const std::string& markup) {
        docs.push_back(XmlDoc::FromString(markup, "test"));
        return docs.back().Root();
    }
    XmlDoc& Values() { return site.Site().Documents().Values(); }
    // Sets the shared settings of the search forms ("" removes the element).
    void SharedSettings(const std::map<std::string, std::string>& attributes) {
        XmlNode misc = Values().SelectFirst(XmlNode(), "/values/misc");
        // The old element goes first, so attributes from an earlier case cannot linger and a name
        // left out of the map is really absent. The misc element has to exist already, since the
        // new one is appended to it.
        if (XmlNode old = Values().SelectFirst(XmlNode(), "/values/misc/search-index"))
            XmlDoc::Remove(old);
        XmlNode settings = XmlDoc::AppendElement(misc, "search-index");
        for (const auto& [name, value] : attributes)
            XmlDoc::SetAttr(settings, name, value);
    }
    // Scripts and style tags pile up on a page, so a test that counts them starts with a new one.
    CScriptPage NewPage() { return CScriptPage(std::make_shared<PageServices>()); }

    BuildSite site;
    UserItemServices services;
    std::map<std::string, std::string> templates;
    std::vector<XmlDoc> docs;
};

// The page strings of the sample site, as every options text carries them.
const std::string SampleStrings =
    "stringNameVar:\"also known as\",stringBorn:\"b.\",stringDied:\"d.\",stringSpouse:\"spouse\","
    "stringReference:\"ref.\",stringFather:\"father\",stringMother:\"mother\","
    "stringPlace:\"place\",stringPrevious:\"Previous\",stringNext:\"Next\","
    "stringResults:\"Showing %1 to %2 of %3\",stringNoMatches:\"No matches found.\","
    "stringNotClose:\"No close matches; showing similar names.\",";

TEST_F(SearchItems, OptionsFollowTheItemAndTheSharedSettings) {
    // Only the beginning and the end of the options text are compared, plus the page strings in
    // between. A start of one brace means that the case is about the end alone.
    struct Case {
        std::string name;
        std::string children;
        std::map<std::string, std::string> shared;
        std::string suffix;
        std::string start, end;
    };
    // With these settings on, no option is written for them; the text names only what is switched
    // off. An attribute that is absent counts as off, so the case that sets places alone gets both
    // searchSpouses:false and searchParents:false.
    const std::map<std::string, std::string> allOn = {
        {"non-primary", "1"}, {"spouses", "1"}, {"parents", "1"}, {"places", "1"}};
    // An unknown method such as Soundex falls back to regex, and counts that are empty or no
    // numbers fall back to 10 pages and 50 per page. The file type is written for .php but not for
    // .htm. In the help text the quote gets a backslash, while the line feed, the less-than sign
    // and the backslash become x0A, x3C and x5C escapes, so the text can close neither its string
    // nor the script.
    const std::vector<Case> cases = {
        {"the dialog's choices",
         "<method>Basic</method><method-checkbox>1</method-checkbox>"
         "<match-diacritics>0</match-diacritics><max-pages>5</max-pages>"
         "<per-page>25</per-page>",
         allOn, ".htm", "{defaultSearch:'basic',showMethod:true,matchDiacritics:false,",
         "maxPages:5,itemsPerPage:25}"},
        // Missing children: regular expressions, the method box shown, diacritics matched.
        {"no children", "", allOn, ".htm",
         "{defaultSearch:'regex',showMethod:true,matchDiacritics:true,",
         "maxPages:10,itemsPerPage:50}"},
        {"another method", "<method>Soundex</method><method-checkbox>0</method-checkbox>", allOn,
         ".htm", "{defaultSearch:'regex',showMethod:false,", "maxPages:10,itemsPerPage:50}"},
        {"php pages", "", allOn, ".php", "{", "filetype:'php',maxPages:10,itemsPerPage:50}"},
        {"places shown", "<show-places>1</show-places>", allOn, ".htm", "{",
         "showPlaces:true,maxPages:10,itemsPerPage:50}"},
        // Without the shared places setting the item's own choice does not count.
        {"places off",
         "<show-places>1</show-places>",
         {{"spouses", "1"}, {"parents", "1"}, {"places", "0"}},
         ".htm",
         "{",
         "searchPlaces:false,maxPages:10,itemsPerPage:50}"},
        {"spouses and parents off",
         "",
         {{"places", "1"}},
         ".htm",
         "{",
         "searchSpouses:false,searchParents:false,maxPages:10,itemsPerPage:50}"},
        {"help text", "<help-text>Type a \"name\"\n&lt;/script>&lt;b>\\</help-text>", allOn, ".htm",
         "{",
         "stringHelpText:\"Type a \\\"name\\\"\\x0A\\x3C/script>\\x3Cb>\\x5C\","
         "maxPages:10,itemsPerPage:50}"},
        // Counts are copied only as plain numbers.
        {"counts that are no numbers", "<max-pages>1});alert(1</max-pages><per-page/>", allOn,
         ".htm", "{", "maxPages:10,itemsPerPage:50}"},
    };
    for (const Case& c : cases) {
        // The shared settings and the page suffix are in place before the search object is made
        // from the services.
        SharedSettings(c.shared);
        services.PageSuffix = c.suffix;
        CQVUSiteSearch search(services);
        const std::string options =
            search.OptionsText(Item("<item t=\"Search\" id=\"ui1\">" + c.children + "</item>"));
        EXPECT_EQ(options.substr(0, c.start.size()), c.start) << c.name << ": " << options;
        // Without this assertion a shorter text would make the subtraction below wrap around, and
        // substr would throw instead of naming the case.
        ASSERT_GE(options.size(), c.end.size()) << c.name;
        EXPECT_EQ(options.substr(options.size() - c.end.size()), c.end)
            << c.name << ": " << options;
        // The strings are looked up as one unbroken run, so their order and the commas between
        // them count as well.
        EXPECT_TRUE(Contains(options, SampleStrings)) << c.name << ": " << options;
    }
}

TEST_F(SearchItems, SharedSettingsAreMadeWithTheirDefaultsWhenMissing) {
    // The test would prove nothing if the sample file already had the element, so its absence is a
    // precondition.
    ASSERT_FALSE(Values().SelectFirst(XmlNode(), "/values/misc/search-index"));
    CQVUSiteSearch search(services);
    const std::string options = search.OptionsText(Item("<item t=\"Search\"/>"));
    XmlNode settings = Values().SelectFirst(XmlNode(), "/values/misc/search-index");
    ASSERT_TRUE(settings);
    for (const char* name : {"non-primary", "spouses", "parents", "places"})
        EXPECT_EQ(XmlDoc::Attr(settings, name), "1") << name;
    // This setting starts switched off, unlike the four above.
    EXPECT_EQ(XmlDoc::Attr(settings, "show-excluded-places"), "0");
    // Places are on by default, and the option appears only when they are off.
    EXPECT_FALSE(Contains(options, "searchPlaces"));
    // A second form finds the element the first one made.
    search.SearchSettingsElement();
    EXPECT_EQ(Values().Select(XmlNode(), "/values/misc/search-index").size(), 1u);
}

TEST_F(SearchItems, SecondSearchFormOnAPageGetsMarkupOnly) {
    // The template itself ends with the closing tag of the division that the item opens. The
    // expected text for a missing search template therefore stops after the opening tag.
    templates[CQVUSiteSearch::TemplatePath] = "<form></form>\r\n</div>";
    CQVUSiteSearch search(services);
    CScriptPage page = NewPage();
    const std::string first =
        search.GetSubPageContent(Item("<item t=\"Search\" id=\"ui3\"/>"), page, "");
    // The second item asks for another method and has a class with quotes. The class shows in its
    // own division, escaped, but the method has no effect, because the page already has its search
    // object.
    const std::string second = search.GetSubPageContent(
        Item("<item t=\"Search\" id=\"ui4\"><user-class>wide \"x\"</user-class>"
             "<method>Basic</method></item>"),
        page, "table");
    EXPECT_EQ(first, "<div id=\"ui3\" class=\"search-set\">\r\n<form></form>\r\n</div>");
    EXPECT_EQ(second, "<div id=\"ui4\" class=\"search-set wide &quot;x&quot;\">\r\n<form></form>"
                      "\r\n</div>");
    const std::string tags = page.ScriptTags();
    EXPECT_EQ(Occurrences(tags, "<script src=\"qvsearch.js\"></script>"), 1) << tags;
    EXPECT_EQ(Occurrences(tags, "oSearch = new QVSearch("), 1) << tags;
    // The first item's options.
    EXPECT_TRUE(Contains(tags, "new QVSearch({defaultSearch:'regex',")) << tags;
    EXPECT_EQ(Occurrences(page.StyleTags, "qvsearch.css"), 1);
    // The flag on the page records that a search form is there; lookups leave it unset, as a later
    // test checks.
    EXPECT_TRUE(page.BooleanProperty("HasSearch"));
}

TEST_F(SearchItems, MissingTemplatesLeaveTheDivisionsAndKeepTheScripts) {
    CScriptPage page = NewPage();
    CQVUSiteSearch search(services);
    EXPECT_EQ(search.GetSubPageContent(Item("<item t=\"Search\" id=\"ui3\"/>"), page, ""),
              "<div id=\"ui3\" class=\"search-set\">\r\n");
    // The empty braces give a People without numbers, so the script carries an empty people table.
    // Unlike the search form, the lookup writes the closing tag of its division itself.
    CQVUIdLookup lookup(services, {});
    EXPECT_EQ(lookup.GetSubPageContent(Item("<item t=\"ID Lookup\" id=\"ui5\"/>"), page, ""),
              "<div id=\"ui5\" class=\"idlookup-set\">\r\n</div>");
    const std::string tags = page.ScriptTags();
    EXPECT_TRUE(Contains(tags, "oSearch = new QVSearch(")) << tags;
    EXPECT_TRUE(Contains(tags, "qv.oui5=new QVIdLookup('ui5');qv.oui5.people={};")) << tags;
    // The search form and the lookup share one style-sheet link.
    EXPECT_EQ(Occurrences(page.StyleTags, "qvsearch.css"), 1) << page.StyleTags;
}

// Person numbers 1 to 6: 1 and 2 on page 3, 3 excluded, 4 included without a page, 5 with
// reference ID 0, 6 on page 120.
CQVUIdLookup::People SixPeople(bool groups) {
    CQVUIdLookup::People people;
    people.Numbers = {1, 2, 3, 4, 5, 6};
    people.IsIncluded = [](int32_t perNo) { return perNo != 3; };
    // Reference IDs are ten times the person number, so the expected tables show which of the two
    // numbers was used as the key.
    people.RefID = [](int32_t perNo) { return perNo == 5 ? 0 : perNo * 10; };
    people.PageParameters = [groups](int32_t perNo) -> std::string {
        // Page 0 stands for no page here, which applies to persons 3, 4 and 5.
        const int32_t page = perNo <= 2 ? 3 : perNo == 6 ? 120 : 0;
        if (page == 0)
            return {};
        // The group is the page number divided by 100 without remainder, so page 3 is in group 0
        // and page 120 in group 1. Without groups the part before the comma stays empty, but the
        // comma remains.
        return (groups ? std::to_string(page / 100) : std::string()) + "," + std::to_string(page);
    };
    return people;
}

TEST_F(SearchItems, LookupTableListsEveryIncludedPerson) {
    CQVUIdLookup lookup(services, SixPeople(false));
    // Person 3 is excluded and person 5 has no reference ID, so neither gets an entry; person 4
    // keeps an empty list. In a script [,3] is an array with a gap at index 0, so the page number
    // is at index 1 with or without groups.
    EXPECT_EQ(lookup.LookupTable(), "\"10\":[,3],\"20\":[,3],\"40\":[],\"60\":[,120]");
    CQVUIdLookup grouped(services, SixPeople(true));
    EXPECT_EQ(grouped.LookupTable(), "\"10\":[0,3],\"20\":[0,3],\"40\":[],\"60\":[1,120]");
}

TEST_F(SearchItems, LookupScriptsNameTheirObjectsByTheItemId) {
    struct Case {
        std::string id;
        std::string suffix;
        std::string script;
    };
    // The braces and the line end are added by LookupScript; LookupTable returns only the entries.
    const std::string table = "{\"10\":[,3],\"20\":[,3],\"40\":[],\"60\":[,120]};\r\n";
    // The object is named o plus the item id. An id that is no identifier is reached through a
    // quoted name in brackets, with its quotes, backslashes, line feeds and closing tags escaped.
    // The file type is left out for .htm only, so an empty suffix still writes an empty one.
    const std::vector<Case> cases = {
        {"ui12", ".htm", "qv.oui12=new QVIdLookup('ui12');qv.oui12.people=" + table},
        {"ui12", ".php",
         "qv.oui12=new QVIdLookup('ui12');qv.oui12.people=" + table +
             "qv.oui12.filetype='php';\r\n"},
        {"ui12", "",
         "qv.oui12=new QVIdLookup('ui12');qv.oui12.people=" + table + "qv.oui12.filetype='';\r\n"},
        // An id that is no script name cannot break out of the script.
        {"a'b</script>\\\n", ".htm",
         "qv['oa\\'b<\\/script>\\\\\\n']=new QVIdLookup('a\\'b<\\/script>\\\\\\n');"
         "qv['oa\\'b<\\/script>\\\\\\n'].people=" +
             table},
    };
    for (const Case& c : cases) {
        services.PageSuffix = c.suffix;
        CQVUIdLookup lookup(services, SixPeople(false));
        XmlNode item = Item("<item t=\"ID Lookup\"/>");
        // The id is set on the node because one of them holds a tag and a line feed: raw, it would
        // not parse, and XML turns a line feed in an attribute into a space.
        XmlDoc::SetAttr(item, "id", c.id);
        EXPECT_EQ(lookup.LookupScript(item), c.script) << c.id << c.suffix;
    }
}

TEST_F(SearchItems, TwoLookupsOnAPageGiveTwoObjectsAndOneStyleSheet) {
    templates[CQVUIdLookup::TemplatePath] = "<form></form>";
    CQVUIdLookup lookup(services, SixPeople(false));
    CScriptPage page = NewPage();
    // The class is an escaped ampersand in the markup, is read as a plain one, and has to be
    // escaped again in the attribute.
    XmlNode first =
        Item("<item t=\"ID Lookup\" id=\"ui7\"><user-class>x&amp;y</user-class></item>");
    XmlNode second = Item("<item t=\"ID Lookup\" id=\"ui8\"/>");
    EXPECT_EQ(lookup.GetSubPageContent(first, page, ""),
              "<div id=\"ui7\" class=\"idlookup-set x&amp;y\">\r\n<form></form></div>");
    // Only the effect on the page matters here, so the markup returned is ignored.
    lookup.GetSubPageContent(second, page, "");
    const std::string tags = page.ScriptTags();
    EXPECT_EQ(Occurrences(tags, "=new QVIdLookup("), 2);
    EXPECT_EQ(Occurrences(tags, ".people={"), 2);
    EXPECT_EQ(Occurrences(page.StyleTags, "qvsearch.css"), 1);
    // The lookups link the same style sheet as the search form, but they must not pass for one, or
    // the form added below would get no script.
    EXPECT_FALSE(page.BooleanProperty("HasSearch"));
    // A search form after them adds its script file but no second style sheet.
    CQVUSiteSearch(services).GetSubPageContent(Item("<item t=\"Search\" id=\"ui9\"/>"), page, "");
    EXPECT_EQ(Occurrences(page.StyleTags, "qvsearch.css"), 1);
    EXPECT_TRUE(Contains(page.ScriptTags(), "qvsearch.js"));
}

// Takes the quoted text apart character by character, so any way of escaping passes as long as no
// bare quote, line feed or closing tag is left inside.
TEST(ItemScripts, NoTextEndsTheStringOrTheScript) {
    for (const std::string text :
         {"it's \"quoted\"", "back\\slash'", "two\r\nlines", "</script><!--", "end\\"}) {
        const std::string quoted = modQuorvel::ScriptString(text);
        const std::string body = quoted.substr(1, quoted.size() - 2);
        EXPECT_EQ(quoted.front(), '\'');
        EXPECT_EQ(quoted.back(), '\'');
        for (std::size_t i = 0; i < body.size(); ++i) {
            // An escaped character is skipped together with its backslash, so an escaped quote
            // does not count as the end of the string. An escaped slash likewise breaks up the
            // closing tag, since the less-than sign is then followed by a backslash.
            if (body[i] == '\\') {
                ++i; // an escape and the character it covers
                continue;
            }
            EXPECT_NE(body[i], '\'') << quoted;
            EXPECT_NE(body[i], '\n') << quoted;
            EXPECT_NE(body.substr(i, 2), "</") << quoted;
        }
    }
    // The answer decides between the dotted and the bracketed form in the lookup script. A digit
    // is refused only in front, a hyphen anywhere, and an empty text as well.
    EXPECT_TRUE(CQVUIdLookup::IsIdentifier("ui12"));
    EXPECT_TRUE(CQVUIdLookup::IsIdentifier("$_x"));
    EXPECT_FALSE(CQVUIdLookup::IsIdentifier(""));
    EXPECT_FALSE(CQVUIdLookup::IsIdentifier("12ui"));
    EXPECT_FALSE(CQVUIdLookup::IsIdentifier("ui-12"));
}

// The sample site's own Search and ID Lookup pages through the unattended build.
TEST(SearchPages, SampleSiteWritesTheSearchAndLookupPages) {
    BuildSite site;
    std::ostringstream out;
    // The program's data comes from the source tree, while the settings go into the test's own
    // folder, so a run does not write settings into the sources.
    CQVUnattendedBuild build(fs::path(QV_SOURCE_DIR) / "data", site.Folder() / "settings", out);
    // The log is part of the failure text because the checks below read files that a failed build
    // may not have written.
    ASSERT_EQ(build.Run(CommandLineSwitches::Parse("/MX " + site.Sdf().string())),
              CQVUnattendedBuild::Success)
        << out.str() << site.Log();
    for (const char* file : {"qvsearch.css", "qvsearch.js", "scripts.js", "qvsearch_data.js"})
        EXPECT_TRUE(fs::exists(site.Output() / file)) << file;
    const std::string search = ReadText(site.Output() / "search.htm");
    EXPECT_TRUE(Contains(search, "<title>Search - My Family History</title>")) << search;
    EXPECT_TRUE(Contains(search, "\" class=\"search-set\">\r\n<form class=\"search-form\""))
        << search;
    EXPECT_TRUE(Contains(search, "<script src=\"qvsearch_data.js\"></script>")) << search;
    EXPECT_TRUE(Contains(search, "<script src=\"qvsearch.js\"></script>")) << search;
    EXPECT_TRUE(Contains(search, "oSearch = new QVSearch({defaultSearch:'basic',showMethod:true,"
                                 "matchDiacritics:false,"))
        << search;
    EXPECT_TRUE(Contains(search, "href=\"qvsearch.css\"")) << search;
    // The ready code uses the dollar function, so the script file has to be loaded before it. If
    // that file is missing, find returns the largest value and the check fails too.
    EXPECT_LT(search.find("scripts.js"), search.find("$(document).ready"));
    // A placeholder left in the page would mean that the template was copied without its page
    // data.
    EXPECT_FALSE(Contains(search, "%%PAGE-DATA%%"));
    EXPECT_FALSE(Contains(search, "Error!"));

    const std::string lookup = ReadText(site.Output() / "idlookup.htm");
    EXPECT_TRUE(Contains(lookup, "\" class=\"idlookup-set\">\r\n<form class=\"idlookup-form\""))
        << lookup;
    // Group folders: group 0, pages of ten people.
    EXPECT_TRUE(Contains(lookup, "=new QVIdLookup('ui")) << lookup;
    // IDs 1 and 2 are on page 1 of group 0. With ten people to a page, 21 comes after 1 to 10 and
    // 11 to 20, which puts it on page 3.
    EXPECT_TRUE(Contains(lookup, ".people={\"1\":[0,1],\"2\":[0,1],")) << lookup;
    EXPECT_TRUE(Contains(lookup, "\"21\":[0,3]")) << lookup;
    EXPECT_FALSE(Contains(lookup, "qvsearch.js")) << lookup;

    const std::string log = site.Log();
    EXPECT_TRUE(Contains(log, "Making custom page Search (search.htm)")) << log;
    EXPECT_TRUE(Contains(log, "Making custom page ID Lookup (idlookup.htm)")) << log;
    EXPECT_FALSE(Contains(log, "Skipped: Custom pages")) << log;
}

TEST(SearchPages, ACustomPageWithoutAFileNameIsLoggedAndLeftOut) {
    BuildSite site;
    const std::string sdf = ReadText(site.Sdf());
    const std::string url = "<url>search</url>";
    // If the sample site changes its address for this page, the edit would have nothing to
    // replace, so the test stops here with a clear cause.
    ASSERT_NE(sdf.find(url), std::string::npos);
    site.EditSdf({{url, "<url/>"}});
    ASSERT_TRUE(site.Open()) << site.Out();
    // A page without a file name costs one logged error, not the build: the outcome is still
    // Completed.
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed);
    EXPECT_EQ(site.Build().LogErrors(), 1);
    EXPECT_TRUE(Contains(site.Log(), "Custom page Search has no file name (url).")) << site.Log();
    // An empty name joined with the page suffix would give a file called just .htm.
    EXPECT_FALSE(fs::exists(site.Output() / ".htm"));
    // The other custom page is still written, so one bad page does not stop those beside it.
    EXPECT_TRUE(fs::exists(site.Output() / "idlookup.htm"));
}

} // namespace
