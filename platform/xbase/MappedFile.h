#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// A whole file mapped read-only into memory for as long as the object lives. Tables are read
// from their mapping, so opening a large table costs no copy.
class MappedFile {
public:
    // Throws an XBaseError (Open) naming the path when the file cannot be opened or mapped.
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const uint8_t> Bytes() const { return {m_data, m_size}; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    const uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    void* m_map = nullptr;
};
