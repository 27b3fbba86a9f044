#pragma once

#include "platform/script/IScriptObject.h"
#include "platform/xml/XmlNode.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQVItemLinks;

// One node of the site menu model that layouts draw the menus from: the enabled user items
// as a tree (or the chart pages as a flat list), each child also entered in the menus its
// `menu` value names.
class CQVUserItem : public IScriptObject {
public:
    // The five menus, in the order a child is entered in them.
    static constexpr std::array<const char*, 5> MenuNames = {"Top", "MenuBar", "SideBar", "Bottom",
                                                             "SubMenu"};

    std::string Title;
    std::string ItemType;
    std::string ItemSubType;
    std::string ItemID;
    std::string Menu = "None";
    std::string ImageFile;
    int32_t ImageHeight = 0;
    int32_t ImageWidth = 0;
    int32_t Level = 0;
    std::string Target;
    bool ChartList = false;
    std::string HRef;

    // Fills this node from one item element (no children).
    void Load(XmlNode item, int32_t level, bool loadImages, const CQVItemLinks& links);
    // Fills this node from an element and builds its enabled children recursively; an
    // element that is not an item is a tree's root.
    void LoadNode(XmlNode element, int32_t level, bool loadImages, const CQVItemLinks& links);
    // Makes this node the root of a flat list; every element is entered in its menus,
    // address or not.
    void LoadList(const std::vector<XmlNode>& items, bool loadImages, const CQVItemLinks& links);
    // Enters child index in every menu list whose name its Menu text holds.
    void AddToMenus(const CQVUserItem& child, int32_t index);

    int32_t Count() const { return static_cast<int32_t>(m_children.size()); }
    // Child index (from 0); nullptr outside the children.
    std::shared_ptr<CQVUserItem> Item(int32_t index) const;
    // 0 for a name other than the five (names are case-sensitive).
    int32_t CountByMenu(const std::string& menu) const;
    // Position index of that menu's list; nullptr for another name or outside the list.
    std::shared_ptr<CQVUserItem> ItemByMenu(int32_t index, const std::string& menu) const;

    std::string TypeName() const override { return "CQVUserItem"; }
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override;
    void SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value) override;
    bool HasMember(std::string_view name) const override;

private:
    static int MenuIndex(const std::string& menu);

    std::vector<std::shared_ptr<CQVUserItem>> m_children;
    std::array<std::vector<int32_t>, MenuNames.size()> m_menus;
};
