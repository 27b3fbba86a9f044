#pragma once

#include "sitedef/IUserItem.h"

#include <string>

// What most user items answer alike: no page of their own, no part of a custom page, no step
// before a new item's dialog, and, until the window brings the item dialogs, a cancelled edit.
class CQVUItemBase : public IUserItem {
public:
    std::string GetContent(XmlNode, CScriptPage&) override { return {}; }
    std::string GetSubPageContent(XmlNode, CScriptPage&, const std::string&) override { return {}; }
    bool IgnoreEmptyContent() override { return true; }
    int32_t ShowDialog(XmlNode) override { return DialogCancel; }
    int32_t PreAddDialog(XmlNode) override { return 0; }

protected:
    // A child's text with every line feed written as CR LF (a CR LF stays as it is).
    static std::string TextCrLf(XmlNode item, const char* child);
    // The first character of a child's text (all of its UTF-8 bytes), an ASCII letter in lower
    // case; the fallback's when the text is empty (an empty hand-edited value would otherwise
    // leave an element without its name).
    static std::string FirstLetterLower(XmlNode item, const char* child, char fallback);
};
