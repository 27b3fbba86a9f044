/*
 * Keeps a list of check boxes and the Selected flags of the caller's tag entries equal, row for
 * row. A click travels from the list item to the entry of the same index and on to the callbacks,
 * while a button changes the entries first and Sync then copies them to the rows. The entries are
 * held by reference, so they must outlive the frame and keep their order.
 */
#include "ui/window/CTagListFrame.h"

#include "ui/model/CQVTagListMarks.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

CTagListFrame::CTagListFrame(std::vector<CQVListEntry>& tags, std::vector<int32_t> groups,
                             Callbacks callbacks, QWidget* parent)
    : QGroupBox("&Tags", parent), m_tags(tags), m_groups(std::move(groups)),
      m_callbacks(std::move(callbacks)) {
    setObjectName("frmPropFrames0");
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName("lstTags");
    m_list->setMinimumHeight(220);
    for (const CQVListEntry& tag : m_tags) {
        auto* item = new QListWidgetItem(QString::fromStdString(tag.Text), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    }
    // An item has no check box until it gets a check state, so this first Sync also makes the
    // boxes appear.
    Sync();
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const auto row = static_cast<std::size_t>(m_list->row(item));
        // An item that is not in the list has row -1, which the cast turns into a huge number that
        // this test rejects.
        if (row >= m_tags.size())
            return;
        m_tags[row].Selected = item->checkState() == Qt::Checked;
        // Without a Building callback a click counts as a user change. Refresh below runs in both
        // cases.
        if (!(m_callbacks.Building && m_callbacks.Building()) && m_callbacks.MarkChanged)
            m_callbacks.MarkChanged();
        if (m_callbacks.Refresh)
            m_callbacks.Refresh();
    });

    auto* buttons = new QHBoxLayout;
    int mode = 0;
    for (const char* caption : {"Check All", "Uncheck All", "Check BMDB Only"}) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName("cmdCheckTags");
        button->setProperty("Index", mode);
        connect(button, &QPushButton::clicked, this, [this, mode] { CheckTags(mode); });
        buttons->addWidget(button);
        ++mode;
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
}

void CTagListFrame::CheckTags(int mode) {
    CQVTagListMarks::Mark(mode, m_tags, m_groups);
    // Sync blocks itemChanged, so a button reports one change however many rows it flips.
    Sync();
    if (m_callbacks.MarkChanged)
        m_callbacks.MarkChanged();
    if (m_callbacks.Refresh)
        m_callbacks.Refresh();
}

void CTagListFrame::Sync() {
    const QSignalBlocker blocker(m_list);
    for (int row = 0; row < m_list->count() && row < static_cast<int>(m_tags.size()); ++row)
        m_list->item(row)->setCheckState(
            m_tags[static_cast<std::size_t>(row)].Selected ? Qt::Checked : Qt::Unchecked);
}
