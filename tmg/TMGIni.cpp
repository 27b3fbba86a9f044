#include "tmg/TMGIni.h"

#include "platform/base/Utf8.h"
#include "platform/base/Windows1252.h"

#include <cctype>
#include <fstream>

namespace TMGIni {

namespace {

std::string Trim(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::string ReadString(const std::string& path, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return defaultValue;
    const std::string wantedSection = Windows1252::FromUtf8Lossy(section);
    const std::string wantedKey = Windows1252::FromUtf8Lossy(key);
    bool inSection = false;
    std::string line;
    while (std::getline(file, line)) {
        std::string text = Trim(line);
        if (text.empty() || text[0] == ';')
            continue;
        if (text[0] == '[') {
            size_t end = text.find(']');
            inSection = end != std::string::npos &&
                        SameNoCase(Trim(text.substr(1, end - 1)), wantedSection);
            continue;
        }
        size_t equals = text.find('=');
        if (!inSection || equals == std::string::npos ||
            !SameNoCase(Trim(text.substr(0, equals)), wantedKey))
            continue;
        std::string value = Trim(text.substr(equals + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (value.size() > 254)
            value.resize(254);
        return Windows1252::ToUtf8(value);
    }
    return defaultValue;
}

} // namespace TMGIni
