/*
 * Tests line splitting, find and replace, and the search through a folder of pages that is built
 * on it. FindAndReplace keeps its pattern and options between calls, so each check depends on the
 * settings made before it. CTextFileSearch takes such a configured finder and returns a list of
 * links as one string. Errors arrive as QVError.
 */
#include "foundation/CTextFileSearch.h"
#include "foundation/CTextLines.h"
#include "foundation/FindAndReplace.h"
#include "platform/base/QVError.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> AllLines(std::string_view text, int* count = nullptr) {
    CTextLines lines;
    lines.SetText(text);
    // The count is taken before the first ReadLine, so it covers the whole text.
    if (count)
        *count = lines.LineCount();
    std::vector<std::string> out;
    while (!lines.AtEnd())
        out.push_back(lines.ReadLine());
    return out;
}

} // namespace

TEST(CTextLines, SplitsAtEveryKindOfLineEnd) {
    struct Case {
        std::string text;
        int count;
        std::vector<std::string> lines;
    };
    // A carriage return followed by a line feed is one line end, while two carriage returns leave
    // an empty line between them. An end at the very end of the text opens no further line, so a
    // lone one gives a single empty line and empty text gives none.
    const Case cases[] = {
        {"one\r\ntwo\nthree\r", 3, {"one", "two", "three"}},
        {"\r", 1, {""}},
        {"", 0, {}},
        {"a\r\rb", 3, {"a", "", "b"}},
        {"last line without end", 1, {"last line without end"}},
    };
    for (const auto& c : cases) {
        int count = -1;
        EXPECT_EQ(AllLines(c.text, &count), c.lines) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }
}

TEST(FindAndReplace, SearchesLiteralTextOrPatterns) {
    FindAndReplace finder;
    finder.SetPattern("a.c");
    // As literal text the dot matches only itself, at index 4. As a pattern it also matches abc,
    // which makes two. Execute stops after the first match, ExecuteAll does not.
    EXPECT_EQ(finder.ExecuteAll("abc a.c").Count(), 1u);
    EXPECT_EQ(finder.ExecuteAll("abc a.c").Item(0).FirstIndex(), 4u);
    finder.SetUsePatternMatching(true);
    EXPECT_EQ(finder.ExecuteAll("abc a.c").Count(), 2u);
    EXPECT_EQ(finder.Execute("abc a.c").Count(), 1u);

    finder.SetUsePatternMatching(false);
    finder.SetPattern("(x) [y]");
    // Brackets in the search text are literal here, yet $& in the replacement still stands for the
    // match.
    EXPECT_EQ(finder.ReplaceAll("a (x) [y] b", "$&!"), "a (x) [y]! b");

    finder.SetPattern("cat");
    finder.SetWholeWord(true);
    // Whole word leaves out concat and matching case leaves out Cat, so two remain. Ignoring case
    // adds Cat, and switching to patterns adds the cat inside concat.
    EXPECT_EQ(finder.ExecuteAll("cat concat Cat cat.").Count(), 2u);
    finder.SetMatchCase(false);
    EXPECT_FALSE(finder.MatchCase());
    EXPECT_EQ(finder.ExecuteAll("cat concat Cat cat.").Count(), 3u);
    finder.SetUsePatternMatching(true); // whole word has no effect on patterns
    EXPECT_EQ(finder.ExecuteAll("cat concat Cat cat.").Count(), 4u);
}

TEST(FindAndReplace, NamesTheBadPatternInItsError) {
    FindAndReplace finder;
    finder.SetUsePatternMatching(true);
    for (const char* pattern : {"(a", "[a", "*a"}) {
        finder.SetPattern(pattern); // setting never fails
        try {
            finder.Execute("text");
            // Reached only if Execute accepts the bad pattern without throwing.
            ADD_FAILURE() << pattern;
        } catch (const QVError& e) {
            EXPECT_GE(e.Number(), 5017) << pattern;
            EXPECT_LE(e.Number(), 5021) << pattern;
            // Only the numbers up to 5019 must carry the pattern in their description.
            if (e.Number() <= 5019) {
                EXPECT_EQ(e.Description(), std::string("Invalid Pattern: ") + pattern);
            }
        }
    }
}

TEST(CTextFileSearch, ListsPagesWhoseBodyMatches) {
    ScratchFolder help;
    help.Write("a.htm", "<html><head><TITLE>Alpha Page</TITLE></head><body>the zebra</body>");
    help.Write("b.html", "<head><title>zebra in title only</title></head><body>none</body>");
    help.Write("c.txt", "a zebra");
    help.Write("d.css", "zebra{}");
    help.Write("e.HTM", "<p>zebra without title");
    FindAndReplace finder;
    finder.SetPattern("zebra");
    std::string base = "<A HREF=\"file://" + help.Path().string() + "/";
    // Page b has the word only in its title, and d.css is not a kind of file that is searched. The
    // extension may be in any case. A file without a title is listed under its own name.
    EXPECT_EQ(CTextFileSearch().Search(help.Path().string(), finder),
              base + "a.htm\">Alpha Page</A><BR>\r\n" + base + "c.txt\">c.txt</A><BR>\r\n" + base +
                  "e.HTM\">e.HTM</A><BR>\r\n");
    finder.SetPattern("nothing like it");
    EXPECT_EQ(CTextFileSearch().Search(help.Path().string(), finder), "");
    // A folder that does not exist is an error, unlike a search without matches.
    EXPECT_THROW(CTextFileSearch().Search((help.Path() / "none").string(), finder), QVError);
}
