#pragma once

#include "foundation/CStrings.h"
#include "sitedef/CQVDFile.h"

#include <string>

// The opening of an indented chart's entry for a person who is not known (a partner or parent
// the data does not name): the site's text for a missing person, in a box of its own so that a
// screen reader and the entry's fold button read it; "?" when the site has no such text.
inline std::string UnknownPersonEntry(const CQVDFile& site) {
    std::string text = CStrings().HTMLText(site.Item("People Strings.Missing Person String"));
    if (text.empty())
        text = "?";
    return "<li><span class=\"icbase icnoperson\">" + text + "</span>";
}
