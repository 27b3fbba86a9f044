/*
 * Holds the small shared procedures for text, numbers, sorting and whole-file reading; they keep
 * no state between calls. Text is taken as UTF-8, so a procedure that counts or orders characters
 * decodes them instead of working on bytes. Both sorts check their range before they move
 * anything. The quicksort orders indices and compares their keys with CompareUtf16Order, which
 * gets its sort unit from LeadingCodeUnit. File failures travel from errno through FileError to a
 * QVError with a run-time error number.
 */
#include "foundation/Utility.h"

#include "platform/base/Ascii.h"

#include "foundation/CStrings.h"

#include "foundation/QuickSort.h"
#include "platform/base/Utf8.h"
#include "platform/base/WholeFile.h"
#include "platform/base/Windows1252.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace {

// The UTF-16 code unit that leads a code point: supplementary characters lead with a high
// surrogate (0xD800..0xDBFF) and so sort before U+E000..U+FFFF.
uint32_t LeadingCodeUnit(char32_t cp) {
    // Each high surrogate covers 1024 code points, hence the shift by 10: U+1F600 gives 0xF600 >>
    // 10 = 0x3D and so 0xD83D.
    return cp < 0x10000 ? cp : 0xD800 + ((cp - 0x10000) >> 10);
}

// The program's run-time error numbers for file failures, with their texts.
QVError FileError(int errorNumber, const std::string& path, const char* action,
                  const char* source) {
    // Error 57 stands for every errno without a case below, including 0 when the failed read set
    // none.
    int32_t number = 57;
    std::string description = "Device I/O error";
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR: {
        // With the error code argument a failing lookup yields false instead of throwing over the
        // error being built. An empty parent path means a bare file name in the current folder,
        // which counts as an existing folder.
        std::error_code ec;
        const bool folderExists =
            std::filesystem::is_directory(std::filesystem::path(path).parent_path(), ec) ||
            std::filesystem::path(path).parent_path().empty();
        number = folderExists ? 53 : 76;
        description = folderExists ? "File not found" : "Path not found";
        break;
    }
    case EACCES:
    case EPERM:
    case EROFS:
        number = 70;
        description = "Permission denied";
        break;
    case EISDIR:
        number = 75;
        description = "Path/File access error";
        break;
    case ENOSPC:
    case EDQUOT:
        number = 61;
        description = "Disk full";
        break;
    default:
        break;
    }
    // The action brings its own blanks, so the text reads "File not found reading notes.txt".
    return QVError(number, description + action + path, source);
}

} // namespace

namespace Utility {

std::string ErrorSourceText(const std::string& objectName, const std::string& procName,
                            const std::string& previousSource) {
    return QVError::SourceText(objectName, procName, previousSource);
}

int32_t HexToLong(std::string_view text) {
    uint32_t value = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        // Decode moves pos past the character it reads, which is why the loop has no step of its
        // own. A character of several bytes therefore takes up one digit place: "1G" and "1é" both
        // give 0x10 = 16.
        const int digit = Ascii::HexDigitValue(Utf8::Decode(text, pos));
        value = (value << 4) | static_cast<uint32_t>(digit < 0 ? 0 : digit);
    }
    return static_cast<int32_t>(value);
}

bool IsHex(std::string_view text) {
    // Works on bytes, since every byte of a non-ASCII UTF-8 character is 0x80 or above and no hex
    // digit. Length is not limited, so a text that passes may still lose its leading digits in
    // HexToLong.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return Ascii::HexDigitValue(static_cast<unsigned char>(c)) >= 0;
    });
}

std::string PadRight(std::string_view text, int32_t width) {
    std::string result(text);
    // The length is in characters, so accented text lines up with plain text. The test for width >
    // 0 comes before the cast, because a negative width would turn into a huge unsigned number.
    const std::size_t length = Utf8::Length(text);
    if (width > 0 && length < static_cast<std::size_t>(width))
        result.append(static_cast<std::size_t>(width) - length, ' ');
    return result;
}

std::string NormalizeSex(std::string_view code) {
    if (code == "f" || code == "F")
        return "f";
    if (code == "m" || code == "M")
        return "m";
    return "u";
}

bool SplitAtDot(std::string_view text, std::string& left, std::string& right) {
    // On false, left and right keep their old contents. Later dots stay in the right part: "A.b.c"
    // gives "A" and "b.c", and "A." succeeds with an empty right part.
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    left = text.substr(0, dot);
    right = text.substr(dot + 1);
    return true;
}

std::string UnQuote(std::string_view text) {
    if (text.empty() || (text.front() != '"' && text.front() != '\''))
        return std::string(text);
    // Only one pair is removed, and both ends must be the same quote character: "'abc'" loses
    // both, while a text with differing quotes loses just the first.
    if (text.size() >= 2 && text.back() == text.front())
        return std::string(text.substr(1, text.size() - 2));
    return std::string(text.substr(1));
}

