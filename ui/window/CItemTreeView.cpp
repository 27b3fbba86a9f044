#include "ui/window/CItemTreeView.h"

#include <QDropEvent>

#include <utility>

CItemTreeView::CItemTreeView(DropCheck canDrop, DropAction drop, QWidget* parent)
    : QTreeWidget(parent), m_canDrop(std::move(canDrop)), m_drop(std::move(drop)) {
    setHeaderHidden(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click edits the item; it does not fold or unfold the node.
    setExpandsOnDoubleClick(false);
}

QTreeWidgetItem* CItemTreeView::DropTarget(const QPoint& position) const {
    QTreeWidgetItem* dragged = currentItem();
    QTreeWidgetItem* target = itemAt(position);
    if (!dragged || !target || !m_canDrop || !m_canDrop(dragged, target))
        return nullptr;
    return target;
}

void CItemTreeView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() == this) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CItemTreeView::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() != this || !DropTarget(event->position().toPoint())) {
        event->ignore();
        return;
    }
    // The base class draws the drop indicator.
    QTreeWidget::dragMoveEvent(event);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void CItemTreeView::dropEvent(QDropEvent* event) {
    const QPoint position = event->position().toPoint();
    QTreeWidgetItem* target = event->source() == this ? DropTarget(position) : nullptr;
    if (!target) {
        event->ignore();
        return;
    }
    const bool before = position.y() < visualItemRect(target).center().y();
    // The owner moves the item in the document and refills the tree; the view moves nothing.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (m_drop)
        m_drop(currentItem(), target, before);
}
