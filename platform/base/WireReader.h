#pragma once

#include "platform/base/QVError.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Reads what a WireWriter wrote, value by value in the same order. Reading past the end, or a
// length that does not fit, raises error -1: the message was cut short.
class WireReader {
public:
    explicit WireReader(std::string_view bytes) : m_bytes(bytes) {}

    int64_t Int() {
        int64_t value = 0;
        Need(sizeof value);
        std::memcpy(&value, m_bytes.data() + m_at, sizeof value);
        m_at += sizeof value;
        return value;
    }
    int32_t Int32() { return static_cast<int32_t>(Int()); }
    std::string_view Text() {
        const int64_t size = Int();
        if (size < 0)
            Fail();
        Need(static_cast<std::size_t>(size));
        const std::string_view text = m_bytes.substr(m_at, static_cast<std::size_t>(size));
        m_at += static_cast<std::size_t>(size);
        return text;
    }
    char Byte() {
        Need(1);
        return m_bytes[m_at++];
    }
    bool AtEnd() const { return m_at >= m_bytes.size(); }

private:
    void Need(std::size_t size) const {
        if (size > m_bytes.size() - m_at)
            Fail();
    }
    [[noreturn]] static void Fail() {
        throw QVError(-1, "A message between the build's processes was cut short", "WireReader");
    }

    std::string_view m_bytes;
    std::size_t m_at = 0;
};
