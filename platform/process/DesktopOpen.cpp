#include "platform/process/DesktopOpen.h"

#include "platform/process/ChildProcess.h"

namespace DesktopOpen {

bool Open(const std::string& target, const std::string& workingFolder) {
    // xdg-open would read a name that starts with "-" as an option.
    const std::string argument = target.starts_with('-') ? "./" + target : target;
    // xdg-open may stay until the application it started ends; it is not waited for.
    return ChildProcess::Start({"xdg-open", argument}, workingFolder).has_value();
}

} // namespace DesktopOpen
