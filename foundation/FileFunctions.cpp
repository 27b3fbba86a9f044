/*
 * Splits and checks paths, dates files, lists folders and reads text files as UTF-8, keeping no
 * state between calls. GetFolder and GetFileName both cut a path where NameStart says the name
 * begins, and GetBaseName builds on GetFileName, so the parts agree. These work on the text alone
 * and take "/" and "\" alike. The functions that touch the disk report failure through their
 * result, as false or an empty string.
 */
#include "foundation/FileFunctions.h"

#include "platform/base/Text.h"
#include "platform/base/TextDecoder.h"
#include "platform/base/Utf8.h"
#include "platform/base/WholeFile.h"
#include "platform/base/Windows1252.h"
#include "platform/files/FileNameCase.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace FileFunctions {

namespace {

constexpr std::size_t MaxListedFiles = 64;

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Byte position just after the last separator, or after "X:" when there is none.
std::size_t NameStart(std::string_view path) {
    // The drive test accepts any first character before the colon. A separator counts only when it
    // moves the start further: "C:\a.txt" goes from 2 to 3, "C:a.txt" stays at 2 and a bare name
    // gives 0.
    std::size_t start = (path.size() >= 2 && path[1] == ':') ? 2 : 0;
    std::size_t last = path.find_last_of("/\\");
    if (last != std::string_view::npos && last + 1 > start)
        start = last + 1;
    return start;
}

// The text after the last dot, without the dot: "a.tar.gz" gives "gz". ListFiles compares its
// wanted extension with this, so that has to come without a dot too.
std::string Extension(std::string_view name) {
    std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

} // namespace

std::string GetFolder(std::string_view path) {
    std::size_t p = NameStart(path); // 1-based position of the separator, as a count
    if (p == 0)
        return {};
    // Drops the separator only when the name starts after more than two bytes: "ab/c" has p = 3
    // and gives "ab". For p of 1 or 2 the text is kept whole, which preserves "/" and "C:".
    return std::string(path.substr(0, p > 2 ? p - 1 : p));
}

std::string GetBaseName(std::string_view path) {
    // The folder is cut off first so that a dot in it is not taken for the extension's: "a.b/c"
    // gives "c". A name such as ".profile" gives an empty base name.
    std::string name = GetFileName(path);
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string GetFileName(std::string_view path) {
    return std::string(path.substr(NameStart(path)));
}

int ParseMultiSelect(std::string_view selection, std::string& folder,
                     std::vector<std::string>& names) {
    if (Text::TrimBlanks(selection).empty())
        return 0;
    // The length is spelt out because a view made from the literal alone would end at its first
    // NUL and be empty, and an empty text is found at position 0.
    const std::string_view pairOfNuls("\0\0", 2);
    std::size_t end = selection.find(pairOfNuls);
    std::string_view list = end == std::string_view::npos ? selection : selection.substr(0, end);
    int count = 0;
    // A list with no NUL inside is one full path. A selection without the closing pair is also
    // taken as one path, even if it holds single NULs.
    if (end == std::string_view::npos || list.find('\0') == std::string_view::npos) {
        folder = GetFolder(list);
        names.push_back(GetFileName(list));
        count = 1;
    } else {
        std::size_t start = 0;
        bool first = true;
        // The first piece is the folder, each later one a name: "C:\dir", "a.txt" and "b.txt" give
        // a count of 2. Names are appended, so what the vector already held stays.
        while (start <= list.size()) {
            std::size_t nul = list.find('\0', start);
            std::string_view piece = list.substr(
                start, nul == std::string_view::npos ? std::string_view::npos : nul - start);
            if (first)
                folder = std::string(piece);
            else {
                names.emplace_back(piece);
                ++count;
            }
            first = false;
            if (nul == std::string_view::npos)
                break;
            start = nul + 1;
        }
    }
    if (folder.empty() || !IsSeparator(folder.back()))
        folder += '/';
    return count;
}

bool FileExists(std::string_view path) {
    if (path.empty())
        return false;
    std::error_code ec;
    fs::path p{std::string(path)};
    if (!fs::is_regular_file(p, ec))
        return false;
    // Only the error code matters here. The call resets ec on success, so the result depends on
    // whether the length could be read.
    [[maybe_unused]] auto size = fs::file_size(p, ec);
    return !ec;
}

std::string AddBackslash(std::string_view path) {
    std::string_view trimmed = Text::TrimBlanks(path);
    std::string out(trimmed);
    if (!out.empty() && !IsSeparator(out.back()))
        out += '/';
    return out;
}

std::string RemoveBackslash(std::string_view path) {
    std::string_view trimmed = Text::TrimBlanks(path);
    if (!trimmed.empty() && IsSeparator(trimmed.back()))
        trimmed.remove_suffix(1);
    return std::string(trimmed);
}

bool IsRelativeBelow(std::string_view path) {
    if (!path.empty() && (path.front() == '/' || path.front() == '\\'))
        return false;
    const bool asciiLetter =
        !path.empty() && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (path.size() >= 2 && asciiLetter && path[1] == ':')
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        // Steps are compared whole, so "a..b" and "..." pass, while "a/../b" is refused even
        // though it ends below the folder.
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool IsWebImageExtension(std::string_view extension) {
    if (!extension.empty() && extension.front() == '.')
        extension.remove_prefix(1);
    std::string lower(extension);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return lower == "gif" || lower == "jpg" || lower == "jpeg" || lower == "png";
}

bool SetFileTimes(std::string_view path, std::chrono::system_clock::time_point /*created*/,
                  std::chrono::system_clock::time_point modified) {
    std::string p(path);
    struct stat info {};
    if (p.empty() || ::stat(p.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    auto sinceEpoch = modified.time_since_epoch();
    // Rounding down keeps the remainder from being negative, as tv_nsec requires: 0.25 s before
    // the epoch becomes -1 s and 750000000 ns. A plain duration_cast would round towards zero and
    // leave a negative remainder.
    auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    struct timespec times[2];
    times[0].tv_sec = 0;
    // With UTIME_NOW the tv_sec beside it is ignored.
    times[0].tv_nsec = UTIME_NOW;
    times[1].tv_sec = static_cast<time_t>(seconds.count());
    times[1].tv_nsec = static_cast<long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds).count());
    return ::utimensat(AT_FDCWD, p.c_str(), times, 0) == 0;
}

std::string ListFiles(std::string_view folder, bool withExtension, std::string_view extension,
                      std::string_view separator) {
    std::error_code ec;
    fs::path dir{std::string(folder)};
    if (!fs::is_directory(dir, ec))
        return {};
    std::vector<std::string> files;
    // Each increment sets ec afresh, so an entry whose type cannot be read is passed over, while a
    // failed step ends the walk with the names found so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            files.push_back(it->path().filename().string());
    // Walk in a fixed order, the one Windows folders list in, so the 64 kept are the same on
    // every machine.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return FileNameCase::Fold(a) < FileNameCase::Fold(b);
    });
    std::string wanted = FileNameCase::Fold(extension);
    std::vector<std::string> names;
    // The limit counts names that passed the extension test and applies in folded order, before
    // the sort by character code; sorting that way first would change which files are kept.
    // Without extensions, "a.gif" and "a.png" both give "a", and both stay.
    for (const auto& file : files) {
        if (!wanted.empty() && FileNameCase::Fold(Extension(file)) != wanted)
            continue;
        names.push_back(withExtension ? file : GetBaseName(file));
        if (names.size() == MaxListedFiles)
            break;
    }
    std::sort(names.begin(), names.end()); // by character code: capitals first
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            joined += separator;
        joined += names[i];
    }
    return joined;
}

