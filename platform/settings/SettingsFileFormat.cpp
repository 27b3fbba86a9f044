/*
 * Turns a tree of settings keys into text and back. Write walks the tree depth first, printing a
 * bracketed path line for a key and then its values; Read goes line by line, remembers the key
 * opened last and adds each value line to it. Escape and Unescape form a pair, as do Hex and
 * Unhex, and TypeName and ParseValue, so a change to one side needs a matching change to the
 * other. The line number, counted from 1, is handed down to the parsing helpers so that their
 * ParseError can name the place.
 */
#include "platform/settings/SettingsFileFormat.h"

#include "platform/base/Ascii.h"

#include "platform/base/Utf8.h"

#include <charconv>
#include <string_view>

namespace {

constexpr std::string_view HexDigits = "0123456789abcdef";
// Left raw in a name, '=' would end it early, a leading '[' or '#' would turn the line into a key
// line or a comment, and '%' would start an escape.
constexpr std::string_view NameSpecials = "%=[]#";
constexpr std::string_view TextSpecials = "%";

std::string Escape(std::string_view text, std::string_view specials) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative, pass the < 0x20 test
        // and give a negative index. As unsigned, bytes from 0x80 up are copied as they are, while
        // '=' (0x3D) in a name becomes %3D.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || specials.find(c) != std::string_view::npos) {
            out += '%';
            out += HexDigits[byte >> 4];
            out += HexDigits[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view text, std::size_t line) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: in "a%4" the '%' is at 1, and 1 + 2 is not below
        // 3, so the escape is rejected.
        int high = i + 2 < text.size() ? Ascii::HexDigitValue(text[i + 1]) : -1;
        int low = i + 2 < text.size() ? Ascii::HexDigitValue(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            throw SettingsFileFormat::ParseError(line, "bad escape sequence");
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // Sanitized only after decoding, since %XX can spell bytes that are not valid UTF-8.
    return Utf8::Sanitize(out);
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        out += HexDigits[byte >> 4];
        out += HexDigits[byte & 0xF];
    }
    return out;
}

std::vector<uint8_t> Unhex(std::string_view text, std::size_t line) {
    // Checked first so that text[i + 1] below stays in range.
    if (text.size() % 2 != 0)
        throw SettingsFileFormat::ParseError(line, "odd number of hex digits");
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int high = Ascii::HexDigitValue(text[i]);
        int low = Ascii::HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            throw SettingsFileFormat::ParseError(line, "bad hex digit");
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return bytes;
}

std::string TypeName(uint32_t type) {
    switch (type) {
    case SettingsType::None:
        return "none";
    case SettingsType::Text:
        return "sz";
    case SettingsType::ExpandText:
        return "expand_sz";
    case SettingsType::Binary:
        return "binary";
    case SettingsType::Number:
        return "dword";
    default:
        // The number itself is kept, so type 7 is written as type7 and ParseValue gets 7 back.
        return "type" + std::to_string(type);
    }
}

std::string ValueData(const SettingsValue& value) {
    switch (value.type) {
    case SettingsType::None:
        return {};
    case SettingsType::Text:
    case SettingsType::ExpandText:
        return Escape(value.text, TextSpecials);
    case SettingsType::Number:
        return std::to_string(value.number);
    default:
        return Hex(value.bytes);
    }
}

void WriteKey(const SettingsKey& key, const std::string& path, std::string& out) {
    // Returning here leaves out the whole branch, including keys below that are not volatile
    // themselves.
    if (key.isVolatile)
        return;
    // A key with subkeys but no values gets no line of its own: if A holds just a stored key B,
    // [A\B] is enough, since CreatePath makes A on the way.
    if (!path.empty() && (!key.values.empty() || key.subkeys.empty())) {
        out += '[' + Escape(path, NameSpecials) + "]\n";
        for (const auto& [folded, named] : key.values)
            out += Escape(named.name, NameSpecials) + '=' + TypeName(named.value.type) + ':' +
                   ValueData(named.value) + '\n';
    }
    for (const auto& [folded, subkey] : key.subkeys)
        WriteKey(subkey, path.empty() ? subkey.name : path + '\\' + subkey.name, out);
}

