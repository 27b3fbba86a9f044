#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

// Remembers, per source file name compared without regard to case, the name a file was given
// in the site, so that each source file is copied once.
class CSameFile {
public:
    // The text stored for the name, or "".
    std::string Lookup(std::string_view fileName) const;
    // Stores text under the name; a name already stored raises error 457.
    void Add(std::string_view fileName, std::string text);

private:
    std::unordered_map<std::string, std::string> m_names;
};
