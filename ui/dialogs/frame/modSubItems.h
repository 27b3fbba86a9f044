#pragma once

#include "sitedef/XmlDoc.h"
#include "ui/dialogs/frame/ISubItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The sub-item list of an item dialog without widgets: the child elements of one parent
// element shown as rows (row i is child i, its text the child's "title"), with the commands
// of the list's buttons. A dialog's list box shows Rows() and Selected(); the buttons call
// DoCommand. Add and Edit hand an element to the sub-item object of its kind; the parent
// changes only when that object answers OK.
class modSubItems {
public:
    enum Command : int32_t { Add = 0, Edit = 1, Delete = 3, MoveUp = 4, MoveDown = 5 };

    // The sub-item object for an element name and subtype ("t"); null when the kind has none.
    using SubItemMaker = std::function<std::unique_ptr<ISubItem>(const std::string& elementName,
                                                                 const std::string& subType)>;

    explicit modSubItems(SubItemMaker newSubItem);

    // Shows the children of parent: one row per child element, the text under textPath.
    void FillList(XmlNode parent, const std::string& textPath = "title");
    // Runs a button's command on the selected row (Add needs none); other commands do nothing.
    // True when the list or the parent changed.
    bool DoCommand(int32_t command, const std::string& elementName, const std::string& subType);

    const std::vector<std::string>& Rows() const { return m_rows; }
    // -1 while no row is selected.
    int32_t Selected() const { return m_selected; }
    void Select(int32_t row);
    bool HasSelection() const { return m_selected >= 0; }
    bool CanMoveUp() const;
    bool CanMoveDown() const;

private:
    bool EditSubItem(int32_t command, const std::string& elementName, std::string subType);
    bool DeleteSubItem();
    bool MoveSubItem(int32_t command);
    std::vector<XmlNode> Elements() const;
    // Puts the elements into the parent in this order (copies; the old handles go).
    void Reorder(const std::vector<XmlNode>& order);

    SubItemMaker m_newSubItem;
    XmlNode m_parent;
    std::vector<std::string> m_rows;
    int32_t m_selected = -1;
};
