/*
 * Checks the text, token and settings helpers of TMG_Utilities against literal inputs and results.
 * CleanMemoText and NextKeywordValue change the string they are given, so their tests look at both
 * the result and what is left in the argument. The token helpers work on a vector and a separate
 * count that the caller keeps together. The project folder lookup gets its settings through a
 * callback and its app.ini from a scratch folder.
 */
#include "tmg/TMG_Utilities.h"
#include "platform/base/QVError.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace TMG_Utilities;

namespace {

// Modes 0 to 2 drop braces with their contents, mode 3 drops only the brace marks and mode 4
// changes nothing. One leading dash blanks the text in mode 0, two blank it in modes 0 and 1;
// otherwise modes 1 to 3 strip the dashes. A lone "-" has no text to show and stays as it is from
// mode 2 on.
TEST(CleanMemoText, AppliesBracesAndDashesByMode) {
    struct Case {
        const char* text;
        const char* results[5]; // modes 0 to 4
    } cases[] = {
        {"-note", {"", "note", "note", "note", "-note"}},
        {"--note", {"", "", "note", "note", "--note"}},
        {"-", {"", "", "-", "-", "-"}},
        {"Born {private} here",
         {"Born here", "Born here", "Born here", "Born private here", "Born {private} here"}},
        {"plain", {"plain", "plain", "plain", "plain", "plain"}},
        {"", {"", "", "", "", ""}},
    };
    for (const Case& c : cases)
        for (int16_t mode = 0; mode <= 4; ++mode) {
            // A fresh copy for each mode, because the call removes braces from its argument.
            std::string text = c.text;
            EXPECT_EQ(CleanMemoText(text, mode), c.results[mode]) << c.text << " mode " << mode;
        }
    std::string text = "-{x}-a";
    EXPECT_EQ(CleanMemoText(text, 5), "a"); // any other mode: as mode 2 after braces
    EXPECT_EQ(text, "--a");                 // the argument keeps the dashes
}

TEST(CleanMemoText, RemovesEscapedBracesAsTheStringHelperDoes) {
    EXPECT_EQ(RemoveBracesEscaped("Born {private note} in Leeds"), "Born in Leeds");
    EXPECT_EQ(RemoveBracesEscaped("a}b"), "ab");
    EXPECT_EQ(RemoveBracesEscaped("x\\{y\\}"), "x\\{y\\}");
    // The escaped brace opens no group, so the plain closing brace has no partner and is dropped
    // while "y" stays.
    EXPECT_EQ(RemoveBracesEscaped("x\\{y}"), "x\\{y");
}

TEST(CleanMemoParts, KeepsEveryPartInPlace) {
    EXPECT_EQ(CleanMemoParts("one||-two||three", 0), "one||||three");
    // When no part has text left, the separators go too.
    EXPECT_EQ(CleanMemoParts("-a||-b", 0), "");
    EXPECT_EQ(CleanMemoParts("-a", 1), "a");
    std::string many;
    // The parts are numbered from 0, so the 64th and last one kept is "63".
    for (int i = 0; i < 70; ++i)
        many += (i ? "||" : "") + std::to_string(i);
    std::string cleaned = CleanMemoParts(many, 0);
    EXPECT_EQ(cleaned.substr(cleaned.size() - 4), "||63"); // text after part 64 is dropped
}

TEST(MemoCodes, StripsCodesAndHiddenText) {
    EXPECT_EQ(StripMemoCodes("[BOLD:]word[:BOLD] and {hidden}"), "word and");
    EXPECT_EQ(StripMemoCodes("a [HID:]secret[:HID] b [HID:]x[:HID]"), "a  b");
    // A colon just inside either bracket makes a code; one in the middle, or none, leaves the
    // brackets as text.
    EXPECT_EQ(StripMemoCodes("keep [this] and [:x:] but not [a:b]"),
              "keep [this] and  but not [a:b]");
    EXPECT_EQ(StripMemoCodes("{a}\n{b} c"), "\n c");
    EXPECT_EQ(StripMemoCodes("[HID:]open\nline[:HID]"), "open\nline"); // no block across lines
    EXPECT_EQ(StripHiddenText("no codes"), "no codes");
    // A qv block inside hidden text stays visible, and its opening and closing codes match in any
    // case.
    EXPECT_EQ(StripHiddenText("A[HID:] private [qv:]shown[:QV] more [:HID]B"), "AshownB");
    // Both spaces around the braces stay here, whereas RemoveBracesEscaped leaves one.
    EXPECT_EQ(StripHiddenText("x {note} y"), "x  y");
}

TEST(Tokens, AddsAndClosesGroups) {
    std::vector<Token> tokens;
    int32_t count = 0;
    Tokens_Add(tokens, count, 4, 3, "group");
    Tokens_Add(tokens, count, 4, 1, "a");
    Tokens_Add(tokens, count, 4, 1, "b");
    // An EndIndex of -1 marks a token as open. Tokens_CloseOpen gives such tokens the index 3 and
    // must leave token 0, whose EndIndex is 0, for Tokens_CloseGroup.
    tokens[1].EndIndex = -1;
    tokens[2].EndIndex = -1;
    Tokens_CloseOpen(tokens, count, count);
    EXPECT_EQ(tokens[1].EndIndex, 3);
    EXPECT_EQ(tokens[2].EndIndex, 3);
    EXPECT_EQ(tokens[0].EndIndex, 0);
    Tokens_CloseGroup(tokens, count, 9);
    EXPECT_EQ(tokens[0].EndIndex, 9);
    Tokens_Add(tokens, count, 4, 1, "c");
    try {
        // The limit is 4 and "c" was the fourth token, so this one is refused and the count must
        // stay at 4.
        Tokens_Add(tokens, count, 4, 1, "d");
        FAIL();
    } catch (const QVError& e) {
        EXPECT_EQ(e.Description(), "Token limit exceeded 4");
        EXPECT_EQ(e.Source(), "Tokens_Add");
    }
    EXPECT_EQ(count, 4);
}

TEST(KeywordSections, YieldsSectionsOneByOne) {
    std::string text = "[RL=00001]first[rl=00002]second";
    // Each call cuts one section off the front of the text, up to the next header of the same name
    // in any case, so repeated calls walk through it.
    KeywordValue one = NextKeywordValue(text, "RL");
    EXPECT_EQ(one.Keyword, "00001");
    EXPECT_EQ(one.Value, "first");
    EXPECT_EQ(text, "[rl=00002]second");
    KeywordValue two = NextKeywordValue(text, "RL");
    EXPECT_EQ(two.Keyword, "00002");
    EXPECT_EQ(two.Value, "second");
    EXPECT_EQ(text, "");
    std::string none = "no sections";
    // An unset Value is the sign that no section was found, and the text is then left alone.
    EXPECT_FALSE(NextKeywordValue(none, "L").Value.has_value());
    EXPECT_EQ(none, "no sections");
    // A header without its closing bracket uses up the whole text, so nothing remains to be read
    // again.
    std::string broken = "[L=ENGLISH";
    EXPECT_EQ(NextKeywordValue(broken, "L").Keyword, "");
    EXPECT_EQ(broken, "");
}

TEST(ProjectFolder, FollowsTmgSettingsAndAppIni) {
    ScratchFolder folder;
    std::map<std::string, std::string> settings;
    // Stands in for the settings store: key, value name and an m or u for machine or user are
    // joined into one map key, and a missing entry reads as empty.
    auto reader = [&](const std::string& key, const std::string& value, bool machine) {
        auto it = settings.find(key + "|" + value + (machine ? "|m" : "|u"));
        return it == settings.end() ? std::string() : it->second;
    };
    EXPECT_EQ(GetTMGProjectFolder(reader), "");
    settings["Software\\Wholly Genes Software\\The Master Genealogist v8|UserProgramData|m"] =
        folder.Path().string();
    EXPECT_EQ(GetTMGProjectFolder(reader), folder.Path().string()); // no app.ini
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next lookup reads it.
    std::ofstream(folder.Path() / "app.ini") << "[Advanced]\r\nPRJRoot=/home/me/Projects\r\n";
    EXPECT_EQ(GetTMGProjectFolder(reader), "/home/me/Projects");
    // Opening the file again empties it, so PRJRoot is gone and the folder can only come from the
    // path of project1.
    std::ofstream(folder.Path() / "app.ini") << "[Database]\r\nproject1=/data/tmg/family__.pjc\r\n";
    EXPECT_EQ(GetTMGProjectFolder(reader), "/data/tmg");
}

} // namespace
