#pragma once

#include "items/CQVUItemBase.h"

// The "Text" user item: a block of the author's own HTML on a custom page, in a division that
// clears floating content when the item asks for it. The title only names the item.
class CQVUText : public CQVUItemBase {
public:
    int32_t ContentType(XmlNode) override { return FreeHtml; }
    // "text" as stored and CR LF; never empty, so the page always places it.
    std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                  const std::string& enclosureTag) override;
};