// Adds the keys missing along the path and returns the last one. An existing key is reused
// whatever its ASCII case, so a path that occurs twice in the file continues the same key.
SettingsKey& CreatePath(SettingsKey& root, std::string_view path) {
    SettingsKey* key = &root;
    for (std::string_view part : SplitKeyPath(path)) {
        auto [it, added] = key->subkeys.try_emplace(std::string(part));
        if (added)
            it->second.name = std::string(part);
        key = &it->second;
    }
    return *key;
}

SettingsValue ParseValue(std::string_view typeName, std::string_view data, std::size_t line) {
    SettingsValue value;
    if (typeName == "none") {
        value.type = SettingsType::None;
    } else if (typeName == "sz" || typeName == "expand_sz") {
        value.type = typeName == "sz" ? SettingsType::Text : SettingsType::ExpandText;
        value.text = Unescape(data, line);
    } else if (typeName == "dword") {
        value.type = SettingsType::Number;
        // from_chars stops at the first character it cannot use, so end must reach the end of the
        // data: "12x" is rejected, and so are an empty text and 4294967295, which does not fit
        // int32_t.
        auto [end, error] = std::from_chars(data.data(), data.data() + data.size(), value.number);
        if (error != std::errc() || end != data.data() + data.size())
            throw SettingsFileFormat::ParseError(line, "bad number");
    } else if (typeName == "binary") {
        value.type = SettingsType::Binary;
        value.bytes = Unhex(data, line);
    } else if (typeName.starts_with("type")) {
        std::string_view digits = typeName.substr(4);
        // The number goes straight into the unsigned 32-bit type field, so a minus sign or a
        // larger number is rejected.
        auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value.type);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
            throw SettingsFileFormat::ParseError(line, "unknown value type");
        value.bytes = Unhex(data, line);
    } else {
        throw SettingsFileFormat::ParseError(line, "unknown value type");
    }
    return value;
}

} // namespace

SettingsFileFormat::ParseError::ParseError(std::size_t lineNumber, const std::string& reason)
    : std::runtime_error(reason), line(lineNumber) {}

std::string SettingsFileFormat::Write(const SettingsKey& root) {
    std::string out = "# Quorvel settings. Written by the program; edit only while it is not "
                      "running.\n";
    WriteKey(root, {}, out);
    return out;
}

SettingsKey SettingsFileFormat::Read(std::string_view text) {
    SettingsKey root;
    // Points into root's maps. std::map does not move its elements when others are added, so the
    // pointer stays good while the tree grows.
    SettingsKey* current = nullptr;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Accepts CRLF line ends. A carriage return inside a written value is not at risk, as
        // Escape made it %0D.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            if (line.size() < 3 || line.back() != ']')
                throw ParseError(lineNumber, "bad key line");
            // Unescaped before it is split, so %5C separates keys just as a plain backslash does.
            std::string path = Unescape(line.substr(1, line.size() - 2), lineNumber);
            // A path of backslashes alone, as in [\], has no parts and would make the root the
            // current key.
            if (SplitKeyPath(path).empty())
                throw ParseError(lineNumber, "empty key path");
            current = &CreatePath(root, path);
            continue;
        }
        std::size_t equals = line.find('=');
        // The search starts at the '=' because a name may hold a raw ':', and the data may hold
        // both signs: a:b=sz:c=d:e gives name a:b, type sz and data c=d:e.
        std::size_t colon = equals == std::string_view::npos ? equals : line.find(':', equals);
        if (colon == std::string_view::npos)
            throw ParseError(lineNumber, "bad value line");
        if (current == nullptr)
            throw ParseError(lineNumber, "value outside a key");
        std::string name = Unescape(line.substr(0, equals), lineNumber);
        SettingsValue value = ParseValue(line.substr(equals + 1, colon - equals - 1),
                                         line.substr(colon + 1), lineNumber);
        // The map ignores ASCII case, so Font and FONT under one key count as the same value given
        // twice.
        auto [it, added] = current->values.try_emplace(name, SettingsKey::NamedValue{name, {}});
        if (!added)
            throw ParseError(lineNumber, "value \"" + name + "\" given twice");
        it->second.value = std::move(value);
    }
    return root;
}
