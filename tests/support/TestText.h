#pragma once

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// UTF-8 literals (u8"...") as std::string, so test tables can show the characters.
inline std::string U(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

// A file's bytes as they are: goldens and site files keep their CR LF line ends.
inline std::string ReadText(const std::filesystem::path& path) {
    return ScratchFolder::Read(path);
}

// The text with the first find replaced by with. A find that is missing fails the test: an
// edit that no longer applies would otherwise leave the test checking the unedited text.
inline std::string ReplaceOnce(std::string text, const std::string& find, const std::string& with) {
    const size_t at = text.find(find);
    EXPECT_NE(at, std::string::npos) << find;
    if (at != std::string::npos)
        text.replace(at, find.size(), with);
    return text;
}

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// How often part occurs in text, overlapping occurrences included.
inline int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
