#pragma once

#include <filesystem>

// Whether path is folder or lies inside it, compared name by name, so "/a/bc" is not inside
// "/a/b". Both are taken as given: make them absolute and normal first. A trailing separator
// of folder counts for nothing; an empty folder holds nothing.
bool FolderContains(const std::filesystem::path& folder, const std::filesystem::path& path);
