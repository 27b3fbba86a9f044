#include "templating/CScriptPageLinkItem.h"

#include "platform/script/ScriptMemberTable.h"

namespace {
const ScriptMemberTable<CScriptPageLinkItem>& Members() {
    using T = CScriptPageLinkItem;
    static const auto table =
        ScriptMemberTable<T>()
            .Get("ItemType", [](T& i, ScriptArgs) { return ScriptVariant(i.ItemType); })
            .Get("ItemSubType", [](T& i, ScriptArgs) { return ScriptVariant(i.ItemSubType); })
            .Get("Menu", [](T& i, ScriptArgs) { return ScriptVariant(i.Menu); })
            .Get("Level", [](T& i, ScriptArgs) { return ScriptVariant(i.Level); })
            .Get("Title", [](T& i, ScriptArgs) { return ScriptVariant(i.Title); })
            .Get("HRef", [](T& i, ScriptArgs) { return ScriptVariant(i.HRef); })
            .Get("Target", [](T& i, ScriptArgs) { return ScriptVariant(i.Target); })
            .Get("ImageFile", [](T& i, ScriptArgs) { return ScriptVariant(i.ImageFile); })
            .Get("ImageWidth", [](T& i, ScriptArgs) { return ScriptVariant(i.ImageWidth); })
            .Get("ImageHeight", [](T& i, ScriptArgs) { return ScriptVariant(i.ImageHeight); })
            .Default("Title");
    return table;
}
} // namespace

ScriptVariant CScriptPageLinkItem::GetMember(std::string_view name, ScriptArgs args) {
    return Members().Call(*this, name, args);
}

bool CScriptPageLinkItem::HasMember(std::string_view name) const {
    return Members().Has(name);
}
