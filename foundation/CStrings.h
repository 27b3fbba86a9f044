#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CaseMap;

// The program's string helper: text assembly, search and replace, splitting, "||" choice
// lists, clean-up of database text, markup and encoding, character-class scanning, integers
// in text and path parts.
//
// Text is UTF-8. Positions, lengths and counts are characters (code points), 1-based where a
// member takes a position. "Blank" is the space character only; tabs are ordinary characters.
// Character classes (letters, digits) are ASCII only.
//
// The object holds only immutable tables, so one instance may be shared freely and every
// member is const; constructing one is cheap.
class CStrings {
public:
    // Character classes of CharClassRunAt.
    enum CharClass : int {
        ClassOther = 0,
        ClassBlank = 1,
        ClassDigit = 2,
        ClassUpper = 3,
        ClassLower = 4
    };

    // A translation table indexed by character code 0 to 255 (TranslateChars).
    using TranslationTable = std::array<char16_t, 256>;

    CStrings();

    // ---- core text operations
    void AppendWithSeparator(std::string& text, std::string_view addition,
                             std::string_view separator) const;
    std::string RemoveBracesEscaped(std::string_view text) const;
    std::string TranslateChars(std::string_view text, const TranslationTable& table) const;
    std::string CollapseBlanks(std::string_view text) const;
    std::string LowerCase(std::string_view text) const;
    std::string RemoveCodesUpTo(std::string_view text, char32_t maxCode) const;

    // The split members never resize parts; maxParts -1 means parts.size().
    int SplitInto(std::string_view text, std::vector<std::string>& parts,
                  std::string_view separator, int maxParts, bool clearFirst) const;
    int SplitRest(std::string_view text, std::vector<std::string>& parts,
                  std::string_view separator, int maxParts) const;
    int SplitUnescaped(std::string_view text, std::vector<std::string>& parts,
                       std::string_view separator, int maxParts) const;
    int SplitTrimmed(std::string_view text, std::vector<std::string>& parts,
                     std::string_view separator, int maxParts) const;

    // Replaces at most count occurrences of find, searching from character position start.
    std::string Replace(std::string_view text, std::string_view find, std::string_view replacement,
                        int start = 1, int count = AllMatches, bool compareText = false) const;
    static constexpr int AllMatches = 2147483647;

    std::string WrapIfNotEmpty(std::string_view prefix, std::string_view value,
                               std::string_view suffix) const;
    int ListIndex(std::string_view list, std::string_view value, int notFound) const;

    // ---- markup and encoding
    std::string TruncateVisible(std::string_view html, int maxChars) const;
    std::string RemoveSupNumbers(std::string_view text) const;
    std::string StripTags(std::string_view text) const;
    std::string DecodeDecimalReferences(std::string_view text) const;
    std::string BodyContent(std::string_view html) const;
    bool ContainsHTML(std::string_view text) const;
    std::string HTMLEncode(std::string_view text) const;
    // Text from the TMG project or the file system made safe as HTML text or attribute value:
    // "<", ">" and '"' become entities, and so does "&" unless it begins a character reference
    // (TMG keeps characters outside its code page as "&#233;"). Escaping escaped text changes
    // nothing, so a value never ends up escaped twice.
    std::string HTMLText(std::string_view text) const;
    std::string AttributeText(std::string_view name, std::string_view value) const;
    std::string EscapeBlanksAndPercents(std::string_view text) const;
    std::string DecodeCharReferences(std::string_view text) const;
    std::string XMLText(std::string_view text) const;
    // What a parser reads from XMLText's result: its characters, and whether they stand in a
    // CDATA section (wrap).
    std::string XMLTextContent(std::string_view text, bool& wrap) const;
    std::string URLEncode(std::string_view text) const;
    std::string XMLEncode(std::string_view text, bool quotes) const;
    std::string JSEscape(std::string_view text) const;
    // tagClose is the build's way of closing an empty tag: ">" or "/>".
    std::string MemoToHTML(std::string_view text, bool isHTML, std::string_view tagClose) const;

    // ---- scanning, numbers and paths
    int32_t LeadingInteger(std::string_view text) const;
    int32_t LastInteger(std::string_view text) const;
    int32_t ModularChecksum(std::string_view text, int32_t modulus) const;
    std::string LettersAt(std::string_view text, int start) const;
    std::string TokenAt(std::string_view text, int start) const;
    std::string CharClassRunAt(std::string_view text, int start) const;
    int FindNonBlank(std::string_view text, int start) const;
    std::string FileExtension(std::string_view path) const;
    std::string FileBaseName(std::string_view path) const;
    std::string FileName(std::string_view path) const;
    std::string FolderPath(std::string_view path) const;

    // Blanks (only) removed from both ends.
    static std::string_view Trim(std::string_view text);
    // Every bare line feed made carriage return and line feed, as page texts are written;
    // pairs already there stay as they are.
    static std::string CrLf(std::string_view text);
    // The whole number at the start of the text after blanks, as the site file's number
    // settings are read; 0 when there is none.
    static int32_t LeadingNumber(std::string_view text);

private:
    const CaseMap& m_case;
};
