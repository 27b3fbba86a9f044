#pragma once

#include <string>

class FindAndReplace;

// What the Find dialog collects: the search text and how to match it. Find needs a text, and
// the whole-word option means nothing to a pattern, so it is offered only for plain text.
struct FindOptions {
    std::string Text;
    bool WholeWord = false;
    bool MatchCase = false;
    bool UsePattern = false;

    bool FindEnabled() const { return !Text.empty(); }
    bool WholeWordEnabled() const { return !UsePattern; }
    // Gives the finder the text and the options.
    void ApplyTo(FindAndReplace& finder) const;
};
