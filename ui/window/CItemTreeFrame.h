#pragma once

#include "platform/xml/XmlNode.h"
#include "ui/model/CQVItemTree.h"

#include <QGroupBox>

#include <functional>
#include <memory>
#include <set>
#include <string>

class CItemTreeView;
class CQVDFile;
class QAction;
class QMenu;
class QToolBar;
class QTreeWidgetItem;

// The item frame of the property panel: the user-item tree of one item list with its check
// boxes and drag and drop, and the toolbar of item commands. The document is the truth: every
// command changes it through CQVItemTree and then refills the nodes, keeping the selection and
// the folded nodes. Adding, editing and finding belong to the window (Callbacks::Command).
class CItemTreeFrame : public QGroupBox {
    Q_OBJECT

public:
    struct Callbacks {
        // The commands the window runs itself: add, edit and find (CQVItemTree::Command).
        std::function<void(int)> Command;
        // The question asked before an item is deleted; true goes ahead.
        std::function<bool(const std::string&)> Ask;
        std::function<void(const std::string&)> Status;
        // The window's command state, after every change and selection.
        std::function<void()> Refresh;
        std::function<bool()> ProjectKnown;
        std::function<bool()> UserItemsShown;
    };

    CItemTreeFrame(CQVDFile& site, Callbacks callbacks, QWidget* parent = nullptr);

    // Fills the tree with the list's items under a root node with the caption; the root is
    // selected. collapse folds the top-level items.
    void Items_LoadTree(const std::string& listKey, const std::string& caption, bool collapse);
    const std::string& ListKey() const { return m_listKey; }
    // Refills the nodes from the document, keeping the selection and the folded nodes.
    void Items_Reload();
    // Selects the node of the item and makes it visible; false when the tree has none.
    bool Items_Select(const std::string& itemId);
    // The item of the selected node; null for the root or no selection.
    XmlNode SelectedItem() const;
    ItemCommandStates CommandStates() const;
    // Enables the toolbar's buttons (the window's command refresh calls this too).
    void Items_SetCommandState(const ItemCommandStates& states);
    // The item commands by toolbar and menu index.
    void Items_MenuCommand(int index);
    void Items_Copy();
    void Items_Paste();
    // A drop of dragged before or after target, as the drag and drop does it.
    void Items_MoveNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool before);
    bool Items_DropAllowed(QTreeWidgetItem* dragged, QTreeWidgetItem* target) const;

    // The right-click menu of the selected node: the item commands in their present states,
    // each entry's data its command's index.
    std::unique_ptr<QMenu> Items_ContextMenu();

    CItemTreeView* Tree() const { return m_tree; }
    QToolBar* Toolbar() const { return m_toolbar; }
    CQVItemTree& Model() { return m_model; }

protected:
    // Delete deletes the selected item and Enter edits it, as their buttons do.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Toolbar_Create();
    void Items_NodeSelected();
    void Items_DoubleClick(QTreeWidgetItem* node);
    void Items_CheckChanged(QTreeWidgetItem* node);
    void Items_Duplicate();
    void Items_Delete();
    // Runs a document change; a failure shows in the status line and leaves the window
    // usable.
    void Guarded(const std::function<void()>& command);
    void AddNodes(QTreeWidgetItem* parent, const ItemTreeNode& node);
    XmlNode ItemOf(const QTreeWidgetItem* node) const;
    QTreeWidgetItem* NodeOf(const std::string& key) const;
    void Select(QTreeWidgetItem* node);

    CQVItemTree m_model;
    Callbacks m_callbacks;
    std::string m_listKey;
    std::string m_caption;
    bool m_filling = false;
    CItemTreeView* m_tree = nullptr;
    QToolBar* m_toolbar = nullptr;
    QAction* m_buttons[9] = {};
};
