// The scanning, number and path members of CStrings.
#include "foundation/CStrings.h"

#include "platform/base/Utf8.h"

#include <limits>

namespace {

// Character class of a byte: every byte of a non-ASCII character is class 0, like every
// character above code 127, so runs of class 0 never end inside a character.
int ClassOf(char c) {
    if (c == ' ')
        return CStrings::ClassBlank;
    if (c >= '0' && c <= '9')
        return CStrings::ClassDigit;
    if (c >= 'A' && c <= 'Z')
        return CStrings::ClassUpper;
    if (c >= 'a' && c <= 'z')
        return CStrings::ClassLower;
    return CStrings::ClassOther;
}

bool IsLetter(char c) {
    int cls = ClassOf(c);
    return cls == CStrings::ClassUpper || cls == CStrings::ClassLower;
}

// Byte offset of the 1-based character position start, or npos when it lies outside text.
std::size_t OffsetOf(std::string_view text, int start) {
    if (start < 1)
        return std::string_view::npos;
    std::size_t offset = Utf8::ByteOffset(text, static_cast<std::size_t>(start - 1));
    return offset < text.size() ? offset : std::string_view::npos;
}

int PositionOf(std::string_view text, std::size_t offset) {
    return static_cast<int>(Utf8::Length(text.substr(0, offset))) + 1;
}

template <typename Pred>
std::string RunAt(std::string_view text, int start, Pred inRun) {
    std::size_t from = OffsetOf(text, start);
    if (from == std::string_view::npos || !inRun(text[from]))
        return {};
    std::size_t to = from;
    while (to < text.size() && inRun(text[to]))
        ++to;
    return std::string(text.substr(from, to - from));
}

// Digit runs beyond the 32-bit range stop growing at its largest value.
void AddDigit(int64_t& value, char digit) {
    value = value * 10 + (digit - '0');
    if (value > std::numeric_limits<int32_t>::max())
        value = std::numeric_limits<int32_t>::max();
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/' || c == ':';
}

} // namespace

int32_t CStrings::LeadingInteger(std::string_view text) const {
    int64_t value = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            AddDigit(value, c);
        else if (c != ',')
            break;
    }
    return static_cast<int32_t>(value);
}

int32_t CStrings::LastInteger(std::string_view text) const {
    int64_t value = 0;
    bool runEnded = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (runEnded)
                value = 0;
            AddDigit(value, c);
            runEnded = false;
        } else if (c != ',') {
            runEnded = true;
        }
    }
    return static_cast<int32_t>(value);
}

int32_t CStrings::ModularChecksum(std::string_view text, int32_t modulus) const {
    // Summed over UTF-16 code units taken as signed 16-bit numbers, so the result (part of
    // thumbnail file names) is the same for a path however it is stored.
    int64_t sum = 0;
    auto add = [&](char32_t unit) {
        sum += static_cast<int16_t>(static_cast<uint16_t>(unit));
        if (sum > modulus)
            sum -= modulus;
    };
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = Utf8::Decode(text, pos);
        if (cp < 0x10000) {
            add(cp);
        } else {
            add(0xD800 + ((cp - 0x10000) >> 10));
            add(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return static_cast<int32_t>(sum);
}

std::string CStrings::LettersAt(std::string_view text, int start) const {
    return RunAt(text, start, IsLetter);
}

std::string CStrings::TokenAt(std::string_view text, int start) const {
    std::size_t from = OffsetOf(text, start);
    if (from != std::string_view::npos && ClassOf(text[from]) == ClassDigit)
        return RunAt(text, start, [](char c) { return ClassOf(c) == ClassDigit; });
    return LettersAt(text, start);
}

std::string CStrings::CharClassRunAt(std::string_view text, int start) const {
    std::size_t from = OffsetOf(text, start);
    if (from == std::string_view::npos)
        return {};
    int cls = ClassOf(text[from]);
    return RunAt(text, start, [cls](char c) { return ClassOf(c) == cls; });
}

int CStrings::FindNonBlank(std::string_view text, int start) const {
    std::size_t from = OffsetOf(text, start < 1 ? 1 : start);
    if (from == std::string_view::npos)
        return 0;
    std::size_t found = text.find_first_not_of(' ', from);
    return found == std::string_view::npos ? 0 : PositionOf(text, found);
}

// The path members scan back from the end to the second character only: a separator or dot
// in the first position does not count. All of them are ASCII, so the scan runs over bytes.

std::string CStrings::FileExtension(std::string_view path) const {
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return std::string(path.substr(dot + 1));
}

std::string CStrings::FileName(std::string_view path) const {
    for (std::size_t i = path.size(); i-- > 1;)
        if (IsSeparator(path[i]))
            return std::string(path.substr(i + 1));
    return std::string(path);
}

std::string CStrings::FileBaseName(std::string_view path) const {
    std::string name = FileName(path);
    std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0)
        return name;
    name.resize(dot);
    return name;
}

std::string CStrings::FolderPath(std::string_view path) const {
    for (std::size_t i = path.size(); i-- > 1;) {
        if (path[i] == '\\' || path[i] == '/')
            return std::string(path.substr(0, i));
        if (path[i] == ':')
            return std::string(path.substr(0, i + 1));
    }
    return {};
}
