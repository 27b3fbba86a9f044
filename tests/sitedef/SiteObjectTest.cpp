/*
 * Checks what CQVDFile supplies while pages are built, such as the credit line, the hidden mail
 * link, parameters and included files, and with it the date formatting of SdfFiles and the link
 * conversion of CQVConvertRelativeURLs. Values are set in code instead of being loaded from a site
 * file. PrepareBuildValues or MakeCreditLine then works out the results that the getters return,
 * so the tests call them again after changing a setting.
 */
#include "SdfTestSupport.h"

#include "sitedef/CQVConvertRelativeURLs.h"
#include "sitedef/SdfFiles.h"

#include <gtest/gtest.h>

using namespace SdfTest;
namespace fs = std::filesystem;

TEST(SiteObject, BuildValuesAndCreditLine) {
    LoadedDocuments loaded;
    CQVDFile& site = loaded.Sdf;
    // The count is stored as plain digits and comes back grouped in thousands.
    site.SetValue("Build.Count", "1234567");
    site.SetValue("Default Layout.Frames", "NONE");
    site.SetValue("Styles.Theme Credit", "Theme by Ann");
    site.PrepareBuildValues();
    EXPECT_EQ(site.BuildCount(), "1,234,567");
    EXPECT_TRUE(site.IsFramed());
    EXPECT_EQ(site.ProgramVersion(), "Quorvel 8.4");
    // Without addresses from the program's settings the names are plain text.
    EXPECT_EQ(site.CreditLine(), "<div id=\"credit\">Page created by Harvelin's Quorvel  v8.04. "
                                 "&nbsp;|&nbsp; Theme by Ann</div>");
    EXPECT_EQ(site.CloseBuild("Built today. "), "Built today. " + site.CreditLine());
    // With only the first address given, only the first name becomes a link. The ampersand and
    // quotes are there to show the escaping: inside the href they must appear as &amp; and &quot;,
    // or the quote would end the attribute.
    site.SetCreditAddresses("https://example.org/?a=1&b=\"2\"", "");
    site.MakeCreditLine();
    EXPECT_EQ(site.CreditLine(),
              "<div id=\"credit\">Page created by <a href=\"https://example.org/?a=1&amp;b=&quot;2"
              "&quot;\">Harvelin's</a> Quorvel  v8.04. &nbsp;|&nbsp; Theme by Ann</div>");
    // Both addresses stay in force for the language loop and for the link check after it.
    site.SetCreditAddresses("https://example.org/", "https://example.org/q/");

    // Two names select the Dutch text, and an unknown language falls back to English. Portuguese
    // has to stay last, because the check after the loop reads the line made for the final entry.
    const std::pair<const char*, const char*> languages[] = {
        {"Nederlands", "Deze pagina werd gemaakt met "},
        {"DUTCH", "Deze pagina werd gemaakt met "},
        {"Klingon", "Page created by "},
        {"Portuguese (BR)", "Esta p\xC3\xA1gina foi criada com "}};
    for (const auto& [language, opening] : languages) {
        site.SetValue("Language.Site Language", language);
        // An empty theme credit drops the separator as well, so the line ends right after the full
        // stop.
        site.SetValue("Styles.Theme Credit", "");
        site.MakeCreditLine();
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the opening text.
        EXPECT_EQ(site.CreditLine().rfind(std::string("<div id=\"credit\">") + opening, 0), 0u)
            << language;
        EXPECT_EQ(site.CreditLine().substr(site.CreditLine().size() - 7), ".</div>");
    }
    // In this language the two linked names come in the opposite order to the English line, so a
    // translation is more than a different opening.
    EXPECT_NE(site.CreditLine().find("<a href=\"https://example.org/q/\">Quorvel</a>  v8.04 de "
                                     "<a href=\"https://example.org/\">Harvelin</a>"),
              std::string::npos);
    site.SetValue("Default Layout.Frames", "Left-Hand Frame");
    site.PrepareBuildValues();
    EXPECT_FALSE(site.IsFramed());
}

TEST(SiteObject, HiddenEMailLink) {
    const std::pair<const char*, const char*> cases[] = {
        {" jo'e@example.com ", "<a href=\"JavaScript:hemlink('joe','example.com');\">"},
        {"@example.com", ""},
        {"joe@", ""},
        {"nobody", ""},
        {"a\"b@x<y>.org", "<a href=\"JavaScript:hemlink('ab','xy.org');\">"},
    };
    for (const auto& [address, link] : cases) {
        LoadedDocuments loaded;
        loaded.Sdf.SetValue("Compiler.EMail Address", address);
        loaded.Sdf.PrepareBuildValues();
        EXPECT_EQ(loaded.Sdf.HiddenEMailURL(), link) << address;
    }
}

