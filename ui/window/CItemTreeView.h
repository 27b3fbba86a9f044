#pragma once

#include <QTreeWidget>

#include <functional>

// The tree view of the user-item frame: a QTreeWidget whose drags move one node within the
// tree. Whether a drop is offered and what it does are the owner's: the view only reports the
// dragged node, the node under the pointer and whether the drop lands before or after it.
class CItemTreeView : public QTreeWidget {
    Q_OBJECT

public:
    // dragged, target (never null), before.
    using DropCheck = std::function<bool(QTreeWidgetItem*, QTreeWidgetItem*)>;
    using DropAction = std::function<void(QTreeWidgetItem*, QTreeWidgetItem*, bool)>;

    CItemTreeView(DropCheck canDrop, DropAction drop, QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The node under the pointer when a drop there is allowed; nullptr otherwise.
    QTreeWidgetItem* DropTarget(const QPoint& position) const;

    DropCheck m_canDrop;
    DropAction m_drop;
};
