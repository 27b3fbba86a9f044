/*
 * Searches the site's items and lets the user go through the hits. Find fills m_find and then the
 * list in the same order, so a row number leads back to an item's id, which goes to the Select or
 * Edit callback. Moving in the list selects; a double-click, Enter or F7 edits. The window's place
 * is restored when it is made and stored when it is destroyed.
 */
#include "ui/window/frmItemFind.h"

#include "ui/window/ChildWindowPlacement.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

frmItemFind::frmItemFind(CQVProgram& program, CQVDFile& site, Callbacks callbacks, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_program(program), m_site(site), m_callbacks(std::move(callbacks)) {
    setObjectName("frmItemFind");
    setWindowTitle("Find Items");
    setModal(false);
    auto* grid = new QGridLayout(this);
    m_lblTitle = new QLabel("Find &What:", this);
    m_lblTitle->setObjectName("lblTitle");
    m_txtFindWhat = new QLineEdit(this);
    m_txtFindWhat->setObjectName("txtFindWhat");
    m_txtFindWhat->setToolTip("Text to find");
    m_lblTitle->setBuddy(m_txtFindWhat);
    m_cmdFind = new QPushButton("&Find", this);
    m_cmdFind->setObjectName("cmdFind");
    // With no default button in the window, Enter is left to eventFilter, which gives it one
    // meaning in the field and another in the list.
    m_cmdFind->setAutoDefault(false);
    m_lstItems = new QListWidget(this);
    m_lstItems->setObjectName("lstItems");
    m_lstItems->setToolTip("List of items found");
    m_cmdDone = new QPushButton("&Done", this);
    m_cmdDone->setObjectName("cmdDone");
    m_cmdDone->setAutoDefault(false);
    grid->addWidget(m_lblTitle, 0, 0, 1, 2);
    grid->addWidget(m_txtFindWhat, 1, 0);
    grid->addWidget(m_cmdFind, 1, 1);
    grid->addWidget(m_lstItems, 2, 0, 1, 2);
    grid->addWidget(m_cmdDone, 3, 1);
    grid->setColumnStretch(0, 1);

    connect(m_cmdFind, &QPushButton::clicked, this, &frmItemFind::Find);
    connect(m_cmdDone, &QPushButton::clicked, this, &QDialog::hide);
    connect(m_txtFindWhat, &QLineEdit::textChanged, this, &frmItemFind::EnableFind);
    connect(m_lstItems, &QListWidget::currentRowChanged, this, &frmItemFind::SelectCurrent);
    // A click on the row that is already current changes no row, so this signal is needed to
    // select its item again; a click on another row raises both.
    connect(m_lstItems, &QListWidget::itemClicked, this, &frmItemFind::SelectCurrent);
    connect(m_lstItems, &QListWidget::itemDoubleClicked, this, &frmItemFind::EditCurrent);
    m_txtFindWhat->installEventFilter(this);
    m_lstItems->installEventFilter(this);

    resize(320, 300);
    ChildWindowPlacement::Restore(*this, m_program, PlacementKey);
    EnableFind();
}

frmItemFind::~frmItemFind() {
    ChildWindowPlacement::Store(*this, m_program, PlacementKey);
}

void frmItemFind::Find() {
    m_lstItems->clear();
    // The list is already empty when the search is refused, so old hits do not stay beside the
    // message.
    if (!m_find.Find(m_site, m_txtFindWhat->text().toStdString())) {
        if (m_callbacks.Message)
            m_callbacks.Message(CQVItemFind::BothQuotesMessage);
        return;
    }
    // The list shows the results without selecting any while it fills.
    {
        const QSignalBlocker blocker(m_lstItems);
        for (const CQVItemFind::Found& found : m_find.Results())
            m_lstItems->addItem(QString::fromStdString(found.Title));
    }
    if (m_lstItems->count() > 0) {
        // Signals are on again here, so the first hit is selected at once through SelectCurrent.
        m_lstItems->setCurrentRow(0);
        m_lstItems->setFocus();
    }
}

void frmItemFind::Clear() {
    m_find.Clear();
    m_lstItems->clear();
    // Raises textChanged if there was text, so EnableFind also disables the Find button.
    m_txtFindWhat->clear();
}

void frmItemFind::EnableFind() {
    m_cmdFind->setEnabled(!m_txtFindWhat->text().isEmpty());
}

std::string frmItemFind::CurrentId() const {
    // Works only while the rows match m_find's results one for one, so the list must not be sorted
    // or filtered on its own.
    return m_find.IdAt(m_lstItems->currentRow());
}

void frmItemFind::SelectCurrent() {
    const std::string id = CurrentId();
    if (!id.empty() && m_callbacks.Select)
        m_callbacks.Select(id);
}

void frmItemFind::EditCurrent() {
    const std::string id = CurrentId();
    if (!id.empty() && m_callbacks.Edit)
        m_callbacks.Edit(id);
}

bool frmItemFind::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched == m_txtFindWhat) {
            if (m_cmdFind->isEnabled())
                Find();
            // Enter is used up even while Find is disabled, so it does not travel on to the
            // dialog.
            return true;
        }
        if (enter && watched == m_lstItems) {
            EditCurrent();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmItemFind::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F7:
        EditCurrent();
        return;
    case Qt::Key_F1:
        if (m_callbacks.HelpOpen)
            m_callbacks.HelpOpen(HelpPage);
        return;
    default:
        // Escape goes on to QDialog, which hides the window.
        QDialog::keyPressEvent(event);
    }
}
