#pragma once

#include "platform/xml/XmlNode.h"

#include <array>
#include <string>
#include <vector>

class CQVDFile;

// One node of the user-item tree as the window shows it: the item's id (the node's key),
// title, image number and check box, and the nodes of its nested items in document order.
struct ItemTreeNode {
    std::string Key;
    std::string Text;
    int Image = 0;
    bool Checked = false;
    std::vector<ItemTreeNode> Children;
};

// The enabled states of the item commands, by the index of the item toolbar's buttons and of
// the Edit menu's item entries: add, edit, duplicate, delete, move up, move down, move left,
// move right, find.
using ItemCommandStates = std::array<bool, 9>;

// The user-item tree editor's document side: an item list of the Site Definition File
// ("User Items.Items", "Person Entry.Sections", ...) read into tree nodes, and every command of
// the tree done on the values document. The window keeps the selection and passes the
// selected item (null for the root or no selection); after a change it reloads its nodes.
// Every change marks the document changed.
class CQVItemTree {
public:
    // Command indexes shared by the item toolbar and the Edit menu.
    enum Command : int {
        Add = 0,
        Edit = 1,
        Duplicate = 2,
        Delete = 3,
        MoveUp = 4,
        MoveDown = 5,
        MoveLeft = 6,
        MoveRight = 7,
        Find = 8,
    };
    // The commands' captions, as the Edit menu and the tree's right-click menu show them.
    static constexpr const char* CommandCaptions[9] = {
        "&Add Item...",    "&Edit Item...",   "&Duplicate Item",  "De&lete Item", "&Move Item Up",
        "Move Item Do&wn", "Move Item Le&ft", "Move Item Ri&ght", "F&ind Item..."};
    enum class DeleteResult { Deleted, NoItem };
    static constexpr const char* CannotPasteMessage = "Cannot paste this item";

    explicit CQVItemTree(CQVDFile& site);

    // ---- finding ----
    // The list's property element ("Section.Property"); none for a key without a full stop
    // or a list the document does not have.
    XmlNode ListElement(const std::string& listKey) const;
    // The item with that id anywhere in the list; none when there is none.
    XmlNode Items_Find(const std::string& listKey, const std::string& itemId) const;
    // The nearest sibling element named "item" before or after the item; the item's own
    // values in between are passed over.
    static XmlNode Item_PreviousItem(XmlNode item);
    static XmlNode Item_NextItem(XmlNode item);
    static bool Item_IsSubPage(XmlNode item);
    // A person section the program writes itself: not duplicated, deleted or pasted.
    static bool Item_IsFixedSection(XmlNode item);

    // ---- the nodes ----
    // The root (key "top", the caption, image 5) with a node for every item of the list.
    ItemTreeNode Items_LoadTree(const std::string& listKey, const std::string& caption) const;
    static int Items_IconIndex(const std::string& t, const std::string& st);

    // ---- command state ----
    // projectKnown: the file's TMG project was opened; userItemsShown: the panel shows the
    // section "User Items".
    static ItemCommandStates Items_SetCommandState(XmlNode item, bool projectKnown,
                                                   bool userItemsShown);

    // ---- containers for new items ----
    // A selected custom page, else the list.
    XmlNode Items_InsertionParent(const std::string& listKey, XmlNode selected) const;
    // Where a new item goes: inside a selected custom page (last), just after any other
    // selected item in its own list, else last in the list.
    struct InsertionPlace {
        XmlNode Container;
        XmlNode After; // none: last in Container
    };
    InsertionPlace Items_InsertionPlace(const std::string& listKey, XmlNode selected) const;
    // Moves an item that was appended to its container to just after `after`, a sibling of
    // it; returns the item at its new place (the item itself when `after` is none).
    XmlNode Items_PlaceAfter(XmlNode item, XmlNode after);

    // ---- commands ----
    // Sets the item's "enabled" value, adding the element when it has none.
    void Item_SetEnabled(XmlNode item, const std::string& value);
    // False when the item cannot move that way (at the ends nothing moves).
    bool Items_MoveUpDown(XmlNode item, bool up);
    bool Items_MoveLeftRight(XmlNode item, bool left);
    // A drop of dragged before or after target; refused (false) when either is missing or
    // target is dragged itself or lies inside it.
    static bool Items_DropAllowed(XmlNode dragged, XmlNode target);
    bool Items_MoveNode(XmlNode dragged, XmlNode target, bool before);
    // A copy with new ids and page names, directly after the item, or last in its list when
    // toEnd (Shift held). Returns the copy.
    XmlNode Items_Duplicate(XmlNode item, bool toEnd);
    // Removes the item with the items nested in it.
    DeleteResult Items_Delete(XmlNode item);
    // The number of items nested in the item, at any depth.
    static int Items_CountNested(XmlNode item);
    // The question Delete asks: the item by its title (or its kind when it has none) and how
    // many items inside it go with it.
    static std::string Items_DeleteQuestion(XmlNode item);
    // New page names for a page item (not for link items, which point elsewhere), and for
    // its nested items when recursive.
    void Items_RenamePages(XmlNode item, bool recursive);

    // ---- the item clipboard ----
    // The clipboard's tag for a list: its section name lower case without blanks.
    static std::string Items_ClipboardTag(const std::string& listKey);
    // The program's version as the clipboard text writes it ("0008.000.000").
    static std::string Items_ClipboardVersion();
    // The clipboard text of one item; "" for no item or a key without a section.
    static std::string Items_Copy(const std::string& listKey, XmlNode item);

    struct PasteResult {
        XmlNode Pasted;       // the inserted copy; none when nothing was pasted
        bool Refused = false; // the text is not an item of this list ("Cannot paste ...")
    };
    // Inserts the item of a clipboard text last in the selected item's list, or in the
    // insertion container when nothing is selected. Malformed XML after a right start tag
    // raises the loader's error.
    PasteResult Items_Paste(const std::string& listKey, XmlNode selected,
                            const std::string& clipboardText);

private:
    ItemTreeNode Items_AddNode(XmlNode item) const;
    void Changed();

    CQVDFile& m_site;
};
