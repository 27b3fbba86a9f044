/*
 * Builds a match by moving the caller's text and capture groups into the object, without checking
 * them.
 */
#include "platform/script/RegExpMatch.h"

#include <utility>

RegExpMatch::RegExpMatch(std::string value, std::size_t firstIndex, std::size_t length,
                         std::vector<std::optional<std::string>> subMatches)
    : m_value(std::move(value)), m_firstIndex(firstIndex), m_length(length),
      m_subMatches(std::move(subMatches)) {}
