/*
 * Cleans memo texts and serves the parsers and dialogs around them. The memo functions build on
 * each other: CleanMemoText runs CleanMemoBraces before it looks at dashes, and the two "Parts"
 * functions apply one of these to each piece of a memo through CleanEachPart. The two Strip
 * functions ignore the memo mode and share the brace and hidden-block helpers. The token functions
 * work on a list whose length the caller keeps in count, and NextKeywordValue consumes its text
 * from call to call.
 */
#include "tmg/TMG_Utilities.h"

#include "foundation/CStrings.h"

#include "foundation/TextToolkit.h"
#include "platform/base/QVError.h"
#include "platform/base/TextNoCase.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGDataSetLoader.h"
#include "tmg/TMGIni.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace TMG_Utilities {

namespace {

// Removes, line by line, each stretch from a "{" to the last "}" after it on that line.
std::string RemoveGreedyBraces(const std::string& text) {
    std::string out;
    size_t lineStart = 0;
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        std::string line = text.substr(
            lineStart, lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart);
        size_t open = line.find('{');
        if (open != std::string::npos) {
            // The last brace is taken, not the matching one, so "a{b}c{d}e" becomes "ae". A line
            // whose only "}" stands before its first "{" stays whole.
            size_t close = line.rfind('}');
            if (close != std::string::npos && close > open)
                line.erase(open, close - open + 1);
        }
        out += line;
        if (lineEnd == std::string::npos)
            break;
        out += '\n';
        lineStart = lineEnd + 1;
    }
    return out;
}

// Removes each "[HID:]" up to the first "[:HID]" after it on the same line.
std::string RemoveHiddenBlocks(const std::string& text) {
    std::string out = text;
    size_t pos = 0;
    while ((pos = out.find("[HID:]", pos)) != std::string::npos) {
        size_t close = out.find("[:HID]", pos + 6);
        size_t lineEnd = out.find('\n', pos);
        if (close == std::string::npos || (lineEnd != std::string::npos && lineEnd < close)) {
            // An unclosed marker stays in the text; moving on by one keeps the search from finding
            // it again forever.
            ++pos;
            continue;
        }
        // The 6 is the length of "[:HID]". pos stays put, so the text that closes up here is
        // searched too.
        out.erase(pos, close + 6 - pos);
    }
    return out;
}

