/*
 * Checks a regular expression object whose match positions count characters of UTF-8 text, not
 * bytes. Make builds an object from a pattern and flags, FindAll flattens what Execute returns
 * into Found records, and the table tests compare those with expected lists. Replace and Test are
 * held to the same matching rules. A bad pattern is accepted by SetPattern and fails as a QVError
 * once the object is used, so the error tests put the throwing call after the setter.
 */
#include "platform/script/RegExp.h"

#include "platform/base/QVError.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// All flags default to off, so {} in a table row means first match only, case respected, and ^ and
// $ tied to the ends of the text.
struct Flags {
    bool global = false;
    bool ignoreCase = false;
    bool multiline = false;
};

// Does not fail on a bad pattern, because setting one raises no error; the caller meets the error
// at the first Test, Execute or Replace.
RegExp Make(const std::string& pattern, Flags flags = {}) {
    RegExp re;
    re.SetPattern(pattern);
    re.SetGlobal(flags.global);
    re.SetIgnoreCase(flags.ignoreCase);
    re.SetMultiline(flags.multiline);
    return re;
}

struct Found {
    std::size_t firstIndex;
    std::size_t length;
    std::string value;
    // Lets EXPECT_EQ compare whole vectors of matches, so a missing, extra or shifted match fails
    // the row.
    bool operator==(const Found&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints readable matches on failure, so it
// has to stay in the namespace of Found.
std::ostream& operator<<(std::ostream& out, const Found& f) {
    return out << "{" << f.firstIndex << "," << f.length << ",\"" << f.value << "\"}";
}

std::vector<Found> FindAll(RegExp& re, const std::string& text) {
    std::vector<Found> found;
    for (const RegExpMatch& m : re.Execute(text))
        found.push_back({m.FirstIndex(), m.Length(), m.Value()});
    return found;
}

// These values are positional and follow the field order of Flags: global, ignoreCase, multiline.
// Reordering the fields would silently change the meaning of the table rows.
constexpr Flags G{true, false, false};
constexpr Flags GI{true, true, false};
constexpr Flags M{false, false, true};
constexpr Flags GM{true, false, true};

} // namespace

TEST(RegExp, ExecuteFindsMatchesAtCharacterPositions) {
    struct Case {
        const char* pattern;
        Flags flags;
        std::string text;
        std::vector<Found> expected;
    };
    // In the first row \w+ stops before é, giving "caf" at 0. With é at 3 and the blank at 4, "au"
    // starts at 5; a count of bytes would give 6.
    const Case cases[] = {
        // \w, \d and \b are ASCII only; positions count characters, not bytes
        {"\\w+", G, "café au lait", {{0, 3, "caf"}, {5, 2, "au"}, {8, 4, "lait"}}},
        {"\\d+", G, "a1b22c333", {{1, 1, "1"}, {3, 2, "22"}, {6, 3, "333"}}},
        {"\\d+", {}, "a1b22c333", {{1, 1, "1"}}},
        {"ß+", G, "Straße", {{4, 1, "ß"}}},
        {"中文", G, "ab中文cd", {{2, 2, "中文"}}},
        {"😀.x", G, "a😀😀x", {{1, 3, "😀😀x"}}},
        {"é", GI, "CAFÉ été", {{3, 1, "É"}, {5, 1, "é"}, {7, 1, "é"}}},
        {"\\bcat\\b", G, "concat cat", {{7, 3, "cat"}}},
        // "." matches a carriage return but never a line feed
        {"a.c", G, "a\nc a\rc", {{4, 3, "a\rc"}}},
        // ^ and $ at line feeds only with Multiline; $ alone never matches before a final LF
        {"^b", G, "a\nb", {}},
        {"^b", GM, "a\nb", {{2, 1, "b"}}},
        {"a$", G, "a\n", {}},
        {"a$", M, "a\nb", {{0, 1, "a"}}},
        // empty matches advance one character, also over multi-byte characters
        {"x*", G, "😀é", {{0, 0, ""}, {1, 0, ""}, {2, 0, ""}}},
        {"a*", G, "baaa", {{0, 0, ""}, {1, 3, "aaa"}, {4, 0, ""}}},
        {"<.+?>", G, "<a><b>", {{0, 3, "<a>"}, {3, 3, "<b>"}}},
        {"\\w+(?=!)", G, "hi there!", {{3, 5, "there"}}},
        {"\\d(?!px)", G, "1px 2em", {{4, 1, "2"}}},
        {"(?:ab|cd)+", G, "xabcdab", {{1, 6, "abcdab"}}},
        {"(\\w)\\1", G, "hello", {{2, 2, "ll"}}},
        // a back reference to a group that took no part matches the empty text
        {"(a)?\\1b", G, "b", {{0, 1, "b"}}},
        {"\\u00e9|\\x41", G, "Aé", {{0, 1, "A"}, {1, 1, "é"}}},
        {"\\v", G, "\n\v", {{1, 1, "\v"}}},
        {"\\y", G, "xy", {{1, 1, "y"}}},
        // "[]" matches nothing, "[^]" any character; "[" inside a class is itself
        {"a[]", G, "a", {}},
        {"a[^]b", G, "a\nb", {{0, 3, "a\nb"}}},
        {"[[:alpha:]]", G, "a]", {{0, 2, "a]"}}},
        {"<sup>[0-9,]+</sup>", GI, "x<SUP>1,2</SUP>y", {{1, 14, "<SUP>1,2</SUP>"}}},
        {"&(?:#\\d+|#x[a-fA-F0-9]+);", G, "&#65;&#x42;&#X43;", {{0, 5, "&#65;"}, {5, 6, "&#x42;"}}},
    };
    for (const auto& c : cases) {
        RegExp re = Make(c.pattern, c.flags);
        EXPECT_EQ(FindAll(re, c.text), c.expected) << c.pattern << " on " << c.text;
        // Test has to agree with Execute about whether there is a match. It runs on the object
        // just used for a search, so a position left over from that search could show up here.
        EXPECT_EQ(re.Test(c.text), !c.expected.empty()) << c.pattern << " on " << c.text;
    }
}

TEST(RegExp, TagPatternOfSentenceTemplatesFindsLanguagePrefix) {
    // Here [^]] means any character but a closing bracket, unlike the row a[^]b above, where [^]
    // is a complete class. The match therefore ends at the first bracket, 11 characters in, and
    // the final [L] does not count because it has no equals sign.
    RegExp re = Make("\\[L=[^]]+\\]", G);
    RegExpMatches matches =
        re.Execute("[L=ENGLISH][R=Principal][P] <was|and [PO] were> born <[D]> <[L]>");
    ASSERT_EQ(matches.Count(), 1u);
    EXPECT_EQ(matches.Item(0).FirstIndex(), 0u);
    EXPECT_EQ(matches.Item(0).Length(), 11u);
    EXPECT_EQ(matches.Item(0).Value(), "[L=ENGLISH]");
}

TEST(RegExp, SubMatchesTellUnmatchedFromEmptyGroups) {
    // On "ü12-abé" the groups take "12", nothing, "ab" and the empty text after é. The (x)? group
    // took no part and must give std::nullopt, while the last group matched an empty text and must
    // give "".
    RegExp re = Make("(\\d+)-(x)?(\\w*)é(\\w*)", G);
    RegExpMatches matches = re.Execute("ü12-abé");
    ASSERT_EQ(matches.Count(), 1u);
    const RegExpMatch& m = matches.Item(0);
    EXPECT_EQ(m.FirstIndex(), 1u);
    EXPECT_EQ(m.Length(), 6u);
    std::vector<std::optional<std::string>> expected{"12", std::nullopt, "ab", ""};
    EXPECT_EQ(m.SubMatches(), expected);
    EXPECT_THROW(matches.Item(1), QVError);
}

TEST(RegExp, ReplaceExpandsDollarForms) {
    struct Case {
        const char* pattern;
        Flags flags;
        std::string text;
        std::string replacement;
        std::string expected;
    };
    // A two-digit form counts as such only if that many groups exist. With one group, $10 is group
    // 1 followed by a 0, so "b" gives "b0"; with eleven groups, $11$10$1 gives "kja".
    const Case cases[] = {
        {"(\\w+)@(\\w+)", {}, "me@host", "$2 at $1", "host at me"},
        {"b", {}, "abc", "[$&]", "a[b]c"},
        {"b", {}, "abc", "<$`>", "a<a>c"},
        {"b", {}, "abc", "<$'>", "a<c>c"},
        {"b", {}, "abc", "$$", "a$c"},
        // a $ form that names no group stays as written
        {"(b)", {}, "abc", "$3$0$x$", "a$3$0$x$c"},
        {"(b)", {}, "abc", "$10|$01", "ab0|bc"},
        {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", {}, "abcdefghijk", "$11$10$1", "kja"},
        {"(x)?b", {}, "abc", "[$1]", "a[]c"},
        {"é", {}, "été", "$`|$'", "|tété"},
        // Global replaces every match, otherwise only the first
        {"o", G, "foo boo", "0", "f00 b00"},
        {"o", {}, "foo boo", "0", "f0o boo"},
        {"É", GI, "étÉ", "e", "ete"},
        {"x*", G, "é😀", "-", "-é-😀-"},
        {"^", GM, "a\nb", "> ", "> a\n> b"},
        {"z", G, "abc", "-", "abc"},
    };
    for (const auto& c : cases) {
        RegExp re = Make(c.pattern, c.flags);
        EXPECT_EQ(re.Replace(c.text, c.replacement), c.expected)
            << c.pattern << " on " << c.text << " with " << c.replacement;
    }
}

TEST(RegExp, BadPatternsFailOnUseWithScriptErrorNumbers) {
    struct Case {
        const char* pattern;
        int32_t number;
        const char* description;
    };
    // A quantifier with nothing to repeat gives 5018, which covers a star right after an opening
    // parenthesis and a second quantifier after a first. Lookbehind and named groups are refused
    // as plain syntax errors.
    const Case cases[] = {
        {"a(b", 5020, "Expected ')' in regular expression"},
        {"[abc", 5019, "Expected ']' in regular expression"},
        {"*a", 5018, "Unexpected quantifier"},
        {"a**", 5018, "Unexpected quantifier"},
        {"a++", 5018, "Unexpected quantifier"},
        {"(*LIMIT_MATCH=1)a", 5018, "Unexpected quantifier"},
        {"[z-a]", 5021, "Invalid range in character set"},
        {"a)", 5017, "Syntax error in regular expression"},
        {"a\\", 5017, "Syntax error in regular expression"},
        {"(?<=a)b", 5017, "Syntax error in regular expression"},
        {"(?<n>a)", 5017, "Syntax error in regular expression"},
    };
    for (const auto& c : cases) {
        RegExp re;
        ASSERT_NO_THROW(re.SetPattern(c.pattern));
        try {
            re.Execute("abc");
            // Reached only if Execute did not throw. It marks the row as failed without leaving
            // the loop, so the remaining patterns are still tried.
            ADD_FAILURE() << c.pattern << " was accepted";
        } catch (const QVError& e) {
            EXPECT_EQ(e.Number(), c.number) << c.pattern;
            EXPECT_EQ(e.Description(), c.description) << c.pattern;
            EXPECT_EQ(e.Source(), "RegExp") << c.pattern;
        }
        // The object has already failed once here, so this also shows that a failed pattern is not
        // taken as usable on the next call.
        EXPECT_THROW(re.Test("abc"), QVError) << c.pattern;
        EXPECT_THROW(re.Replace("abc", "x"), QVError) << c.pattern;
    }
}

TEST(RegExp, ChangingPatternOrFlagsTakesEffect) {
    // One object is used throughout, and each setter follows a call to Test, so a pattern prepared
    // for the earlier settings must not be reused after a change.
    RegExp re = Make("(");
    EXPECT_THROW(re.Test("("), QVError);
    re.SetPattern("abc");
    EXPECT_FALSE(re.Test("xABC"));
    re.SetIgnoreCase(true);
    EXPECT_TRUE(re.Test("xABC"));
    re.SetPattern("^b");
    EXPECT_FALSE(re.Test("a\nb"));
    re.SetMultiline(true);
    EXPECT_TRUE(re.Test("a\nb"));
}

TEST(RegExp, RunawayBacktrackingFailsInsteadOfHanging) {
    // The exclamation mark keeps $ from matching after the run of a's, so a backtracking matcher
    // tries the ways to split 40 letters among the nested repeats, 2^39 for the full run alone.
    // The search has to give up with an error.
    RegExp re = Make("(a+)+$");
    const std::string text = std::string(40, 'a') + "!";
    try {
        re.Test(text);
        ADD_FAILURE() << "no error";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), RegExp::OutOfStackSpace);
        EXPECT_EQ(e.Source(), "RegExp");
    }
    EXPECT_TRUE(re.Test("aaa")); // the object stays usable
}

TEST(RegExp, InvalidUtf8NeverFaults) {
    RegExp re = Make("b", G);
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    RegExpMatches matches = re.Execute("a\xFF"
                                       "b");
    ASSERT_EQ(matches.Count(), 1u);
    EXPECT_EQ(matches.Item(0).FirstIndex(), 2u); // the stray byte counts as one character
    RegExp any = Make("a.b", G);
    EXPECT_NO_THROW(any.Execute("a\xFF"
                                "b\xC3"));
}
