#include "sitedef/SdfText.h"

#include <charconv>

namespace SdfText {

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && LowerAscii(a) == LowerAscii(b);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string Trim(std::string_view text) {
    size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return {};
    }
    size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(start, end - start + 1));
}

std::string CrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue; // the LF that follows writes the pair
        }
        if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> SplitList(std::string_view list) {
    std::vector<std::string> items;
    if (list.empty()) {
        return items;
    }
    size_t start = 0;
    while (true) {
        size_t bar = list.find("||", start);
        if (bar == std::string_view::npos) {
            items.emplace_back(list.substr(start));
            break;
        }
        items.emplace_back(list.substr(start, bar - start));
        start = bar + 2;
    }
    return items;
}

int ListIndex(std::string_view list, std::string_view value, int notFound) {
    auto items = SplitList(list);
    for (size_t i = 0; i < items.size(); ++i) {
        if (EqualsNoCase(items[i], value)) {
            return static_cast<int>(i);
        }
    }
    return notFound;
}

bool SplitAtDot(std::string_view text, std::string& left, std::string& right) {
    size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0) {
        return false;
    }
    left = std::string(text.substr(0, dot));
    right = std::string(text.substr(dot + 1));
    return true;
}

bool ParseWhole(std::string_view text, long long& value) {
    std::string t = Trim(text);
    if (t.empty()) {
        return false;
    }
    const char* begin = t.data();
    const char* end = t.data() + t.size();
    if (*begin == '+') {
        ++begin;
    }
    auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end;
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
    if (find.empty()) {
        return std::string(text);
    }
    std::string out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(find, start);
        if (at == std::string_view::npos) {
            out += text.substr(start);
            return out;
        }
        out += text.substr(start, at - start);
        out += replacement;
        start = at + find.size();
    }
}

} // namespace SdfText
