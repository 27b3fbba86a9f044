/*
 * Shows one item list as a tree and turns clicks, keys, menu entries and drops into changes of the
 * document. Nodes hold only a key, and the item is looked up in the model each time it is needed.
 * Most changes run through Guarded, which refills the tree and so destroys its nodes; code that
 * goes on afterwards must find its node again by key. Each selection ends in Items_NodeSelected,
 * which sets the buttons and calls the window's Refresh. Items_LoadTree has to run first, because
 * reloading does nothing without a list key.
 */
#include "ui/window/CItemTreeFrame.h"

#include "ui/controls/QtText.h"
#include "ui/window/CItemTreeView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace {

constexpr int ImageRole = Qt::UserRole + 1;
// Key of the root node, which stands for no item: ItemOf returns null for it and Items_Select
// refuses it.
constexpr const char* RootKey = "top";

// A null node gives an empty key, which NodeOf and ItemOf in turn answer with null, so callers can
// chain them without checks.
std::string KeyOf(const QTreeWidgetItem* node) {
    return node ? node->data(0, Qt::UserRole).toString().toStdString() : std::string();
}

// The node pictures: a few of the style's own stand for the kinds of item.
QIcon NodeIcon(int image) {
    const QStyle* style = QApplication::style();
    switch (image) {
    case 5:
        return style->standardIcon(QStyle::SP_DirHomeIcon);
    case 12:
        return style->standardIcon(QStyle::SP_DirIcon);
    case 7:
    case 13:
        return style->standardIcon(QStyle::SP_FileLinkIcon);
    default:
        return style->standardIcon(QStyle::SP_FileIcon);
    }
}

} // namespace

CItemTreeFrame::CItemTreeFrame(CQVDFile& site, Callbacks callbacks, QWidget* parent)
    : QGroupBox(parent), m_model(site), m_callbacks(std::move(callbacks)) {
    setObjectName("frmPropFrames1");
    auto* layout = new QVBoxLayout(this);
    // The view decides nothing about drops itself. It asks the first function whether a target
    // will do and leaves the move to the second.
    m_tree = new CItemTreeView(
        [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
            return Items_DropAllowed(dragged, target);
        },
        [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool before) {
            Items_MoveNode(dragged, target, before);
        },
        this);
    m_tree->setObjectName("vbalTvUserItems");
    m_tree->setMinimumHeight(240);
    layout->addWidget(m_tree, 1);
    Toolbar_Create();
    layout->addWidget(m_toolbar);

    // The filter sees key presses before the tree does, so Delete and Enter can be taken over in
    // eventFilter.
    m_tree->installEventFilter(this);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        // A right-click first selects the node under it, so the menu's states and its command
        // apply to that node. On empty space the selection stays as it was.
        if (QTreeWidgetItem* node = m_tree->itemAt(position))
            Select(node);
        const std::unique_ptr<QMenu> menu = Items_ContextMenu();
        // The command runs once the menu has closed: it may open a dialog of its own.
        if (QAction* chosen = menu->exec(m_tree->viewport()->mapToGlobal(position)))
            Items_MenuCommand(chosen->data().toInt());
    });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_filling)
            Items_NodeSelected();
    });
    // Clicking the node that is already current raises no currentItemChanged, so this refreshes
    // the commands in that case. A click on another node runs the refresh through both signals.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this] { Items_NodeSelected(); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* node) { Items_DoubleClick(node); });
    // A click on a check box and the space bar both change the check state.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node, int) {
        if (!m_filling)
            Items_CheckChanged(node);
    });
}