TEST(SiteObject, SmallMembers) {
    // QuoteValue expects raw text: an entity already present is escaped again, so &quot; becomes
    // &amp;quot;.
    EXPECT_EQ(CQVDFile::QuoteValue("a & \"b\" &quot;"), "\"a &amp; &quot;b&quot; &amp;quot;\"");
    // An empty middle part gives no value at all, which differs from an empty text or a bare pair
    // of tags.
    EXPECT_FALSE(CQVDFile::Wrapper("<b>", "", "</b>").has_value());
    EXPECT_EQ(CQVDFile::Wrapper("<b>", "x", "</b>").value(), "<b>x</b>");
    // Only the first letter changes, and it is handled as a whole UTF-8 character: the bytes C3 A9
    // become C3 89, while the last letter stays as it was.
    EXPECT_EQ(CQVDFile::Capitalize("\xC3\xA9t\xC3\xA9"), "\xC3\x89t\xC3\xA9");
    EXPECT_EQ(CQVDFile::Capitalize(""), "");
    EXPECT_EQ(CQVDFile::GetTextOnly(" <b>bold</b> text "), "bold text");
    EXPECT_EQ(CQVDFile::MaxOf(3, 7), 7);
    EXPECT_EQ(CQVDFile::MinOf(3, 7), 3);

    LoadedDocuments loaded;
    CQVDFile& site = loaded.Sdf;
    site.LoadUserItems();
    // Setting a name again replaces its value. Parameter names are case-sensitive, and
    // ReleaseUserItems clears them.
    site.SetParam("Key", "one");
    site.SetParam("Key", "two");
    EXPECT_EQ(site.Param("Key"), "two");
    EXPECT_EQ(site.Param("key"), "");
    site.ReleaseUserItems();
    EXPECT_EQ(site.Param("Key"), "");
    // The key is supplied in lower case and found by a mixed-case name, unlike the parameters
    // above.
    site.SetStaticContent({{"main page.extra footer", "Footer"}});
    EXPECT_EQ(site.StaticContent("Main Page.Extra Footer"), "Footer");
}

TEST(SiteObject, IncludesStayInsideTheInputFolder) {
    LoadedDocuments loaded;
    CQVDFile& site = loaded.Sdf;
    ScratchFolder temp;
    fs::create_directories(temp.Path() / "Site-i" / "parts");
    // The leading mark EF BB BF shows the encoding and must not reach the page.
    WriteFile(temp.Path() / "Site-i" / "parts" / "head.htm", "\xEF\xBB\xBFhead \xC3\xA9");
    // A lone E9 byte is not valid UTF-8, so it is read as Windows-1252 and comes back as C3 A9.
    WriteFile(temp.Path() / "Site-i" / "ansi.htm", "caf\xE9");
    // Saved as UTF-8 without a mark, as Linux editors do: once read as Windows-1252 ("Ã©").
    WriteFile(temp.Path() / "Site-i" / "linux.htm", "caf\xC3\xA9");
    WriteFile(temp.Path() / "secret.txt", "private");
    site.SetInputFolder(temp.Path() / "Site-i");
    std::vector<std::string> logged, notes;
    site.SetErrorSink([&](const std::string& text) { logged.push_back(text); });
    site.SetNoteSink([&](const std::string& text) { notes.push_back(text); });

    EXPECT_EQ(site.Include("parts\\head.htm"), "head \xC3\xA9");
    EXPECT_EQ(site.Include("PARTS\\Head.HTM"), "head \xC3\xA9") << "names written on Windows";
    EXPECT_EQ(site.Include("ansi.htm"), "caf\xC3\xA9");
    // Drops whatever the earlier includes noted, so that the comparison below sees the note for
    // linux.htm alone.
    notes.clear();
    EXPECT_EQ(site.Include("linux.htm"), "caf\xC3\xA9");
    EXPECT_EQ(notes, std::vector<std::string>{"Include file linux.htm read as UTF-8."});
    EXPECT_TRUE(site.InputFileExists("parts/head.htm"));
    EXPECT_EQ(site.IncludeOptional("missing.htm"), "");
    // IncludeOptional accepts a missing file silently, whereas the Include that follows logs it.
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(site.Include("missing.htm"), "");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "Include file not found: missing.htm");

    // This file really exists, so an empty result for the paths that lead to it comes from the
    // folder check and not from a missing file. The last path first enters an existing subfolder
    // and then climbs out.
    const std::string absolute = (temp.Path() / "secret.txt").string();
    for (const std::string& outside :
         {std::string("..\\secret.txt"), absolute, std::string("C:\\secret.txt"),
          std::string("\\\\server\\share\\x"), std::string("parts/../../secret.txt")}) {
        EXPECT_EQ(site.Include(outside), "") << outside;
        EXPECT_FALSE(site.InputFileExists(outside)) << outside;
        EXPECT_EQ(site.GetFileDate(outside), 0.0) << outside;
    }
    // Automation dates count days from 30 December 1899, so 40000 falls in July 2009 and a file
    // written just now lies above it.
    EXPECT_GT(site.GetFileDate("ansi.htm"), 40000.0);
    EXPECT_EQ(site.GetFileDateString("missing.htm", "yyyy"), "");
    EXPECT_EQ(site.GetFileDateString("ansi.htm", "yyyy").size(), 4u);
}

