#pragma once

#include <string>

// The program's name and version, as reports and the build log show them.
namespace ProgramInfo {

// The program's one name, as window titles and message windows show it.
inline constexpr const char* Name = "Quorvel";
// The name with the major version, as reports, logs and GENDEX.txt show it.
inline constexpr const char* Title = "Quorvel 8";
inline constexpr int VersionMajor = 8;
inline constexpr int VersionMinor = 4;
inline constexpr int VersionRevision = 0;

// The hosting service that sites are published to: its archive jobs run on "<server id>." and
// this domain, and the checker's network commands are sent to it.
inline constexpr const char* HostingServiceDomain = "pemmorow.com";

// "Quorvel 8 Version 8.4 Build 00"
std::string VersionHeader();

} // namespace ProgramInfo
