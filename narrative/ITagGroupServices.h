#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <functional>
#include <string>

class CTMGPersonLoader;
class CTMGTag;

// The person-flag test of a tag group (the flag-label, flag-include and flag-values settings
// of its item), as the people filter's flag test provides it.
class ITagGroupFlagFilter {
public:
    virtual ~ITagGroupFlagFilter() = default;
    // Reads the item's flag test; false when the item asks for none. A label that names no
    // flag raises an error.
    virtual bool GetFlagFilter(XmlNode item, CTMGPersonLoader& persons) = 0;
    // Whether the person loader's current person passes the test.
    virtual bool TestCurrentPerson() = 0;
};

// The build's sentence formatting of one tag, for the block panels' headings and cells:
// the tag's Sentence template expanded into finished HTML (addCitations 1 adds the citation
// marks, addExhibits not 0 appends the event's exhibits).
class ITagSentenceFormatter {
public:
    virtual ~ITagSentenceFormatter() = default;
    virtual std::string FormatSentence(CTMGTag& tag, bool continued, bool isNarrative,
                                       bool isFirstTag, int32_t addCitations,
                                       int32_t addExhibits) = 0;
};

// Where a tag group reports settings it cannot use: level 1 a warning, 2 an error (the
// build routes these to its log).
using TagGroupReport = std::function<void(int32_t level, const std::string& text)>;