std::string ReadTextFileBom(std::string_view path, int32_t format) {
    const std::optional<std::string> read = WholeFile::Read(std::string(path));
    if (!read)
        return {};
    const std::string& bytes = *read;
    if (TextDecoder::HasUtf8Mark(bytes) || TextDecoder::HasUtf16Mark(bytes))
        return TextDecoder::Decode(bytes);
    // Without a mark, SystemDefault is read like Ansi, as is any value but Unicode.
    if (format == TextFormat::Unicode)
        return TextDecoder::FromUtf16(bytes, false);
    return Windows1252::ToUtf8(bytes);
}

std::string ReadTextFileUtf8OrAnsi(std::string_view path, bool* readAsUtf8) {
    const std::optional<std::string> read = WholeFile::Read(std::string(path));
    // A UTF-8 mark sets the flag even when the rest is ASCII; ASCII without a mark, or a failed
    // read, clears it. These tests have to stay in step with how TextDecoder::Decode chooses,
    // since the text itself comes from there.
    if (readAsUtf8)
        *readAsUtf8 =
            read && !TextDecoder::HasUtf16Mark(*read) &&
            (TextDecoder::HasUtf8Mark(*read) || (!Utf8::IsAscii(*read) && Utf8::IsValid(*read)));
    return read ? TextDecoder::Decode(*read) : std::string();
}

std::string PadLeft(std::string_view text, int width) {
    // Counts characters, not bytes: "é" takes two bytes but counts as one, so a width of 3 adds
    // two blanks. Longer text is returned uncut, and a negative width never reaches the cast
    // below.
    auto length = static_cast<int>(Utf8::Length(text));
    if (length >= width)
        return std::string(text);
    return std::string(static_cast<std::size_t>(width - length), ' ') + std::string(text);
}

} // namespace FileFunctions
