#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>

// One kind of sub item (a column of a list of people, a row of a map or calendar, ...): it
// edits the element it is given, usually in its own dialog.
class ISubItem {
public:
    virtual ~ISubItem() = default;
    // Edits the element (a new one or a copy of the stored one) and answers 1 for OK; any
    // other answer leaves the list as it was.
    virtual int32_t ShowDialog(XmlNode element) = 0;
};
