/*
 * Builds the message for a failed file command: a sentence chosen by the action, then the error's
 * own description.
 */
#include "ui/model/FileErrorText.h"

#include "platform/base/QVError.h"
#include "ui/model/ShownPath.h"

namespace FileErrorText {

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
    // A failed close is reported as a failed save, with the news that the file is still open.
    case Action::Close:
        what = "Quorvel could not save " + file + ", so it stays open.";
        break;
    case Action::None:
        what = "Quorvel could not finish the command.";
        break;
    }
    const std::string reason = error.Description();
    // Without a description the blank line is dropped too.
    return reason.empty() ? what : what + "\r\n\r\n" + reason;
}

} // namespace FileErrorText
