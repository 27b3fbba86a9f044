#pragma once

#include "platform/script/RegExpMatch.h"

#include <cstddef>
#include <vector>

// The matches of one RegExp::Execute, in text order.
class RegExpMatches {
public:
    RegExpMatches() = default;
    explicit RegExpMatches(std::vector<RegExpMatch> matches);

    std::size_t Count() const { return m_matches.size(); }
    // Throws QVError 5 for an index outside 0 .. Count() - 1.
    const RegExpMatch& Item(std::size_t index) const;

    auto begin() const { return m_matches.begin(); }
    auto end() const { return m_matches.end(); }

private:
    std::vector<RegExpMatch> m_matches;
};