void CItemTreeFrame::Toolbar_Create() {
    struct Button {
        const char* key;
        const char* caption;
        const char* tip;
    };
    // A row's position is the index sent to Items_MenuCommand and the place of its state in
    // ItemCommandStates. Reordering or inserting rows therefore means changing CQVItemTree's
    // command values, its captions and the counts of 9 as well.
    static const Button buttons[] = {
        {"add", "Add", "Add item"},
        {"edit", "Edit", "Edit current item"},
        {"duplicate", "Duplicate", "Duplicate current item"},
        {"delete", "Delete", "Delete current item"},
        {"moveup", "Up", "Move the current item up"},
        {"movedown", "Down", "Move the current item down"},
        {"moveleft", "Left", "Move the current item left"},
        {"moveright", "Right", "Move the current item right"},
        {"find", "Find", "Find an item"},
    };
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName("tbItemList");
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (int index = 0; index < 9; ++index) {
        QAction* action = m_toolbar->addAction(buttons[index].caption);
        action->setObjectName(buttons[index].key);
        action->setProperty("Tag", index);
        action->setToolTip(buttons[index].tip);
        connect(action, &QAction::triggered, this, [this, index] { Items_MenuCommand(index); });
        m_buttons[index] = action;
    }
}

std::unique_ptr<QMenu> CItemTreeFrame::Items_ContextMenu() {
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName("mnuItemContext");
    // The states are taken once, when the menu is built, so a menu should be shown right away and
    // not kept.
    const ItemCommandStates states = CommandStates();
    for (int index = 0; index < 9; ++index) {
        if (index == CQVItemTree::Duplicate || index == CQVItemTree::MoveUp ||
            index == CQVItemTree::Find)
            menu->addSeparator();
        QAction* action = menu->addAction(CQVItemTree::CommandCaptions[index]);
        action->setEnabled(states[index]);
        action->setData(index);
    }
    return menu;
}

bool CItemTreeFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The Enter key of the numeric pad arrives with KeypadModifier, so that one is let
        // through. With Shift, Ctrl or Alt held, the key goes on to the tree.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Delete) {
                Items_MenuCommand(CQVItemTree::Delete);
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter is consumed even when the root or nothing is selected, so the tree does
                // not act on it.
                if (SelectedItem())
                    Items_MenuCommand(CQVItemTree::Edit);
                return true;
            }
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void CItemTreeFrame::Items_LoadTree(const std::string& listKey, const std::string& caption,
                                    bool collapse) {
    // Kept because Items_Reload builds the same list again from these two.
    m_listKey = listKey;
    m_caption = caption;
    m_tree->setProperty("Tag", Q(listKey));
    {
        // Clearing and filling would otherwise raise selection and check changes, and a check
        // change writes to the document. m_filling tells the handlers the same.
        const QSignalBlocker blocker(m_tree);
        m_filling = true;
        m_tree->clear();
        AddNodes(nullptr, m_model.Items_LoadTree(listKey, caption));
        m_filling = false;
    }
    QTreeWidgetItem* root = m_tree->topLevelItem(0);
    // Folds only the root's direct children, and only for this one list; the root stays open so
    // that they can be seen.
    if (root && collapse && listKey == "User Items.Items")
        for (int index = 0; index < root->childCount(); ++index)
            root->child(index)->setExpanded(false);
    Select(root);
}

// Adds a node and then its children, depth first. A null parent makes the root. Each node starts
// unfolded, and callers that want some folded do so afterwards.
void CItemTreeFrame::AddNodes(QTreeWidgetItem* parent, const ItemTreeNode& node) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, Q(node.Text));
    item->setData(0, Qt::UserRole, Q(node.Key));
    item->setData(0, ImageRole, node.Image);
    item->setIcon(0, NodeIcon(node.Image));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
                   (parent ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    // Qt draws a check box wherever a check state is set, so the root is given none.
    if (parent)
        item->setCheckState(0, node.Checked ? Qt::Checked : Qt::Unchecked);
    for (const ItemTreeNode& child : node.Children)
        AddNodes(item, child);
    item->setExpanded(true);
}

