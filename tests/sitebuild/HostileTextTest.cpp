// Names, places, labels and dates of a TMG project are text wherever the site and the build log
// show them: markup in them must never reach a browser as markup, and text that needs no
// escaping (an ampersand, a character reference, accents) is escaped once or not at all.
#include "tests/sitebuild/BuildFixture.h"
#include "tools/tmgfixture/TestPicture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The family project with markup in a given name, a surname, a place, a relationship's tag
// type, a life date, an event date and a tag type's sentence, beside names that need no more
// than one escape.
std::string HostileFamily() {
    std::string text = FamilyDescriptionText();
    const std::vector<std::pair<std::string, std::string>> edits = {
        {"\n1 | Johan | 0\n", "\n1 | Johan<script>alert(\"given\")</script> | 0\n"},
        {"\n2 | Öberg | 0\n", "\n2 | Öberg\"><img src=x onerror=alert(\"surname\")> | 0\n"},
        {"\n5 | Karl | 0\n", "\n5 | Karl & Co | 0\n"},
        {"\n3 | Maria | 0\n", "\n3 | Ren&#233;e | 0\n"},
        {"\n4 | Lund | 0\n", "\n4 | Lund<script>alert(\"place\")</script> | 0\n"},
        {"| 2 | Father-Biological |", "| 2 | Father<i onmouseover=alert(1)>Bio |"},
        // Maria's death date and the date of her death event are free text.
        {"| 118551120030000000000 | 119300214030000000000 |",
         "| 118551120030000000000 | 0<b onclick=alert(2)>x |"},
        {"4 | 2 | 2 | 0 | 119300214030000000000 |", "4 | 2 | 2 | 0 | 0<u onclick=alert(3)>y |"},
        // A sentence naming something that looks like a variable ("\\" stands for one
        // backslash, TMG's escape of "<"): it is noted in the log.
        {"[P] <was\\|and [PO] were> worked <[D]>",
         "[P] worked [Q\\\\<svg/onload=alert(4)\\\\>] <[D]>"},
    };
    for (const auto& [find, with] : edits) {
        text = ReplaceOnce(text, find, with);
    }
    return text;
}

// Markup of the hostile values as it would stand if it were written raw.
const char* const RawMarkup[] = {"<script>alert(", "<img src=x", "<i onmouseover",
                                 "<b onclick",     "<u onclick", "<svg/onload"};
// Escapes applied twice.
const char* const DoubleEscapes[] = {"&amp;lt;", "&amp;gt;", "&amp;quot;", "&amp;amp;", "&amp;#"};

std::string HostileIconFlag(const std::string& label, const std::string& title) {
    return "<item t=\"Icon Flag\" id=\"if" + title.substr(0, 4) +
           "\"><enabled>1</enabled>"
           "<flag-label>" +
           label + "</flag-label><title>" + title +
           "</title><location>Person Name</location><position>After</position></item>";
}

struct HostileCase {
    const char* name;
    const char* format;
    const char* detail;

    // Names the case in test output.
    friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }
};

class HostileText : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileText, NoPageAndNotTheLogShowsTheProjectsMarkup) {
    const HostileCase& c = GetParam();
    BuildSite site("proj\\family__.pjc", "1", HostileFamily());
    site.EditSdf({
        {Setting("People per Page", "10"), Setting("People per Page", "1")},
        {Setting("Set Page Title to Person's Name", "0"),
         Setting("Set Page Title to Person's Name", "1")},
        {Setting("Format", "Standard"), Setting("Format", c.format)},
        {Setting("Detail Format", "Narrative"), Setting("Detail Format", c.detail)},
        {Setting("Show Tag Label", "Never"), Setting("Show Tag Label", "Always")},
        {Setting("Show Principal Role Name", "Never"),
         Setting("Show Principal Role Name", "Always")},
        // Icon flags whose titles and labels hold markup: one flag the project has, one it
        // lacks, so the log names both.
        {"<n>Icon Flags</n><v/>",
         "<n>Icon Flags</n><v/>" +
             HostileIconFlag("Emigrant", "Emigrants&lt;script&gt;alert(\"icon\")&lt;/script&gt;") +
             HostileIconFlag("Nobody&lt;b onclick=alert(5)&gt;", "Missing")},
        {"<p><n>Canonical Base URL</n><v/></p>",
         Setting("Canonical Base URL",
                 "https://example.org/&quot;&gt;&lt;script&gt;alert(\"url\")&lt;/script&gt;/")},
    });
    // The map of Lund, an exhibit of the wedding, on drive C.
    TestPicture::Write(site.Folder() / "drive-c/Family/Pictures/lund.png", 40, 20);
    site.Drives = {{'c', site.Folder() / "drive-c"}};
    ASSERT_TRUE(site.Open()) << site.Out();
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Out();

    std::map<fs::path, std::string> files{{site.Folder() / "site-log.htm", site.Log()}};
    // GENDEX.txt is plain text for name-index services, not markup: its names stand as the
    // project writes them.
    for (const auto& entry : fs::recursive_directory_iterator(site.Output()))
        if (entry.is_regular_file() && entry.path().filename() != "GENDEX.txt")
            files[entry.path()] = ReadText(entry.path());
    std::string pages; // every person page, for what must show somewhere
    for (const auto& [path, text] : files) {
        for (const char* raw : RawMarkup)
            EXPECT_FALSE(Contains(text, raw)) << raw << " in " << path;
        for (const char* twice : DoubleEscapes)
            EXPECT_FALSE(Contains(text, twice)) << twice << " in " << path;
        if (path.filename().string().starts_with("p") && path.extension() == ".htm")
            pages += text;
    }
    // The values are shown, as text: names in headings, parent and family lines and titles,
    // the place, the label, the dates.
    for (const char* shown :
         {"Johan&lt;script&gt;alert(&quot;given&quot;)&lt;/script&gt;",
          "&quot;&gt;&lt;img src=x onerror=alert(&quot;surname&quot;)&gt;", "Karl &amp; Co",
          "Ren&#233;e", "&lt;script&gt;alert(&quot;place&quot;)&lt;/script&gt;",
          "<title>Johan&lt;script&gt;", "Father&lt;i onmouseover=alert(1)&gt;",
          "&lt;b onclick=alert(2)&gt;x", "&lt;u onclick=alert(3)&gt;y",
          "href=\"https://example.org/&quot;&gt;&lt;script&gt;"})
        EXPECT_TRUE(Contains(pages, shown)) << shown;
    // The page of the wedding's map lists the people of the wedding by the names they bear
    // in it (these were once written raw).
    const std::string map = files[site.Output() / "e8.htm"];
    EXPECT_TRUE(Contains(map, "Johan&lt;script&gt;alert(&quot;given&quot;)")) << map;
    const std::string log = site.Log();
    EXPECT_TRUE(Contains(log, "Calculating ancestors of Johan&lt;script&gt;")) << log;
    EXPECT_TRUE(Contains(log, "Icon: Emigrants&lt;script&gt;alert(&quot;icon&quot;)")) << log;
    EXPECT_TRUE(Contains(log, "Icon: Missing: Flag Nobody&lt;b onclick=alert(5)&gt; not found"))
        << log;
    if (std::string(c.detail) == "Narrative") { // only sentences look for variables
        EXPECT_TRUE(
            Contains(log, "Possible variable reference &quot;[Q&lt;svg/onload=alert(4)&gt;]"));
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, HostileText,
                         testing::Values(HostileCase{"Narrative", "Standard", "Narrative"},
                                         HostileCase{"FieldList", "Compact", "Field List"}),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                             return info.param.name;
                         });

} // namespace
