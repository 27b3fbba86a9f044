#pragma once

#include <filesystem>
#include <string>

// Pictures for test and sample projects: a soft two-colour gradient with a round "face",
// different for every path, saved in the format its extension names (jpg, jpeg, png, gif).
namespace TestPicture {

// Writes the picture, creating missing folders; throws QVError when it cannot be written.
void Write(const std::filesystem::path& path, int width, int height);
// A project-relative path as written in a description ("Pictures\person1.jpg") for this machine.
std::filesystem::path RelativePath(const std::string& path);

} // namespace TestPicture
