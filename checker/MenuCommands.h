#pragma once

#include <chrono>
#include <string>
#include <vector>

// The commands of the checker's File menu that run a system program: their argument vectors
// and how long each may run before it is stopped.
namespace MenuCommands {

// The host of the hosting service that the network commands are sent to.
inline constexpr const char* HostingServiceHost = "pmw.harvelin.example";

inline constexpr std::chrono::seconds PingLimit{30};
inline constexpr std::chrono::seconds TraceRouteLimit{120};

inline std::vector<std::string> PingArguments(const std::string& host) {
    return {"ping", "-c", "4", host};
}

inline std::vector<std::string> TraceRouteArguments(const std::string& host) {
    return {"traceroute", host};
}

} // namespace MenuCommands
