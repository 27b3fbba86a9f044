/*
 * Holds the matches of one search; Item checks its index before access, so an empty list rejects
 * every index.
 */
#include "platform/script/RegExpMatches.h"

#include "platform/base/QVError.h"

#include <utility>

RegExpMatches::RegExpMatches(std::vector<RegExpMatch> matches) : m_matches(std::move(matches)) {}

const RegExpMatch& RegExpMatches::Item(std::size_t index) const {
    if (index >= m_matches.size())
        throw QVError(5, "Invalid procedure call or argument", "RegExp");
    return m_matches[index];
}
