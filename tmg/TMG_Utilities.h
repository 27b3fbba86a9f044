#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CTMGDB;

// One entry of a token list of the template parsers.
struct Token {
    int32_t Kind = 0; // kind 3 opens a group
    std::string Text;
    int32_t EndIndex = 0;
    int32_t Extra = 0;
};

// A keyword and its value, read from the keyword sections of TMG role and language texts.
class KeywordValue {
public:
    std::string Keyword;
    std::optional<std::string> Value; // empty until set
};

// Procedures shared around TMG data: the data-set choice, memo clean-up by memo mode, hidden
// text and text codes, role words, token lists, keyword sections, TMG's project folder and
// file deletion.
namespace TMG_Utilities {

// The data sets offered to the user: name and DSID, in table order.
using DataSetList = std::vector<std::pair<std::string, int32_t>>;
// Shows the choice; returns the chosen DSID, or -1 when the user cancels.
using DataSetChooser = std::function<int32_t(const DataSetList&)>;
// The DSID of the only data set (0 when none), else the chooser's answer.
int32_t ChooseDataset(CTMGDB& db, const DataSetChooser& chooser);

// Cleans a memo by the memo mode (0 to 4): brace groups, then leading dashes. text is
// replaced by its form without braces; the result also has the dash rule applied.
std::string CleanMemoText(std::string& text, int16_t memoMode);
// CleanMemoText on each "||" part of a memo, keeping every part's position.
std::string CleanMemoParts(const std::string& memo, int16_t memoMode);
// The braces of the memo clean-up alone: a leading dash stays, as in a place part, which is
// a name and never a hidden memo ("-am-Main").
std::string CleanMemoBraces(std::string text, int16_t memoMode);
// CleanMemoBraces on each "||" part of a memo, keeping every part's position.
std::string CleanMemoPartsBraces(const std::string& memo, int16_t memoMode);
// Removes brace groups, hidden blocks and TMG's text codes; trims the result.
std::string StripMemoCodes(const std::string& text);
// Removes hidden text but keeps what a hidden block marks with "[QV:]...[:QV]".
std::string StripHiddenText(const std::string& text);
// Removes every "{...}" group; a backslash before a brace keeps it.
std::string RemoveBracesEscaped(const std::string& text);

std::string SetWitnessWord(CTMGDB& db, const std::string& word);
std::string SetPrincipalWord(CTMGDB& db, const std::string& word);

void Tokens_Add(std::vector<Token>& tokens, int32_t& count, int32_t maxCount, int32_t kind,
                const std::string& text);
void Tokens_CloseOpen(std::vector<Token>& tokens, int32_t count, int32_t endIndex);
void Tokens_CloseGroup(std::vector<Token>& tokens, int32_t count, int32_t endIndex);

// Reads a value of a settings key of the current user (machine false) or the machine; ""
// when missing or unreadable.
using SettingReader =
    std::function<std::string(const std::string& key, const std::string& valueName, bool machine)>;
// The folder of TMG's projects as TMG records it, or "".
std::string GetTMGProjectFolder(const SettingReader& readSetting);

KeywordValue NextKeywordValue(std::string& text, const std::string& keyword);

} // namespace TMG_Utilities
