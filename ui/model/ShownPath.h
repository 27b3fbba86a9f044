#pragma once

#include <algorithm>
#include <string>

// A path as the window shows it: in this system's form, with "/" between folders, whatever
// form the file that holds it stores ("sample/family.pjc" for "sample\family.pjc").
inline std::string ShownPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
