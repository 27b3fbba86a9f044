/*
 * Keeps the row texts in step with the child elements of one parent while they are added, edited,
 * deleted and moved. FillList comes first: until it has set a parent, there are no rows and Add is
 * refused. DoCommand passes each command on, and both an edit and a move end in Reorder, which
 * rebuilds the children in the wanted order.
 */
#include "ui/dialogs/frame/modSubItems.h"

#include <utility>

namespace {

// The element the sub-item dialog edits lives in a scratch document until OK.
constexpr const char* ScratchRoot = "sub-item";

} // namespace

modSubItems::modSubItems(SubItemMaker newSubItem) : m_newSubItem(std::move(newSubItem)) {}

void modSubItems::FillList(XmlNode parent, const std::string& textPath) {
    m_parent = parent;
    m_rows.clear();
    m_selected = -1;
    for (XmlNode child : Elements())
        m_rows.push_back(XmlDoc::ChildText(child, textPath));
}

// Read afresh for each use, because Reorder replaces the elements and handles kept from before
// would be stale.
std::vector<XmlNode> modSubItems::Elements() const {
    return m_parent ? XmlDoc::Children(m_parent) : std::vector<XmlNode>{};
}

// A row outside the list clears the selection, so m_selected is either -1 or a valid index.
void modSubItems::Select(int32_t row) {
    m_selected = row >= 0 && row < static_cast<int32_t>(m_rows.size()) ? row : -1;
}

bool modSubItems::CanMoveUp() const {
    return m_selected > 0 && m_rows.size() > 1;
}

// With three rows, row 1 can move (2 < 3) but row 2 cannot (3 < 3 fails).
bool modSubItems::CanMoveDown() const {
    return m_selected >= 0 && m_selected + 1 < static_cast<int32_t>(m_rows.size());
}

bool modSubItems::DoCommand(int32_t command, const std::string& elementName,
                            const std::string& subType) {
    switch (command) {
    case Add:
    case Edit:
        return EditSubItem(command, elementName, subType);
    case Delete:
        return DeleteSubItem();
    case MoveUp:
    case MoveDown:
        return MoveSubItem(command);
    default:
        return false;
    }
}

bool modSubItems::EditSubItem(int32_t command, const std::string& elementName,
                              std::string subType) {
    if (!m_parent || (command == Edit && !HasSelection()))
        return false;
    // A new sub item is the root of a document of its own, as item dialogs tell new items
    // from stored ones; a stored one is edited as a copy inside a scratch document.
    XmlDoc scratch = XmlDoc::WithRoot(command == Add ? elementName : std::string(ScratchRoot));
    XmlNode element;
    if (command == Add) {
        element = scratch.Root();
        if (!subType.empty())
            XmlDoc::SetAttr(element, "t", subType);
    } else {
        element =
            XmlDoc::AppendCopy(scratch.Root(), Elements()[static_cast<std::size_t>(m_selected)]);
        // The stored element's own "t" replaces the caller's subtype, so the maker is asked for
        // the kind being edited.
        subType = XmlDoc::Attr(element, "t");
    }
    std::unique_ptr<ISubItem> subItem = m_newSubItem ? m_newSubItem(elementName, subType) : nullptr;
    if (!subItem || subItem->ShowDialog(element) != 1)
        return false;

    const std::string title = XmlDoc::ChildText(element, "title");
    if (command == Add) {
        // The new child and its row both go last, and the selection stays where it was.
        XmlDoc::AppendCopy(m_parent, element);
        m_rows.push_back(title);
        return true;
    }
    std::vector<XmlNode> order = Elements();
    // Puts the edited scratch element in the old one's place; Reorder copies it into the parent
    // before scratch is destroyed on return.
    order[static_cast<std::size_t>(m_selected)] = element;
    Reorder(order);
    m_rows[static_cast<std::size_t>(m_selected)] = title;
    return true;
}

bool modSubItems::DeleteSubItem() {
    if (!HasSelection())
        return false;
    const auto row = static_cast<std::size_t>(m_selected);
    std::vector<XmlNode> elements = Elements();
    if (row < elements.size())
        XmlDoc::Remove(elements[row]);
    m_rows.erase(m_rows.begin() + m_selected);
    // The rows below have moved up, so the old index would now mean another row.
    m_selected = -1;
    return true;
}

bool modSubItems::MoveSubItem(int32_t command) {
    const bool up = command == MoveUp;
    if (up ? !CanMoveUp() : !CanMoveDown())
        return false;
    const auto row = static_cast<std::size_t>(m_selected);
    const std::size_t other = up ? row - 1 : row + 1;
    std::vector<XmlNode> order = Elements();
    if (other < order.size()) {
        std::swap(order[row], order[other]);
        Reorder(order);
    }
    std::swap(m_rows[row], m_rows[other]);
    // The selection follows the moved row, so the same command can be repeated.
    m_selected = static_cast<int32_t>(other);
    return true;
}

// Copies are appended before the old elements go, because order holds handles to those same
// elements. Turning a, b into b, a passes through a, b, b, a.
void modSubItems::Reorder(const std::vector<XmlNode>& order) {
    const std::vector<XmlNode> old = Elements();
    for (XmlNode element : order)
        XmlDoc::AppendCopy(m_parent, element);
    for (XmlNode element : old)
        XmlDoc::Remove(element);
}
