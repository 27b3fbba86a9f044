#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CQVDFile;
class CScriptPage;

// A user item of the site file's item tree as a page asks for it. The item classes keep no
// state about an item: every call gets the item's element.
class IUserItem {
public:
    // Content type codes.
    static constexpr int32_t SettingsOnly = 0;
    static constexpr int32_t FreeHtml = 15;

    virtual ~IUserItem() = default;
    virtual int32_t ContentType(XmlNode item) const = 0;
    // The item's page of its own (sub-page items), or "".
    virtual std::string GetContent(XmlNode item, CScriptPage& page) = 0;
    // The item's part of a custom page that holds it; enclosureTag is the element that encloses
    // items of its content type ("table", "ul", "ol", "dl" or "").
    virtual std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                          const std::string& enclosureTag) = 0;
    // True when an empty part means the item takes no part in the page.
    virtual bool IgnoreEmptyContent() const = 0;
    // 2 cancels the adding of a new item.
    virtual int32_t PreAddDialog(XmlNode item) = 0;
};

// What the search form and ID lookup items ask of the build.
struct UserItemServices {
    std::shared_ptr<CQVDFile> Site;
    // The page file suffix with its full stop (".htm"), or "" for none.
    std::string PageSuffix = ".htm";
    // A program-folder template (path below the program folder with "/", such as
    // "Scripts/Search/search.htm") expanded by the page-script host without a Page object;
    // "" when the file is missing.
    std::function<std::string(const std::string& path)> ExpandTemplate;
};