void CItemTreeFrame::Items_Reload() {
    if (m_listKey.empty())
        return;
    // Clearing the tree deletes the nodes, so the selection and the folds are remembered by key
    // and not by pointer.
    const std::string selected = KeyOf(m_tree->currentItem());
    std::set<std::string> folded;
    for (QTreeWidgetItemIterator node(m_tree); *node; ++node)
        if ((*node)->childCount() > 0 && !(*node)->isExpanded())
            folded.insert(KeyOf(*node));
    {
        const QSignalBlocker blocker(m_tree);
        m_filling = true;
        m_tree->clear();
        AddNodes(nullptr, m_model.Items_LoadTree(m_listKey, m_caption));
        for (QTreeWidgetItemIterator node(m_tree); *node; ++node)
            if (folded.contains(KeyOf(*node)))
                (*node)->setExpanded(false);
        m_filling = false;
    }
    QTreeWidgetItem* node = NodeOf(selected);
    // When the selected item is gone, for example after a deletion, the root takes the selection.
    Select(node ? node : m_tree->topLevelItem(0));
}

bool CItemTreeFrame::Items_Select(const std::string& itemId) {
    QTreeWidgetItem* node = itemId == RootKey ? nullptr : NodeOf(itemId);
    if (!node)
        return false;
    // Unfolds each ancestor, since the node may lie inside a folded branch.
    for (QTreeWidgetItem* parent = node->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    Select(node);
    return true;
}

void CItemTreeFrame::Select(QTreeWidgetItem* node) {
    {
        // The signal is held back and Items_NodeSelected called directly, so the refresh runs
        // once, and also when the node was already current.
        const QSignalBlocker blocker(m_tree);
        m_tree->setCurrentItem(node);
    }
    if (node)
        m_tree->scrollToItem(node);
    Items_NodeSelected();
}

// Searches the whole tree in order and returns the first match. The pointer is good only until the
// next refill.
QTreeWidgetItem* CItemTreeFrame::NodeOf(const std::string& key) const {
    if (key.empty())
        return nullptr;
    for (QTreeWidgetItemIterator node(m_tree); *node; ++node)
        if (KeyOf(*node) == key)
            return *node;
    return nullptr;
}

XmlNode CItemTreeFrame::ItemOf(const QTreeWidgetItem* node) const {
    const std::string key = KeyOf(node);
    if (key.empty() || key == RootKey)
        return {};
    return m_model.Items_Find(m_listKey, key);
}

XmlNode CItemTreeFrame::SelectedItem() const {
    return ItemOf(m_tree->currentItem());
}

ItemCommandStates CItemTreeFrame::CommandStates() const {
    // A callback that is not set counts as false.
    const bool project = m_callbacks.ProjectKnown && m_callbacks.ProjectKnown();
    const bool userItems = m_callbacks.UserItemsShown && m_callbacks.UserItemsShown();
    return CQVItemTree::Items_SetCommandState(SelectedItem(), project, userItems);
}

void CItemTreeFrame::Items_SetCommandState(const ItemCommandStates& states) {
    for (int index = 0; index < 9; ++index)
        m_buttons[index]->setEnabled(states[index]);
}

void CItemTreeFrame::Items_NodeSelected() {
    Items_SetCommandState(CommandStates());
    if (m_callbacks.Refresh)
        m_callbacks.Refresh();
}

void CItemTreeFrame::Items_MenuCommand(int index) {
    if (index < 0 || index > 8)
        return;
    // A button's command follows its enabled state, whatever calls it.
    if (!CommandStates()[index])
        return;
    switch (index) {
    case CQVItemTree::Add:
    case CQVItemTree::Edit:
    case CQVItemTree::Find:
        if (m_callbacks.Command)
            m_callbacks.Command(index);
        return;
    case CQVItemTree::Duplicate:
        Items_Duplicate();
        return;
    case CQVItemTree::Delete:
        Items_Delete();
        return;
    case CQVItemTree::MoveUp:
    case CQVItemTree::MoveDown:
        Guarded([&] { m_model.Items_MoveUpDown(SelectedItem(), index == CQVItemTree::MoveUp); });
        return;
    // Only the left and right moves remain here, as the range check above has shut out other
    // indexes.
    default:
        Guarded(
            [&] { m_model.Items_MoveLeftRight(SelectedItem(), index == CQVItemTree::MoveLeft); });
        return;
    }
}

// The refill follows a failure too, so the tree shows what the document then holds and not what
// the command meant to do. Exceptions not derived from std::exception pass through, without a
// refill.
void CItemTreeFrame::Guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        if (m_callbacks.Status)
            m_callbacks.Status(error.what());
    }
    Items_Reload();
}

