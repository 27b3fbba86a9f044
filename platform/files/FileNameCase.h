#pragma once

#include <string>
#include <string_view>

// File names compared the way Windows compares them: without regard to case. Projects and
// settings written on Windows name files in any case ("Photos\IMG_01.JPG" for img_01.jpg).
namespace FileNameCase {

// The lower-case form used for comparison: ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic capitals are folded; everything else is kept. Invalid UTF-8 is kept byte for byte.
std::string Fold(std::string_view name);
bool Equal(std::string_view a, std::string_view b);

} // namespace FileNameCase