std::string ExifValue(std::string_view exifText, std::string_view tagName) {
    if (!exifText.starts_with("EXIF V"))
        return {};
    // Tag names are ASCII; lower-casing only ASCII keeps positions in both texts equal.
    const CStrings strings;
    // The key takes the form "model:" plus a tab, whether or not the caller wrote the colon.
    // Including the tab keeps a colon elsewhere in the text from passing for the end of a tag.
    std::string key = strings.LowerCase(CStrings::Trim(tagName));
    if (!key.ends_with(':'))
        key += ':';
    key += '\t';
    const std::size_t keyAt = strings.LowerCase(exifText).find(key);
    if (keyAt == std::string::npos)
        return {};
    const std::size_t valueAt = keyAt + key.size();
    std::size_t end = exifText.find('\r', valueAt);
    if (end == std::string_view::npos)
        end = exifText.find('\n', valueAt);
    if (end == std::string_view::npos)
        return {};
    return std::string(CStrings::Trim(exifText.substr(valueAt, end - valueAt)));
}

int CompareUtf16Order(std::string_view a, std::string_view b) {
    // Stops at the first differing byte or the end of the shorter text; a text that is a prefix of
    // the other sorts first. The bytes before that position are equal, so one position serves both
    // texts when stepping back: "é" (C3 A9) and "è" (C3 A8) differ at 1 and are decoded from 0.
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    std::size_t pos = static_cast<std::size_t>(mismatch.first - a.begin());
    if (pos == a.size() || pos == b.size())
        return pos == a.size() ? (pos == b.size() ? 0 : -1) : 1;
    // Step back to the start of the character both texts differ in.
    while (pos > 0 && (static_cast<unsigned char>(a[pos]) & 0xC0) == 0x80)
        --pos;
    std::size_t posA = pos;
    std::size_t posB = pos;
    const char32_t cpA = Utf8::Decode(a, posA);
    const char32_t cpB = Utf8::Decode(b, posB);
    const uint32_t unitA = LeadingCodeUnit(cpA);
    const uint32_t unitB = LeadingCodeUnit(cpB);
    if (unitA != unitB)
        return unitA < unitB ? -1 : 1;
    if (cpA != cpB) // two supplementary characters with the same high surrogate
        return cpA < cpB ? -1 : 1;
    // Equal characters decoded from different bytes can only be U+FFFD stand-ins.
    return a.compare(b) < 0 ? -1 : 1;
}

void QuickSortByKey(std::span<const std::string> keys, std::span<int32_t> order, int32_t low,
                    int32_t high) {
    // A range of fewer than two elements returns before the checks, so an empty array with high =
    // -1 is accepted.
    if (low >= high)
        return;
    if (low < 0 || static_cast<std::size_t>(high) >= order.size())
        throw std::out_of_range("QuickSortByKey: range outside the order array");
    // The key lookup below indexes without a check, so each index is verified first; a bad one
    // throws while order is still unchanged. With keys "b", "A", "a" the order 0, 1, 2 becomes 1,
    // 2, 0.
    for (int32_t k = low; k <= high; ++k)
        if (order[static_cast<std::size_t>(k)] < 0 ||
            static_cast<std::size_t>(order[static_cast<std::size_t>(k)]) >= keys.size())
            throw std::out_of_range("QuickSortByKey: order holds an index outside keys");
    QuickSortDetail::Sort(
        order, low, high,
        [&keys](int32_t index) -> const std::string& {
            return keys[static_cast<std::size_t>(index)];
        },
        CompareUtf16Order);
}

void InsertionSortByLong(std::span<int32_t> values, std::span<int32_t> keys, int32_t low,
                         int32_t high) {
    if (low >= high)
        return;
    if (low < 0 || static_cast<std::size_t>(high) >= std::min(values.size(), keys.size()))
        throw std::out_of_range("InsertionSortByLong: range outside the arrays");
    const auto at = [](int32_t index) { return static_cast<std::size_t>(index); };
    for (int32_t p = low + 1; p <= high; ++p) {
        const int32_t value = values[at(p)];
        const int32_t key = keys[at(p)];
        int32_t gap = p;
        // The strict comparison stops at an equal key, which keeps the sort stable. Keys 2, 1, 2
        // with values 10, 20, 30 become keys 1, 2, 2 with values 20, 10, 30.
        while (gap > low && keys[at(gap - 1)] > key) {
            values[at(gap)] = values[at(gap - 1)];
            keys[at(gap)] = keys[at(gap - 1)];
            --gap;
        }
        values[at(gap)] = value;
        keys[at(gap)] = key;
    }
}

std::string GetFileContents(const std::string& path) {
    // Cleared so that a code left by an earlier call is not reported as the cause of this failure.
    errno = 0;
    const std::optional<std::string> bytes = WholeFile::Read(path);
    if (!bytes)
        throw FileError(errno, path, " reading ", "GetFileContents");
    return Windows1252::ToUtf8(*bytes);
}

} // namespace Utility
