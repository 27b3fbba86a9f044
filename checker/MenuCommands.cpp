/*
 * Turns a finished CommandRunner into the sentence for a command's failed line. FailureReason
 * starts from the runner's own end text and, for a network command that ran and exited, prefers
 * the first line with text on standard error, which OwnMessage strips of its leading names. The
 * helpers work on views into the caller's text, and a string is built only for the final message.
 */
#include "checker/MenuCommands.h"

#include "checker/CommandRunner.h"

#include <string_view>

namespace MenuCommands {

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Drops one leading "<word>: " when the line starts with it.
std::string_view WithoutPrefix(std::string_view line, std::string_view word) {
    // The size test makes sure that both characters of ": " can be there, so a bare "ping:" stays
    // as it is.
    if (!word.empty() && line.size() > word.size() + 1 && line.substr(0, word.size()) == word &&
        line.substr(word.size(), 2) == ": ")
        return Trimmed(line.substr(word.size() + 2));
    return line;
}

// The program's first words on standard error, without the program's and the host's names
// that such messages start with ("ping: example.org: Name or service not known").
std::string OwnMessage(const std::string& errors, const std::string& program,
                       const std::string& host) {
    std::string_view rest(errors);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = Trimmed(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty())
            continue;
        const std::size_t slash = program.rfind('/');
        // The program's name goes first and the host second, as they stand in the message;
        // "/usr/bin/ping" is matched as "ping". The temporary name may go after the call, because
        // the result is a view of the line.
        line =
            WithoutPrefix(line, slash == std::string::npos ? program : program.substr(slash + 1));
        line = WithoutPrefix(line, host);
        std::string message(line);
        if (!message.empty() && message.back() != '.')
            message += '.';
        return message;
    }
    return {};
}

} // namespace

std::string FailureReason(const Command& command, const CommandRunner& runner) {
    std::string reason = runner.EndText();
    if (runner.ProgramMissing())
        return command.Package.empty() ? reason
                                       : reason + " Install the package " + command.Package + ".";
    // After a time limit or a cancel the end text stands alone, since such a run does not show
    // that the host is out of reach.
    if (command.Host.empty() || runner.CurrentState() != CommandRunner::State::Exited)
        return reason;
    const std::string program = command.Arguments.empty() ? "" : command.Arguments.front();
    const std::string message = OwnMessage(runner.Errors(), program, command.Host);
    // With nothing on standard error the end text is used: "Could not reach example.org: the
    // command ended with exit code 1."
    if (!message.empty())
        reason = message;
    else if (!reason.empty() && reason.front() >= 'A' && reason.front() <= 'Z')
        reason.front() = static_cast<char>(reason.front() - 'A' + 'a'); // it follows a colon
    return "Could not reach " + command.Host + ": " + reason;
}

} // namespace MenuCommands
