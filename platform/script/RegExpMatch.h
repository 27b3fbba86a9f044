#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One match found by RegExp::Execute. Positions and lengths count characters (code points).
class RegExpMatch {
public:
    RegExpMatch(std::string value, std::size_t firstIndex, std::size_t length,
                std::vector<std::optional<std::string>> subMatches);

    const std::string& Value() const { return m_value; }
    // 0-based character position of the match in the searched text.
    std::size_t FirstIndex() const { return m_firstIndex; }
    std::size_t Length() const { return m_length; }
    // One entry per capture group, in pattern order. A group that took no part in the match
    // is std::nullopt (Empty to scripts), which differs from a group that matched "".
    const std::vector<std::optional<std::string>>& SubMatches() const { return m_subMatches; }

private:
    std::string m_value;
    std::size_t m_firstIndex;
    std::size_t m_length;
    std::vector<std::optional<std::string>> m_subMatches;
};
