#pragma once

#include "items/CQVUItemBase.h"

// A user item that only holds settings read by another page writer. It writes nothing, but
// its empty part still counts on a custom page, so that it ends an open list or table.
class CQVUSettingsItem : public CQVUItemBase {
public:
    int32_t ContentType(XmlNode) override { return SettingsOnly; }
    bool IgnoreEmptyContent() override { return false; }
};
