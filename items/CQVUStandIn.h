#pragma once

#include "items/CQVUItemBase.h"

// The item of a type whose content the program does not make yet (calendars, maps, pictures,
// galleries, lists of people, custom and place indexes, ...). It answers the type's content
// type and places nothing, so custom pages still order their other items around it.
class CQVUStandIn : public CQVUItemBase {
public:
    CQVUStandIn(int32_t contentType, bool ignoreEmptyContent)
        : m_contentType(contentType), m_ignoreEmptyContent(ignoreEmptyContent) {}

    int32_t ContentType(XmlNode) override { return m_contentType; }
    bool IgnoreEmptyContent() override { return m_ignoreEmptyContent; }

private:
    int32_t m_contentType;
    bool m_ignoreEmptyContent;
};
