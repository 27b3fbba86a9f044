#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// Reads a file byte by byte and as zero-terminated or fixed-length ANSI strings, with
// seeking. Positions count bytes from 1. A read past the end yields the byte 0 and sets
// AtEnd, so a zero-terminated string ends at the end of the file as at a byte 0.
class CBinaryFile {
public:
    // Opens path for reading (closing any file open before) and returns a non-zero number.
    int OpenFile(const std::string& path);
    // Closes the file; never fails.
    void CloseFile();

    uint8_t ReadByte();
    // The bytes up to the next 0 (which is read too), as text.
    std::string ReadZString();
    // length bytes as text, every byte 0 among them left out.
    std::string ReadFixedString(int length);

    // The number of the last byte read; 0 before the first read.
    int64_t Position() const { return m_position; }
    // The next read starts at byte number position.
    void SeekTo(int64_t position);
    int64_t Length() const;
    bool AtEnd() const { return m_atEnd; }

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    std::unique_ptr<std::FILE, FileCloser> m_file;
    std::string m_path;
    int64_t m_position = 0;
    bool m_atEnd = false;
};
