#pragma once

#include <string>

class CQVDFile;

// The two ways the build reads a yes/no property of the site file, fixed per property: its text
// read as a number equals 1, or its text is exactly "1".
namespace SiteSwitches {

// A property text read as a number; text that is not one is a type mismatch of the build
// settings (error 13 naming the property and its text).
double Number(const std::string& text, const std::string& name);
bool NumberIsOne(const CQVDFile& site, const std::string& name);
bool TextIsOne(const CQVDFile& site, const std::string& name);

} // namespace SiteSwitches
