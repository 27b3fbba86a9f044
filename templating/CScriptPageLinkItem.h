#pragma once

#include "platform/script/IScriptObject.h"

#include <cstdint>
#include <string>

// The previous-page and next-page link of a numbered page sequence, as a layout script sees
// it: a link item with a title, an address, a target frame and an optional button image.
class CScriptPageLinkItem : public IScriptObject {
public:
    std::string TypeName() const override { return "CQVUserItem"; }
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override;
    bool HasMember(std::string_view name) const override;

    std::string ItemType = "Link";
    std::string ItemSubType;
    std::string Menu;
    int32_t Level = 0;
    std::string Title;
    std::string HRef;
    std::string Target;
    std::string ImageFile;
    int32_t ImageWidth = 0;
    int32_t ImageHeight = 0;
};
