#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

// The relationship sentences of one language: sentence templates keyed by the generations
// from each of two people up to their common ancestor and the sex of the second. A key is the
// two counts with at least two digits each joined by "-" and followed by a sex letter, or "X"
// for any sex, e.g. "00-01M" (the first person is the second's father or mother, the second a
// son). Keys are compared exactly, case included.
class CRelationshipSentence {
public:
    // Reads the lines "key = template" of a sentences file (UTF-8, or Windows-1252 without a
    // byte-order mark) into a new table: the key is the text before the first "=", the template
    // the text up to a second "=", both trimmed; a line without "=" is a key with an empty
    // template; lines with a blank key are left out, and the first line of a key wins. A file
    // that cannot be read raises an error naming it.
    void Load(const std::string& path);

    void SetDefaultSentence(std::string sentence) { m_default = std::move(sentence); }

    // The template for the key of the two counts and the sex letter, else the key with "X",
    // else the default sentence.
    std::string GetSentence(int32_t targetGenerations, int32_t subjectGenerations,
                            const std::string& sex) const;

private:
    std::unordered_map<std::string, std::string> m_sentences;
    std::string m_default;
};
