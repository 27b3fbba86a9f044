/*
 * Shows the rows of a modSubItems list and turns button clicks into its commands. The model owns
 * the rows and the selection, and the widget is redrawn from it after each command that reports a
 * change. Selecting a row goes the other way, into the model, and then updates the buttons. The
 * model is held by reference and must outlive this widget.
 */
#include "ui/dialogs/frame/CSubItemListBox.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

CSubItemListBox::CSubItemListBox(modSubItems& list, std::string elementName, QWidget* parent)
    : QWidget(parent), m_model(list), m_elementName(std::move(elementName)) {
    m_list = new QListWidget(this);
    m_list->setObjectName("lstEntries");
    m_add = new QPushButton("&Add...", this);
    m_add->setObjectName("cmdAdd");
    m_edit = new QPushButton("&Edit...", this);
    m_edit->setObjectName("cmdEdit");
    m_delete = new QPushButton("Delete", this);
    m_delete->setObjectName("cmdDelete");
    m_up = new QToolButton(this);
    m_up->setObjectName("cmdMoveUp");
    m_up->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    m_up->setToolTip("Move Up");
    m_down = new QToolButton(this);
    m_down->setObjectName("cmdMoveDown");
    m_down->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    m_down->setToolTip("Move Down");

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_delete);
    auto* moves = new QHBoxLayout;
    moves->addWidget(m_up);
    moves->addWidget(m_down);
    moves->addStretch();
    buttons->addLayout(moves);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, [this] { Run(modSubItems::Add); });
    connect(m_edit, &QPushButton::clicked, this, [this] { Run(modSubItems::Edit); });
    connect(m_delete, &QPushButton::clicked, this, [this] { Run(modSubItems::Delete); });
    connect(m_up, &QToolButton::clicked, this, [this] { Run(modSubItems::MoveUp); });
    connect(m_down, &QToolButton::clicked, this, [this] { Run(modSubItems::MoveDown); });
    // The model must learn the new row first, because UpdateButtons asks it what is possible
    // there.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        m_model.Select(row);
        UpdateButtons();
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        // A double click bypasses the button, so its enabled state is checked here to follow the
        // same rule.
        if (m_edit->isEnabled())
            Run(modSubItems::Edit);
    });
    Refresh();
}

void CSubItemListBox::SetToolTips(const QString& add, const QString& edit, const QString& remove) {
    m_add->setToolTip(add);
    m_edit->setToolTip(edit);
    m_delete->setToolTip(remove);
}

void CSubItemListBox::HideMoveButtons() {
    m_up->hide();
    m_down->hide();
}

void CSubItemListBox::Refresh() {
    // Clearing and refilling change the current row; unblocked, those changes would reach Select
    // and replace the model's selection before it is read below.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const std::string& row : m_model.Rows())
        m_list->addItem(QString::fromStdString(row));
    m_list->setCurrentRow(m_model.Selected());
    // The blocked signal cannot update the buttons, so this is done directly, also when the list
    // is empty.
    UpdateButtons();
}

void CSubItemListBox::Run(int32_t command) {
    std::string subType;
    if (command == modSubItems::Add && m_chooseSubType) {
        // An empty optional means the user cancelled, and the model is then left untouched. An
        // empty string is still a choice and goes on to DoCommand.
        std::optional<std::string> chosen = m_chooseSubType();
        if (!chosen)
            return;
        subType = *chosen;
    }
    // Redrawing comes before Changed, so listeners find the list already showing the new rows.
    if (m_model.DoCommand(command, m_elementName, subType)) {
        Refresh();
        emit Changed();
    }
}

void CSubItemListBox::UpdateButtons() {
    m_edit->setEnabled(m_model.HasSelection());
    m_delete->setEnabled(m_model.HasSelection());
    m_up->setEnabled(m_model.CanMoveUp());
    m_down->setEnabled(m_model.CanMoveDown());
}
