#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A whole file read into memory when the object is made. Tables are read through every
// record anyway (indexes are built in memory), so a copy costs no more than a mapping, and a
// file that another program shortens or rewrites afterwards cannot pull the bytes away from
// under a reader (a mapping would end the program with SIGBUS).
class LoadedFile {
public:
    // Throws an XBaseError naming the path when the file cannot be opened or read, and Access
    // when another program holds a write lock on it.
    explicit LoadedFile(const std::string& path);

    std::span<const uint8_t> Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};
