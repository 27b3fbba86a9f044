#pragma once

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlTree.h"
#include "platform/xml/XsltExtensions.h"

#include <cstdint>
#include <string>
#include <string_view>

// The shipped "Standard" person-entry format written in C++. It makes the same bytes as the
// format's style sheet (with the shared common.xsl) run by libxslt in HTML output, at a small
// part of the cost: the transform was the largest single cost of the person pages. It is used
// only while both style sheet files are exactly the shipped ones; any edited copy runs as XSLT.
class CQVStandardEntryFormat {
public:
    // Whether the format text and the shared common.xsl text are the shipped Standard files.
    static bool Matches(std::string_view formatText, std::string_view commonText);

    // styleRules is the text of the format's style element (the page of the head styles).
    explicit CQVStandardEntryFormat(std::string styleRules);

    // One page of person-entry XML as HTML; site holds the "urn:site" functions (none when
    // the page is made without a site).
    std::string Transform(const XmlDocument& page, const XsltExtensions* site) const;
    // The same page built as a tree, never printed.
    std::string Transform(const XmlTree& page, const XsltExtensions* site) const;

private:
    std::string m_styleRules;
};
