/*
 * Splits a command line in one pass from left to right. ProgramName reads the first token by
 * simpler rules and leaves the shared position on the separator after it or at the end; the loop
 * in Split goes on from there, building one argument at a time.
 */
#include "platform/process/CommandLine.h"

namespace {

bool IsSeparator(char c) {
    return c == ' ' || c == '\t';
}

// The program name: quotes group and are dropped, backslashes are always literal (a Windows
// path such as "C:\Tools\" must keep its last backslash).
std::string ProgramName(std::string_view line, std::size_t& pos) {
    std::string name;
    bool quoted = false;
    // An unclosed quote takes the rest of the line into the name, blanks included.
    for (; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && IsSeparator(c))
            break;
        else
            name += c;
    }
    return name;
}

} // namespace

namespace CommandLine {

std::vector<std::string> Split(std::string_view line) {
    std::vector<std::string> arguments;
    std::size_t pos = 0;
    while (pos < line.size() && IsSeparator(line[pos]))
        ++pos;
    if (pos == line.size())
        return arguments;
    arguments.push_back(ProgramName(line, pos));

    std::string current;
    // Tells an empty argument from none: a "" b gives three entries, though nothing is ever added
    // to current for the middle one.
    bool inToken = false;
    bool quoted = false;
    while (pos < line.size()) {
        const char c = line[pos];
        if (IsSeparator(c) && !quoted) {
            if (inToken)
                arguments.push_back(std::move(current));
            current.clear();
            inToken = false;
            ++pos;
        } else if (c == '\\') {
            std::size_t count = 0;
            while (pos < line.size() && line[pos] == '\\') {
                ++count;
                ++pos;
            }
            // Three backslashes and a quote give one backslash and a literal quote. After two, the
            // quote is left for the next round, where it opens or closes a run.
            const bool beforeQuote = pos < line.size() && line[pos] == '"';
            current.append(beforeQuote ? count / 2 : count, '\\');
            if (beforeQuote && count % 2 == 1) {
                current += '"';
                ++pos;
            }
            inToken = true;
        } else if (c == '"') {
            // Inside quotes only: "a""b" gives a"b, while a pair outside opens and closes an empty
            // run.
            if (quoted && pos + 1 < line.size() && line[pos + 1] == '"') {
                current += '"';
                pos += 2;
            } else {
                quoted = !quoted;
                ++pos;
            }
            inToken = true;
        } else {
            current += c;
            inToken = true;
            ++pos;
        }
    }
    // The last argument has no separator after it to store it, and an unclosed quote also ends
    // here.
    if (inToken)
        arguments.push_back(std::move(current));
    return arguments;
}

} // namespace CommandLine
