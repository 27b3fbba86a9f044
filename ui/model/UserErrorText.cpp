/*
 * Words failures for the user from two sources: an error object together with the command that
 * failed, or a finished report text that is taken apart again. Both give one sentence, then a
 * blank line and the description; without a description the sentence stands alone.
 */
#include "ui/model/UserErrorText.h"

#include "foundation/ProgramInfo.h"
#include "platform/base/QVError.h"
#include "ui/model/ShownPath.h"

namespace UserErrorText {

namespace {

constexpr const char* NotFinished = "Quorvel could not finish the command.";

} // namespace

std::string Text(Action action, const std::string& path, const QVError& error) {
    const std::string file = "the site file \"" + ShownPath(path) + "\"";
    std::string what;
    switch (action) {
    case Action::Open:
        what = "Quorvel could not open " + file + ".";
        break;
    case Action::New:
        what = "Quorvel could not make the new site file \"" + ShownPath(path) + "\".";
        break;
    case Action::Save:
        what = "Quorvel could not save " + file + ".";
        break;
    case Action::Close:
        what = "Quorvel could not save " + file + ", so it stays open.";
        break;
    case Action::None:
        what = NotFinished;
        break;
    }
    const std::string reason = error.Description();
    return reason.empty() ? what : what + "\r\n\r\n" + reason;
}

std::optional<std::string> FromReport(const std::string& report) {
    const std::string header = ProgramInfo::VersionHeader() + "\r\n\r\nError ";
    // A report shorter than the header also compares unequal, so no separate length test is
    // needed.
    if (report.compare(0, header.size(), header) != 0)
        return std::nullopt;
    // The search starts behind the header, so it finds the end of the error line itself. What
    // stands before it, the number and routines, is dropped.
    const std::size_t lineEnd = report.find("\r\n", header.size());
    const std::string description =
        lineEnd == std::string::npos ? std::string() : report.substr(lineEnd + 2);
    return description.empty() ? std::string(NotFinished)
                               : std::string(NotFinished) + "\r\n\r\n" + description;
}

} // namespace UserErrorText
