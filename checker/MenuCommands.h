#pragma once

#include "foundation/ProgramInfo.h"

#include <chrono>
#include <string>
#include <vector>

class CommandRunner;

// The commands of the checker's File menu that run a system program: their captions, argument
// vectors, how long each may run before it is stopped, and the package that installs the
// program when it is missing.
namespace MenuCommands {

// The host of the hosting service that the network commands are sent to.
inline constexpr const char* HostingServiceHost = ProgramInfo::HostingServiceDomain;

struct Command {
    std::string Caption; // the menu entry, also the label of its line when it fails
    std::vector<std::string> Arguments;
    std::chrono::milliseconds Limit{0};
    std::string Package; // "" when none is known
    std::string Host{};  // the host a network command tries to reach; "" for other commands
};

inline Command Ping(const std::string& host) {
    return {"PMW Ping", {"ping", "-c", "4", host}, std::chrono::seconds(30), "iputils-ping", host};
}

inline Command TraceRoute(const std::string& host) {
    return {"PMW Trace Route", {"traceroute", host}, std::chrono::seconds(120), "traceroute", host};
}

// Why a run of command did not succeed, for its line in the report. A network command that
// ran and failed says which host it could not reach and why in the program's own words
// ("Could not reach example.org: Name or service not known"), taken from what it wrote to
// standard error, or its exit code when it wrote nothing there.
std::string FailureReason(const Command& command, const CommandRunner& runner);

} // namespace MenuCommands