void CItemTreeFrame::Items_Duplicate() {
    // Shift is read when the command runs, so holding it while clicking Duplicate passes toEnd as
    // true.
    const bool toEnd = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    Guarded([&] { m_model.Items_Duplicate(SelectedItem(), toEnd); });
}

void CItemTreeFrame::Items_Delete() {
    QTreeWidgetItem* node = m_tree->currentItem();
    const XmlNode item = ItemOf(node);
    if (!item)
        return;
    // Without an Ask callback the item is deleted with no question.
    if (m_callbacks.Ask && !m_callbacks.Ask(CQVItemTree::Items_DeleteQuestion(item)))
        return;
    // The node above takes the selection.
    QTreeWidgetItem* next = m_tree->itemAbove(node);
    // The key is taken before the deletion, as the refill frees both node and next.
    const std::string nextKey = KeyOf(next);
    Guarded([&] { m_model.Items_Delete(item); });
    // The refill has put the selection on the root, since the deleted key is no longer found; this
    // moves it to the neighbour.
    if (QTreeWidgetItem* above = NodeOf(nextKey))
        Select(above);
}

void CItemTreeFrame::Items_DoubleClick(QTreeWidgetItem* node) {
    if (!node || !CommandStates()[CQVItemTree::Edit])
        return;
    // Key and fold state are saved before the command, because an edit may refill the tree and
    // leave node dangling.
    const std::string key = KeyOf(node);
    const bool expanded = node->isExpanded();
    if (m_callbacks.Command)
        m_callbacks.Command(CQVItemTree::Edit);
    if (QTreeWidgetItem* again = NodeOf(key))
        again->setExpanded(expanded);
    if (m_callbacks.Refresh)
        m_callbacks.Refresh();
}

// Writes the check box to the item as "1" or "0". The nodes are not refilled, since the box
// already shows the new state.
void CItemTreeFrame::Items_CheckChanged(QTreeWidgetItem* node) {
    XmlNode item = ItemOf(node);
    if (!item)
        return;
    m_model.Item_SetEnabled(item, node->checkState(0) == Qt::Checked ? "1" : "0");
    if (m_callbacks.Refresh)
        m_callbacks.Refresh();
}

bool CItemTreeFrame::Items_DropAllowed(QTreeWidgetItem* dragged, QTreeWidgetItem* target) const {
    return CQVItemTree::Items_DropAllowed(ItemOf(dragged), ItemOf(target));
}

void CItemTreeFrame::Items_MoveNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target,
                                    bool before) {
    // Taken first, because dragged no longer exists once Guarded has refilled the tree.
    const std::string key = KeyOf(dragged);
    XmlNode draggedItem = ItemOf(dragged);
    XmlNode targetItem = ItemOf(target);
    // Checked again here because this method is public and can be called without the view's own
    // drop check.
    if (!CQVItemTree::Items_DropAllowed(draggedItem, targetItem))
        return;
    Guarded([&] { m_model.Items_MoveNode(draggedItem, targetItem, before); });
    // Selects the moved item at its new place and unfolds the ancestors that would hide it.
    Items_Select(key);
}

void CItemTreeFrame::Items_Copy() {
    const std::string text = CQVItemTree::Items_Copy(m_listKey, SelectedItem());
    // With nothing to copy, the clipboard keeps its content.
    if (!text.empty())
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(Q(text));
    if (m_callbacks.Refresh)
        m_callbacks.Refresh();
}

void CItemTreeFrame::Items_Paste() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const std::string text = clipboard ? clipboard->text().toStdString() : std::string();
    // Stays false when the paste throws, so the error that Guarded reported is not replaced by the
    // refusal message.
    bool refused = false;
    Guarded([&] { refused = m_model.Items_Paste(m_listKey, SelectedItem(), text).Refused; });
    if (refused && m_callbacks.Status)
        m_callbacks.Status(CQVItemTree::CannotPasteMessage);
}
