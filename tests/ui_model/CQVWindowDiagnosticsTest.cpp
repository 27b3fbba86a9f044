/*
 * Deletes the qvHtmlEditor folder below a given folder, reporting the outcome as text, and turns a
 * typed page limit into an optional number. Both are free functions, tested here against scratch
 * folders and a table of inputs.
 */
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
    // On POSIX systems removing a file needs write permission on its folder, so the deletion has
    // to restore that permission before it can empty this one.
    fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(HtmlEditorFolder_Delete(temp.Path()), "qvHtmlEditor folder deleted");
    EXPECT_FALSE(fs::exists(temp.Path() / "qvHtmlEditor"));

    // A link of that name put there by someone else: the link goes, what it names stays.
    const fs::path kept = elsewhere.Write("keep.txt", "mine");
    fs::create_directory_symlink(elsewhere.Path(), temp.Path() / "qvHtmlEditor");
    EXPECT_EQ(HtmlEditorFolder_Delete(temp.Path()), "qvHtmlEditor folder deleted");
    // symlink_status looks at the link itself; a plain exists would follow it to its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp.Path() / "qvHtmlEditor")));
    EXPECT_TRUE(fs::exists(kept));
}

TEST(WindowDiagnosticsTest, PageLimitTakesWholeNumbersInRangeOnly) {
    struct Case {
        const char* answer;
        std::optional<int32_t> limit;
    };
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. 2147483648 is one past
    // the largest int32_t and gives no limit.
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
