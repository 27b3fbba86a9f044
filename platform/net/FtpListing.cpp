#include "platform/net/FtpListing.h"

#include "platform/base/Ascii.h"

#include <cctype>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view SkipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return text.substr(i);
}

// Splits off the first blank-separated word; text keeps what follows it, blanks skipped.
std::string_view NextWord(std::string_view& text) {
    text = SkipBlanks(text);
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end]))
        ++end;
    std::string_view word = text.substr(0, end);
    text = SkipBlanks(text.substr(end));
    return word;
}

bool IsMonth(std::string_view word) {
    static constexpr std::string_view months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                  "jul", "aug", "sep", "oct", "nov", "dec"};
    for (std::string_view month : months)
        if (Ascii::EqualsNoCase(word, month))
            return true;
    return false;
}

} // namespace

std::vector<std::string_view> FtpListing::Lines(std::string_view reply) {
    std::vector<std::string_view> lines;
    while (!reply.empty()) {
        std::size_t end = reply.find('\n');
        std::string_view line = reply.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        reply.remove_prefix(end + 1);
    }
    return lines;
}

void FtpListing::Keep(std::vector<Entry>& entries, Entry entry) {
    if (entry.Name.empty() || entry.Name == "." || entry.Name == "..")
        return;
    entries.push_back(std::move(entry));
}

// "type=file;size=12;modify=20240101120000; name" - the facts end at the first blank, and the
// name is everything after it (names may hold blanks and semicolons).
std::vector<FtpListing::Entry> FtpListing::ParseMlsd(std::string_view reply) {
    std::vector<Entry> entries;
    for (std::string_view line : Lines(reply)) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos)
            continue;
        std::string_view facts = line.substr(0, blank);
        Entry entry;
        entry.Name = std::string(line.substr(blank + 1));
        bool listed = true;
        while (!facts.empty()) {
            const std::size_t semicolon = facts.find(';');
            std::string_view fact = facts.substr(0, semicolon);
            facts = semicolon == std::string_view::npos ? std::string_view{}
                                                        : facts.substr(semicolon + 1);
            const std::size_t equals = fact.find('=');
            if (equals == std::string_view::npos ||
                !Ascii::EqualsNoCase(fact.substr(0, equals), "type"))
                continue;
            const std::string_view type = fact.substr(equals + 1);
            entry.IsDirectory = Ascii::EqualsNoCase(type, "dir");
            listed = !Ascii::EqualsNoCase(type, "cdir") && !Ascii::EqualsNoCase(type, "pdir");
        }
        if (listed)
            Keep(entries, std::move(entry));
    }
    return entries;
}

std::vector<FtpListing::Entry> FtpListing::ParseList(std::string_view reply) {
    std::vector<Entry> entries;
    for (std::string_view line : Lines(reply)) {
        Entry entry;
        if (ParseUnixLine(line, entry) || ParseDosLine(line, entry))
            Keep(entries, std::move(entry));
    }
    return entries;
}

// "drwxr-xr-x 2 owner group 4096 Jan  1 12:00 name" (the link count, owner or group may be
// missing on some servers): the name follows the time or year that comes after the month and
// day; a link reads "name -> target".
bool FtpListing::ParseUnixLine(std::string_view line, Entry& entry) {
    static constexpr std::string_view kinds = "-dlbcps";
    if (line.size() < 10 || kinds.find(line[0]) == std::string_view::npos)
        return false;
    std::string_view rest = line;
    std::vector<std::string_view> words;
    while (!rest.empty() && words.size() < 9) {
        words.push_back(NextWord(rest));
        // The month is the first word of three letters after the size; the day and the time
        // or year follow it, and the name is all that remains.
        if (words.size() >= 4 && words.size() <= 6 && IsMonth(words.back()) &&
            std::isdigit(static_cast<unsigned char>(words[words.size() - 2].back()))) {
            NextWord(rest); // day
            NextWord(rest); // time or year
            if (rest.empty())
                return false;
            std::string_view name = rest;
            if (line[0] == 'l') {
                const std::size_t arrow = name.find(" -> ");
                if (arrow != std::string_view::npos)
                    name = name.substr(0, arrow);
            }
            entry.Name = std::string(name);
            entry.IsDirectory = line[0] == 'd';
            return true;
        }
    }
    return false;
}

// "01-15-24  09:30PM       <DIR>          name" or "... 1234 name".
bool FtpListing::ParseDosLine(std::string_view line, Entry& entry) {
    std::string_view rest = line;
    const std::string_view date = NextWord(rest);
    const std::string_view time = NextWord(rest);
    const std::string_view sizeOrDir = NextWord(rest);
    if (date.size() < 8 || !std::isdigit(static_cast<unsigned char>(date[0])) ||
        time.find(':') == std::string_view::npos || sizeOrDir.empty() || rest.empty())
        return false;
    entry.IsDirectory = Ascii::EqualsNoCase(sizeOrDir, "<DIR>");
    if (!entry.IsDirectory)
        for (char c : sizeOrDir)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
    entry.Name = std::string(rest);
    return true;
}