// Removes TMG's text codes: "[" name "]" with a colon before, after or on both sides of the
// name, the name being letters and digits.
std::string RemoveTextCodes(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '[') {
            size_t j = i + 1;
            bool leading = j < text.size() && text[j] == ':';
            if (leading)
                ++j;
            size_t nameStart = j;
            // The test against 0x80 keeps the name to ASCII whatever the C locale counts as a
            // letter.
            while (j < text.size() && std::isalnum(static_cast<unsigned char>(text[j])) &&
                   static_cast<unsigned char>(text[j]) < 0x80)
                ++j;
            bool hasName = j > nameStart;
            bool trailing = j < text.size() && text[j] == ':';
            if (trailing)
                ++j;
            // "[B:]", "[:B]" and "[:CR:]" are dropped, while "[B]" and "[:]" stay. On a failed
            // match just the "[" is copied, so a code starting right after it is still found.
            if (hasName && (leading || trailing) && j < text.size() && text[j] == ']') {
                i = j + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

} // namespace

// The chooser is asked from two data sets up. Without a chooser the answer is then -1, the same as
// a cancel, so callers must tell -1 from the 0 of an empty table.
int32_t ChooseDataset(CTMGDB& db, const DataSetChooser& chooser) {
    CTMGDataSetLoader loader;
    loader.OpenTable(db);
    DataSetList sets;
    bool found = false;
    loader.MoveFirst(found);
    while (found) {
        loader.MoveNext(found);
        if (found)
            sets.emplace_back(loader.DSName, loader.DSID);
    }
    if (sets.size() < 2)
        return sets.empty() ? 0 : sets.back().second;
    return chooser ? chooser(sets) : -1;
}

std::string RemoveBracesEscaped(const std::string& text) {
    return CStrings().RemoveBracesEscaped(text);
}

std::string CleanMemoBraces(std::string text, int16_t memoMode) {
    if (memoMode == 4)
        return text;
    // Mode 3 drops the brace characters but keeps what they enclose: "a{b}c" becomes "abc".
    if (memoMode == 3) {
        std::string out;
        for (char c : text)
            if (c != '{' && c != '}')
                out += c;
        return out;
    }
    // Without a "}" no group can be complete, so the text is returned as it is.
    if (text.find('}') != std::string::npos)
        return RemoveBracesEscaped(text);
    return text;
}

// By mode, "-x" gives "" in mode 0 and "x" in modes 1 to 3; "--x" gives "" in modes 0 and 1 and
// "x" in modes 2 and 3. The dashes are judged after the brace clean-up, so a dash that follows a
// removed group counts as leading.
std::string CleanMemoText(std::string& text, int16_t memoMode) {
    if (memoMode == 4)
        return text;
    text = CleanMemoBraces(std::move(text), memoMode);
    // A text this short has no second character to test below. A lone "-" is hidden in modes 0 and
    // 1 and stays as text in the others.
    if (text.size() < 2) {
        if (memoMode <= 1 && text == "-")
            return {};
        return text;
    }
    if (text[0] != '-')
        return text;
    const bool doubleDash = text[1] == '-';
    if (memoMode == 0)
        return {};
    if (memoMode == 1)
        return doubleDash ? std::string() : text.substr(1);
    return text.substr(doubleDash ? 2 : 1);
}

namespace {

// Splits at "||", cleans the parts and joins them again, so in mode 0 "a||-b||c" becomes "a||||c"
// and c is still the third part. At most 64 parts are kept; text after them is dropped.
template <typename Clean>
std::string CleanEachPart(const std::string& memo, Clean clean) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() < 64) {
        size_t bar = memo.find("||", start);
        if (bar == std::string::npos) {
            parts.push_back(memo.substr(start));
            break;
        }
        parts.push_back(memo.substr(start, bar - start));
        start = bar + 2;
    }
    std::string result;
    bool allEmpty = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        // A copy, because clean takes its argument by reference and may change it.
        std::string part = parts[i];
        std::string cleaned = part.empty() ? part : clean(part);
        allEmpty = allEmpty && cleaned.empty();
        if (i > 0)
            result += "||";
        result += cleaned;
    }
    // When nothing is left in any part, the bare separators go too, so callers can test the memo
    // for empty.
    return allEmpty ? std::string() : result;
}

} // namespace

std::string CleanMemoParts(const std::string& memo, int16_t memoMode) {
    if (memo.find("||") == std::string::npos) {
        std::string copy = memo;
        return CleanMemoText(copy, memoMode);
    }
    return CleanEachPart(memo,
                         [memoMode](std::string& part) { return CleanMemoText(part, memoMode); });
}

std::string CleanMemoPartsBraces(const std::string& memo, int16_t memoMode) {
    if (memo.find("||") == std::string::npos)
        return CleanMemoBraces(memo, memoMode);
    return CleanEachPart(memo,
                         [memoMode](std::string& part) { return CleanMemoBraces(part, memoMode); });
}

std::string StripMemoCodes(const std::string& text) {
    std::string result = RemoveGreedyBraces(text);
    // Hidden blocks go first: RemoveTextCodes would take their markers for codes and leave the
    // hidden text standing.
    if (result.find('[') != std::string::npos)
        result = RemoveTextCodes(RemoveHiddenBlocks(result));
    return std::string(Text::TrimBlanks(result));
}

std::string StripHiddenText(const std::string& text) {
    if (text.find('[') == std::string::npos && text.find('{') == std::string::npos)
        return text;
    std::string result = RemoveGreedyBraces(text);
    // Turning the inner markers round splits the block about the part to keep:
    // "[HID:]a[QV:]b[:QV]c[:HID]" becomes "[HID:]a[:HID]b[HID:]c[:HID]", of which "b" remains.
    result = Text::ReplaceAllNoCase(result, "[QV:]", "[:HID]");
    result = Text::ReplaceAllNoCase(result, "[:QV]", "[HID:]");
    return RemoveHiddenBlocks(result);
}

std::string SetWitnessWord(CTMGDB& db, const std::string& word) {
    db.Text.RoleWordWitness = word;
    return word;
}

