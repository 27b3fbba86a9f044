#include "ui/model/CQVWindowDiagnostics.h"

#include "sitedef/XmlDoc.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

using namespace CQVWindowDiagnostics;

TEST(WindowDiagnosticsTest, HtmlEditorFolderGoesWithReadOnlyContentsAndALinkIsNotFollowed) {
    ScratchFolder temp;
    ScratchFolder elsewhere;
    EXPECT_EQ(HtmlEditorFolder_Delete(temp.Path()), "qvHtmlEditor folder not found");

    const fs::path file = temp.Write("qvHtmlEditor/pages/a.htm", "<p>");
    fs::permissions(file, fs::perms::owner_read);
    fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(HtmlEditorFolder_Delete(temp.Path()), "qvHtmlEditor folder deleted");
    EXPECT_FALSE(fs::exists(temp.Path() / "qvHtmlEditor"));

    // A link of that name put there by someone else: the link goes, what it names stays.
    const fs::path kept = elsewhere.Write("keep.txt", "mine");
    fs::create_directory_symlink(elsewhere.Path(), temp.Path() / "qvHtmlEditor");
    EXPECT_EQ(HtmlEditorFolder_Delete(temp.Path()), "qvHtmlEditor folder deleted");
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp.Path() / "qvHtmlEditor")));
    EXPECT_TRUE(fs::exists(kept));
}

TEST(WindowDiagnosticsTest, PageLimitTakesWholeNumbersInRangeOnly) {
    struct Case {
        const char* answer;
        std::optional<int32_t> limit;
    };
    const Case cases[] = {
        {"25", 25},
        {" 7 ", 7},
        {"2.5", 2},
        {"3.5", 4},
        {"-4", -4},
        {"1e3", 1000},
        {"2147483647", 2147483647},
        {"abc", {}},
        {"", {}},
        {"   ", {}},
        {"12abc", {}},
        {"2147483648", {}},
        {"0x10", {}},
        {"inf", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PersonPageLimit_Parse(c.answer), c.limit) << '"' << c.answer << '"';
    EXPECT_EQ(PersonPageLimit_Text(2147483646), "Test pages=2147483646");
}

TEST(WindowDiagnosticsTest, PropertySearchByNameAndValue) {
    const XmlDoc values = XmlDoc::FromString(
        "<values><s><n>Site</n><p><n>Title</n><v>My \"Family\" History</v></p>"
        "<p><n>Sub Title</n><v>Smiths</v></p></s>"
        "<s><n>Dates</n><p><n>Index Date Format</n><v>Aaaa yyy</v></p></s></values>",
        "test");
    EXPECT_EQ(Properties_Search(values, "", true), std::nullopt);
    EXPECT_EQ(Properties_Search(values, "Title", true),
              "2 properties:\r\n\r\nProperty: Site.Title, Value: My \"Family\" History"
              "\r\n\r\nProperty: Site.Sub Title, Value: Smiths");
    // Case counts.
    EXPECT_EQ(Properties_Search(values, "title", true), "No matching properties");
    EXPECT_EQ(Properties_Search(values, "yyy", false),
              "1 properties:\r\n\r\nProperty: Dates.Index Date Format, Value: Aaaa yyy");
    // A term with a double quote goes between single quotes; a single quote in it is dropped
    // and cannot end the literal.
    EXPECT_EQ(Properties_Search(values, "\"Family\"", false),
              "1 properties:\r\n\r\nProperty: Site.Title, Value: My \"Family\" History");
    EXPECT_EQ(Properties_Search(values, "\"Fam')] | //*[('ily\"", false), "No matching properties");
}
