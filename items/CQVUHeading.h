#pragma once

#include "items/CQVUItemBase.h"

// The "Heading" user item: a heading element on a custom page, with the author's own HTML
// after it. Title and text are the author's markup and go into the page as they stand.
class CQVUHeading : public CQVUItemBase {
public:
    int32_t ContentType(XmlNode) override { return FreeHtml; }
    // The heading element ("level", h2 by default) with the item's id and clear style, CR LF,
    // then "text" with CR LF line ends.
    std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                  const std::string& enclosureTag) override;
};