std::string SetPrincipalWord(CTMGDB& db, const std::string& word) {
    db.Text.RoleWordPrincipal = word;
    return word;
}

// count, not the vector's size, is the list's length. Slots beyond it are overwritten, so a caller
// can reuse the vector by setting count back to 0.
void Tokens_Add(std::vector<Token>& tokens, int32_t& count, int32_t maxCount, int32_t kind,
                const std::string& text) {
    if (count >= maxCount)
        throw QVError(-1, "Token limit exceeded " + std::to_string(count), "Tokens_Add");
    if (tokens.size() <= static_cast<size_t>(count))
        tokens.resize(static_cast<size_t>(count) + 1);
    tokens[static_cast<size_t>(count)] = Token{kind, text, 0, 0};
    ++count;
}

// Works back from the end through the nearest group opener, which is included; outer groups are
// untouched. An EndIndex of -1 marks a token as open. Tokens_Add stores 0, so the caller must set
// that mark.
void Tokens_CloseOpen(std::vector<Token>& tokens, int32_t count, int32_t endIndex) {
    for (int32_t i = count - 1; i >= 0; --i) {
        Token& token = tokens[static_cast<size_t>(i)];
        if (token.EndIndex == -1)
            token.EndIndex = endIndex;
        if (token.Kind == 3)
            break;
    }
}

// Sets the end of the nearest group opener whether or not it was marked open; without one nothing
// changes.
void Tokens_CloseGroup(std::vector<Token>& tokens, int32_t count, int32_t endIndex) {
    for (int32_t i = count - 1; i >= 0; --i) {
        if (tokens[static_cast<size_t>(i)].Kind == 3) {
            tokens[static_cast<size_t>(i)].EndIndex = endIndex;
            return;
        }
    }
}

// Version 9 goes before version 8, and within each the user's setting before the machine's. A read
// that throws counts as no setting for that version.
std::string GetTMGProjectFolder(const SettingReader& readSetting) {
    std::string folder;
    for (const char* version : {"v9", "v8"}) {
        std::string key =
            std::string("Software\\Wholly Genes Software\\The Master Genealogist ") + version;
        try {
            folder = readSetting(key, "UserProgramData", false);
            if (folder.empty())
                folder = readSetting(key, "UserProgramData", true);
        } catch (const std::exception&) {
            folder.clear();
        }
        if (!folder.empty())
            break;
    }
    if (folder.empty())
        return {};
    std::string appIni = (std::filesystem::path(folder) / "app.ini").string();
    std::error_code ec;
    if (!std::filesystem::exists(appIni, ec))
        return folder; // TMG's data folder without an app.ini: start there
    std::string project = TMGIni::ReadString(appIni, "Database", "project1", "");
    if (project.empty())
        return TMGIni::ReadString(appIni, "Advanced", "PRJRoot", "");
    size_t separator = project.find_last_of("\\/");
    // The ini names a project file, so the part after the last separator is cut off; a bare file
    // name gives "".
    return separator == std::string::npos ? std::string() : project.substr(0, separator);
}

// With keyword "R", "[R=a]x[R=b]y" gives a and "x" and leaves "[R=b]y" in text for the next call.
// An unset Value, not an empty one, says that no section was read.
KeywordValue NextKeywordValue(std::string& text, const std::string& keyword) {
    KeywordValue result;
    const std::string marker = "[" + keyword + "=";
    size_t at = Text::FindNoCase(text, marker);
    if (at == std::string::npos)
        return result;
    size_t nameStart = at + marker.size();
    size_t close = text.find(']', nameStart);
    if (close == std::string::npos) {
        // Clearing the text ends the caller's run through a malformed section.
        text.clear();
        return result;
    }
    result.Keyword = text.substr(nameStart, close - nameStart);
    if (result.Keyword.empty() || result.Keyword.find('[') != std::string::npos) {
        text.clear();
        return result;
    }
    size_t next = Text::FindNoCase(text, marker, close + 1);
    result.Value =
        text.substr(close + 1, next == std::string::npos ? std::string::npos : next - close - 1);
    text = next == std::string::npos ? std::string() : text.substr(next);
    return result;
}

} // namespace TMG_Utilities
