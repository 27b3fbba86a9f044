#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The code page of a table's text, from the language-driver byte of its header. Windows-1252
// (also when the byte says nothing) is converted directly; other code pages through iconv.
class CodePage {
public:
    // Windows-1252.
    CodePage();
    static CodePage FromLanguageDriver(uint8_t driverId);

    // The iconv name, e.g. "CP1252".
    const std::string& Name() const { return m_name; }
    bool IsWindows1252() const { return m_name == "CP1252"; }

    // Table bytes to UTF-8; bytes that do not convert become U+FFFD.
    std::string ToUtf8(std::string_view bytes) const;
    // UTF-8 to table bytes; characters the code page lacks become "?".
    std::string FromUtf8(std::string_view utf8) const;
    // Upper-cases one table byte as the code page's letters go (ASCII letters always).
    unsigned char UpperByte(unsigned char byte) const;

private:
    explicit CodePage(std::string name);

    struct Converters;
    std::string m_name;
    std::shared_ptr<Converters> m_converters; // null for Windows-1252
};
