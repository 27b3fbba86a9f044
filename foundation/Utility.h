#pragma once

#include "platform/base/QVError.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Small procedures shared by the windows, the page writers and the TMG loaders.
namespace Utility {

// --- Errors -------------------------------------------------------------------------------

// The source of an error passed on by objectName.procName: "[objectName.procName]", then a
// blank and previousSource when that is not empty.
std::string ErrorSourceText(const std::string& objectName, const std::string& procName,
                            const std::string& previousSource);
// The system's text for an errno code (as strerror gives it), or "" for a code it does not know.
std::string SystemMessageText(int32_t code);

// --- Text and numbers ---------------------------------------------------------------------

// The text read as hexadecimal; a character that is not a hex digit counts as 0, and only
// the last eight digits survive (32-bit accumulation), so "FFFFFFFF" is -1.
int32_t HexToLong(std::string_view text);
bool IsHex(std::string_view text);
// Pads with blanks to width characters; a longer text is returned whole.
std::string PadRight(std::string_view text, int32_t width);
// Pads with blanks or cuts to exactly width characters.
std::string FixedWidth(std::string_view text, int32_t width);
inline int32_t Choose3(int32_t index, int32_t a, int32_t b, int32_t c) {
    return index == 0 ? a : index == 1 ? b : c;
}
inline int32_t MinLong(int32_t a, int32_t b) {
    return a < b ? a : b;
}
inline int32_t MaxLong(int32_t a, int32_t b) {
    return a > b ? a : b;
}
inline std::string IfEmpty(std::string_view text, std::string_view defaultText) {
    return std::string(text.empty() ? defaultText : text);
}
// "f" or "m" (from either case), anything else "u".
std::string NormalizeSex(std::string_view code);
// Splits "Section.Property" at its first "."; false when there is none or it comes first.
bool SplitAtDot(std::string_view text, std::string& left, std::string& right);
// Removes a pair of enclosing quotes (" or '), or a lone opening quote.
std::string UnQuote(std::string_view text);
// One value of an image's EXIF text block ("EXIF V..." with "tag:<TAB>value" lines), trimmed;
// "" when the block, the tag or the line end after it is missing.
std::string ExifValue(std::string_view exifText, std::string_view tagName);

// --- Arrays -------------------------------------------------------------------------------

// Copies source into target from index 0; with resize the target first takes source's size.
// Without resize a target that is too small raises error 9. Returns the number copied.
int32_t CopyToStringArray(std::vector<std::string>& target, std::span<const std::string> source,
                          bool resize);
int32_t CopyToLongArray(std::vector<int32_t>& target, std::span<const int32_t> source, bool resize);
// Appends item (or each element of items) and returns the new upper bound.
template <typename T>
int32_t AppendVariant(std::vector<T>& list, T item) {
    list.push_back(std::move(item));
    return static_cast<int32_t>(list.size()) - 1;
}
template <typename T>
int32_t AppendVariant(std::vector<T>& list, const std::vector<T>& items) {
    list.insert(list.end(), items.begin(), items.end());
    return static_cast<int32_t>(list.size()) - 1;
}

// --- Sorting ------------------------------------------------------------------------------

// Reorders order[low..high] so that keys[order[i]] ascend in UTF-16 code-unit order (an
// ordinal comparison; upper case before lower case). Not stable: equal keys end where the
// quicksort's swaps leave them. keys is not changed.
void QuickSortByKey(std::span<const std::string> keys, std::span<int32_t> order, int32_t low,
                    int32_t high);
// Reorders values[low..high] and keys[low..high] together so that keys ascend; stable.
void InsertionSortByLong(std::span<int32_t> values, std::span<int32_t> keys, int32_t low,
                         int32_t high);
// Compares two UTF-8 texts by their UTF-16 code units: negative, zero or positive.
int CompareUtf16Order(std::string_view a, std::string_view b);

// --- Programs and documents ---------------------------------------------------------------

// Opens a document, page or program with the desktop's default application, with folder as
// the working folder (the caller's own when empty). Greater than 32 when it was started.
int32_t ShellOpen(const std::string& file, const std::string& folder);
// Opens folder in the desktop's file manager. Greater than 32 when it was started.
int32_t ShellExplore(const std::string& folder);
// Starts commandLine (program and arguments, split at blanks outside double quotes; never
// through a shell) and waits up to timeoutMs milliseconds (0: not at all, -1: as long as it
// takes). Returns the exit code, StillActive when the wait ended first (the program runs on),
// or 0 when it could not be started.
inline constexpr int32_t StillActive = 259;
int32_t RunAndWait(const std::string& commandLine, int32_t timeoutMs,
                   const std::string& workingFolder);

// --- Whole text files ---------------------------------------------------------------------

// Reads a Windows-1252 text file whole, as UTF-8. Errors name the file: "... reading path".
std::string GetFileContents(const std::string& path);
// Writes text as a Windows-1252 file, replacing an existing one; no line end is added.
// A character that Windows-1252 cannot hold is an error; nothing is written then.
void PutFileContents(const std::string& path, std::string_view text);

} // namespace Utility
