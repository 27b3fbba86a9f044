#pragma once

#include "items/CQVUItemBase.h"

// The "List Type" user item: writes nothing, but chooses the list element, classes and style
// of the next run of links on its custom page (the custom page reads its values). Its empty part
// still counts, so that it ends an open list or table before it.
class CQVUListType : public CQVUItemBase {
public:
    int32_t ContentType(XmlNode) override { return 8; }
    bool IgnoreEmptyContent() override { return false; }
};
