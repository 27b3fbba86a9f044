#pragma once

#include <string>

// UTF-8 literals (u8"...") as std::string, so test tables can show the characters.
inline std::string U(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}
