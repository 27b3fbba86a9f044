#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Values written one after another into bytes, for a message between processes of the same
// program (so in this machine's byte order): whole numbers and texts with their length.
// WireReader reads them back in the same order.
class WireWriter {
public:
    WireWriter& Int(int64_t value) {
        char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        m_bytes.append(bytes, sizeof bytes);
        return *this;
    }
    WireWriter& Text(std::string_view text) {
        Int(static_cast<int64_t>(text.size()));
        m_bytes.append(text);
        return *this;
    }
    WireWriter& Byte(char value) {
        m_bytes += value;
        return *this;
    }
    const std::string& Bytes() const { return m_bytes; }
    std::string Take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};
