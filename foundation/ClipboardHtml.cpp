/*
 * Names clipboard formats and cuts the pasted fragment out of HTML clipboard data. The format
 * lookups work on a list of names supplied by the caller. Extraction first cleans the data to
 * valid UTF-8, then finds the start and end markers with one pattern finder, counting positions in
 * characters rather than bytes.
 */
#include "foundation/ClipboardHtml.h"

#include "foundation/FindAndReplace.h"
#include "platform/base/Utf8.h"

#include <algorithm>
#include <array>

namespace ClipboardHtml {

namespace {

// Indexed by format identifier minus one, so the order is the key: identifier 13 gives entry 12,
// "Text (Unicode)".
constexpr std::array<const char*, 17> StandardNames = {
    "Text",
    "Bitmap Picture",
    "Meta-File Picture",
    "Microsoft Symbolic Link (SYLK) data.",
    "Software Arts' Data Interchange information.",
    "Tagged Image File Format (TIFF) Picture",
    "Text (OEM)",
    "DIB Bitmap Picture",
    "Colour Palette",
    "Pen Data",
    "RIFF Audio data",
    "Wave File",
    "Text (Unicode)",
    "Enhanced Meta-File Picture",
    "File List",
    "",
    "",
};

bool Offers(const std::vector<std::string>& offered, std::string_view name) {
    return std::find(offered.begin(), offered.end(), name) != offered.end();
}

// Character position of the first match of pattern in text, and its length.
std::optional<std::pair<std::size_t, std::size_t>>
FirstMatch(FindAndReplace& finder, std::string_view pattern, std::string_view text) {
    // Replaces the pattern of the shared finder; the matching options set by the caller stay in
    // force for each search.
    finder.SetPattern(pattern);
    RegExpMatches matches = finder.Execute(text);
    if (matches.Count() == 0)
        return std::nullopt;
    return std::make_pair(matches.Item(0).FirstIndex(), matches.Item(0).Length());
}

} // namespace

std::optional<std::string> StandardFormatName(uint32_t formatId) {
    if (formatId < 1 || formatId > StandardNames.size())
        return std::nullopt;
    return StandardNames[formatId - 1];
}

std::string HtmlFormatName(const std::vector<std::string>& offeredFormats) {
    if (Offers(offeredFormats, "HTML Format"))
        return "HTML Format";
    if (Offers(offeredFormats, "HTML"))
        return "HTML";
    return {};
}

bool ClipboardHasHTML(const std::vector<std::string>& offeredFormats) {
    return !HtmlFormatName(offeredFormats).empty();
}

std::string GetClipboardHTML(std::string_view data) {
    std::string text = Utf8::Sanitize(data);
    FindAndReplace finder;
    finder.SetUsePatternMatching(true);
    finder.SetWholeWord(false);
    finder.SetMatchCase(true);

    std::string endPattern;
    auto start = FirstMatch(finder, "<!--[ \\t]*StartFragment[ \\t]*-->", text);
    if (start) {
        // The end marker must be of the same kind as the start marker found, so the two patterns
        // are chosen together.
        endPattern = "<!--[ \\t]*EndFragment[ \\t]*-->";
    } else {
        start = FirstMatch(finder, "<[ \\t]*BODY[ \\t]+[->]*>", text);
        if (!start)
            return text;
        endPattern = "</[ \\t]*BODY[ \\t]+[->]*>";
    }
    // For "<!--StartFragment-->Hi<!--EndFragment-->" the start match is at 0 with length 20, so
    // begin is 20, stop is 22 and the result is "Hi".
    std::size_t begin = start->first + start->second;
    auto end = FirstMatch(finder, endPattern, text);
    // Without an end marker the fragment runs to the end of the text. The length is taken in
    // characters to match the positions.
    std::size_t stop = end ? end->first : Utf8::Length(text);
    // The end search covers the whole text, so its match can lie before begin; this check keeps
    // the unsigned subtraction below from wrapping.
    if (stop <= begin)
        return {};
    return std::string(Utf8::Substr(text, begin, stop - begin));
}

} // namespace ClipboardHtml