TEST(SiteObject, DateFormatting) {
    // 5 March 1900 14:07:09 as an automation date.
    double date = 65.0 + (14 * 3600 + 7 * 60 + 9) / 86400.0;
    EXPECT_EQ(SdfFiles::FormatDate(date, "d mmm yyyy"), "5 Mar 1900");
    // Here mm after hh stands for minutes, while mmmm is the month's name; yy gives 00 for 1900.
    EXPECT_EQ(SdfFiles::FormatDate(date, "dddd, mmmm dd, yy hh:mm:ss"),
              "Monday, March 05, 00 14:07:09");
}

// Convert puts "../" before relative references in double-quoted href and src attributes, so
// "../up.htm" becomes "../../up.htm". Attribute names match in either case and keep their
// spelling. Fragments, addresses with a scheme, paths starting with a slash, empty values, and
// single-quoted, unquoted or unterminated ones stay as they are, as does text outside a tag. A ">"
// inside a quoted title does not end the tag.
TEST(RelativeURLs, Conversion) {
    const std::pair<const char*, const char*> cases[] = {
        {"<a href=\"page.htm#x\">p</a>", "<a href=\"../page.htm#x\">p</a>"},
        {"<a href=\"#top\">t</a>", "<a href=\"#top\">t</a>"},
        {"<a href=\"http://x.org/\">x</a>", "<a href=\"http://x.org/\">x</a>"},
        {"<a HREF=\"HTTPS://x.org/\">x</a>", "<a HREF=\"HTTPS://x.org/\">x</a>"},
        {"<img src=\"//cdn.org/a.png\">", "<img src=\"//cdn.org/a.png\">"},
        {"<a href=\"mailto:a@b.c\">m</a>", "<a href=\"mailto:a@b.c\">m</a>"},
        {"<a href='p.htm'>q</a>", "<a href='p.htm'>q</a>"},
        {"<a href=p.htm>q</a>", "<a href=p.htm>q</a>"},
        {"<a href=\"../up.htm\">u</a>", "<a href=\"../../up.htm\">u</a>"},
        {"<IMG Src=\"pic.jpg\">", "<IMG Src=\"../pic.jpg\">"},
        // Sound forms where a plain pattern match goes wrong: a one-letter name, a root path,
        // and every reference of a tag.
        {"<a href=\"a\">", "<a href=\"../a\">"},
        {"<a href=\"/root.htm\">", "<a href=\"/root.htm\">"},
        {"<img src=\"a.jpg\" longdesc=\"x\" href=\"b.htm\">",
         "<img src=\"../a.jpg\" longdesc=\"x\" href=\"../b.htm\">"},
        {"<a title=\"x > y\" href=\"p.htm\">", "<a title=\"x > y\" href=\"../p.htm\">"},
        {"text href=\"p.htm\" outside", "text href=\"p.htm\" outside"},
        {"<a href=\"\">", "<a href=\"\">"},
        {"<a href=\"unterminated>", "<a href=\"unterminated>"},
    };
    for (const auto& [html, expected] : cases) {
        EXPECT_EQ(CQVConvertRelativeURLs::Convert(html), expected) << html;
    }
}
