#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <string>

class CScriptPage;

// A kind of user item: what it contributes to a page and how the user edits it. One object
// serves every item of its kind; the item element is passed to each call.
class IUserItem {
public:
    // What ContentType answers for an item that only holds settings (nothing on a page).
    static constexpr int32_t SettingsOnly = 0;
    // What ContentType answers for an item whose part of a page is free HTML.
    static constexpr int32_t FreeHtml = 15;
    // What ShowDialog answers.
    static constexpr int32_t DialogOK = 1;
    static constexpr int32_t DialogCancel = 2;

    virtual ~IUserItem() = default;
    virtual int32_t ContentType(XmlNode item) = 0;
    virtual std::string GetContent(XmlNode item, CScriptPage& page) = 0;
    virtual std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                          const std::string& enclosureTag) = 0;
    virtual bool IgnoreEmptyContent() = 0;
    virtual int32_t ShowDialog(XmlNode item) = 0;
    // DialogCancel stops the adding of a new item; anything else lets it go ahead.
    virtual int32_t PreAddDialog(XmlNode item) = 0;
};
