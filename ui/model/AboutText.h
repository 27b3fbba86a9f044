#pragma once

#include <string>

// The texts of the About window.
namespace AboutText {

inline constexpr const char* WindowTitle = "About Quorvel";

// "Quorvel 8.04" for a release without a revision, else "Quorvel 8.04 Build 07".
std::string Title(int major, int minor, int revision);
std::string Description();

} // namespace AboutText
