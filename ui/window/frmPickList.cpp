/*
 * Lets the user search a pick list by name and take one person from the rows found. Search fills
 * the grid from CTMGPickList, and SelectCurrent or Cancel sets the return code that decides
 * whether PickedID and PickedName give anything. The dialog object is meant to be shown
 * repeatedly: text and rows stay between showings, while ShowModal clears the return code each
 * time. Keys arrive by two ways, the event filter for the search text and the grid, and
 * keyPressEvent for the rest.
 */
#include "ui/window/frmPickList.h"

#include "tmg/CTMGPickList.h"
#include "ui/controls/QtText.h"
#include "ui/window/WindowSizeAndPosition.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter.
bool IsEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

frmPickList::frmPickList(const CTMGPickList& pickList, UserSettings& settings, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_pickList(pickList), m_stored(settings) {
    setWindowTitle("Search for Person by Name");
    setSizeGripEnabled(true);
    Build();
    // The key comes before the first read through m_stored. The design widths go in before
    // RestoreGrid, so that stored widths can replace them.
    m_stored.SetRegistryKey(DefaultRegistryKey);
    SetDesignWidths();
    WindowSizeAndPosition::RestoreGrid(m_stored, *m_grid->header());
}

// The position is saved only if ShowModal has placed the window; one that was never shown would
// otherwise overwrite the stored position with a meaningless one. The grid's columns are saved in
// either case.
frmPickList::~frmPickList() {
    if (m_placed)
        WindowSizeAndPosition::SavePosition(m_stored, *this);
    WindowSizeAndPosition::SaveGrid(m_stored, *m_grid->header());
}

void frmPickList::Build() {
    auto* layout = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel("Surname, Given:", this));
    m_target = new QLineEdit(this);
    m_target->setObjectName("txtTarget");
    // The filter sees keys before the line edit does, which lets Enter start the search from here.
    m_target->installEventFilter(this);
    searchRow->addWidget(m_target, 1);
    m_search = new QPushButton("&Search", this);
    m_search->setObjectName("cmdSearch");
    m_search->setAutoDefault(false);
    m_search->setEnabled(false);
    searchRow->addWidget(m_search);
    layout->addLayout(searchRow);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    m_grid = new QTreeWidget(this);
    m_grid->setObjectName("ng");
    m_grid->setRootIsDecorated(false);
    m_grid->setUniformRowHeights(true);
    m_grid->setAllColumnsShowFocus(true);
    m_grid->setHeaderLabels({"P", "Name", "#", "Birth", "Death", "Father", "Mother"});
    m_grid->header()->setStretchLastSection(false);
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_select = new QPushButton("&Select", this);
    m_select->setObjectName("cmdSelect");
    m_select->setAutoDefault(false);
    m_select->setEnabled(false);
    m_cancel = new QPushButton("&Cancel", this);
    m_cancel->setObjectName("cmdCancel");
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_select);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    layout->addWidget(m_status);
    resize(640, 420);

    connect(m_search, &QPushButton::clicked, this, &frmPickList::Search);
    connect(m_select, &QPushButton::clicked, this, &frmPickList::SelectCurrent);
    connect(m_cancel, &QPushButton::clicked, this, &frmPickList::Cancel);
    connect(m_target, &QLineEdit::textChanged, this, &frmPickList::CleanTarget);
    connect(m_grid, &QTreeWidget::itemDoubleClicked, this, &frmPickList::SelectCurrent);
    // Filling or clearing the grid changes the current item, so the Select button follows the rows
    // without a call from Search.
    connect(m_grid, &QTreeWidget::currentItemChanged, this, &frmPickList::UpdateButtons);
}

// Fixed columns are measured from sample texts in the grid's font, and the name column takes what
// is left. Its entry in widths is 0 so that it does not count in others. At the initial width of
// 640, others of 420 leave 640 - 40 - 420 = 180 for the name; others of 520 would leave 80, which
// is raised to 100. Build must have run first, as it creates the grid and sets the window's size.
void frmPickList::SetDesignWidths() {
    const QFontMetrics metrics(m_grid->font());
    const int pad = 12;
    const int idWidth = metrics.horizontalAdvance("12345W") + pad;
    const int dateWidth = metrics.horizontalAdvance("W99 Aug 2000") + pad;
    const int widths[Columns] = {
        metrics.horizontalAdvance(" P ") + pad, 0, idWidth, dateWidth, dateWidth, idWidth, idWidth};
    int others = 0;
    for (int column = 0; column < Columns; ++column)
        others += widths[column];
    for (int column = 0; column < Columns; ++column)
        m_grid->setColumnWidth(column, column == ColName ? std::max(100, width() - 40 - others)
                                                         : widths[column]);
    const Qt::Alignment alignments[Columns] = {Qt::AlignHCenter, Qt::AlignLeft,    Qt::AlignRight,
                                               Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight,
                                               Qt::AlignRight};
    for (int column = 0; column < Columns; ++column)
        m_grid->headerItem()->setTextAlignment(column, alignments[column] | Qt::AlignVCenter);
}

// Placement happens on the first showing only, so later ones keep the place the user gave the
// window. The code is reset to 0 before exec, or an earlier pick would still count if the dialog
// closed by another way.
int16_t frmPickList::ShowModal() {
    if (!m_placed) {
        WindowSizeAndPosition::RestoreOrCenter(m_stored, *this);
        m_placed = true;
    }
    m_returnCode = 0;
    exec();
    return m_returnCode;
}

// With no rows yet the user has to type first, so the search text gets the focus.
void frmPickList::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    UpdateButtons();
    if (m_returnCode == 0 && m_grid->topLevelItemCount() == 0)
        FocusTarget();
}

void frmPickList::Search() {
    m_status->showMessage("Searching...");
    const CTMGPickList::SearchResult result =
        m_pickList.Search(m_target->text().toStdString(), m_maxNames);
    // Painting is held while the rows are replaced; both ways out below must turn it on again or
    // the grid would stay frozen.
    m_grid->setUpdatesEnabled(false);
    m_grid->clear();
    const Qt::Alignment alignments[Columns] = {Qt::AlignHCenter, Qt::AlignLeft,    Qt::AlignRight,
                                               Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight,
                                               Qt::AlignRight};
    QList<QTreeWidgetItem*> items;
    for (const CTMGPickList::Row* row : result.Rows) {
        auto* item = new QTreeWidgetItem(QStringList{
            row->Primary ? "*" : "", Q(row->PickName), QString::number(row->RefID),
            Q(m_dates.FormatDateAbbrev(row->PBirth)), Q(m_dates.FormatDateAbbrev(row->PDeath)),
            QString::number(row->Father), QString::number(row->Mother)});
        for (int column = 0; column < Columns; ++column)
            item->setTextAlignment(column, alignments[column] | Qt::AlignVCenter);
        // The ID is kept as a number beside the row's text, so SelectCurrent need not parse a
        // column. Nothing in the grid points back to the result's rows.
        item->setData(0, Qt::UserRole, row->RefID);
        items.append(item);
    }
    m_grid->addTopLevelItems(items);
    m_status->showMessage(Q(result.StatusText()));
    if (items.isEmpty()) {
        m_grid->setUpdatesEnabled(true);
        // Sets the focus directly: FocusTarget would make the event filter clear the status text
        // just shown.
        m_target->setFocus();
        return;
    }
    // With the first row current and the grid focused, a second Enter takes that person at once.
    m_grid->setCurrentItem(items.front());
    m_grid->setUpdatesEnabled(true);
    m_grid->setFocus();
}

bool frmPickList::HasCurrentRow() const {
    return m_grid->topLevelItemCount() > 0 && m_grid->currentItem() != nullptr;
}

// Shared by the Select button, a double click, Enter in the grid and F9. Without a current row it
// does nothing and the dialog stays open.
void frmPickList::SelectCurrent() {
    if (!HasCurrentRow())
        return;
    const QTreeWidgetItem* item = m_grid->currentItem();
    m_pickedID = item->data(0, Qt::UserRole).toInt();
    m_pickedName = item->text(ColName).toStdString();
    m_returnCode = 1;
    // Moves the focus before the window hides, so that the next showing starts in the search text
    // with its old content selected for overtyping.
    FocusTarget();
    accept();
}

// Code 2 makes PickedID return 0 and PickedName an empty text, even if an earlier showing picked
// someone.
void frmPickList::Cancel() {
    FocusTarget();
    m_returnCode = 2;
    reject();
}

// Only sets a request; the event filter carries it out and clears it when the search text next
// receives the focus.
void frmPickList::FocusTarget() {
    m_selectAll = true;
    m_target->setFocus();
}

void frmPickList::UpdateButtons() {
    m_search->setEnabled(!m_target->text().trimmed().isEmpty());
    m_select->setEnabled(HasCurrentRow());
}

// Takes line breaks out of pasted text. setText emits textChanged and so calls this method again
// with clean text; that inner call updates the buttons, and the outer one only puts the caret
// back. With "Smith,\r\nJohn" and the caret at 12, the cleaned text has 10 characters and the
// caret goes to 10.
void frmPickList::CleanTarget() {
    QString text = m_target->text();
    const QString cleaned = text.remove('\r').remove('\n');
    if (cleaned != m_target->text()) {
        const int caret = std::min<int>(m_target->cursorPosition(), cleaned.size());
        m_target->setText(cleaned);
        m_target->setCursorPosition(caret);
        return;
    }
    UpdateButtons();
}

QString frmPickList::StatusText() const {
    return m_status->currentMessage();
}

// Returning true ends the handling of a key. Enter in the search text is swallowed even while
// Search is disabled, so it goes no further.
bool frmPickList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_target && event->type() == QEvent::FocusIn && m_selectAll) {
        m_selectAll = false;
        m_status->clearMessage();
        // After the focus change, or the click that gave the focus places the caret again.
        QTimer::singleShot(0, m_target, &QLineEdit::selectAll);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_target && IsEnter(key)) {
            if (m_search->isEnabled())
                Search();
            return true;
        }
        if (watched == m_grid && IsEnter(key)) {
            SelectCurrent();
            return true;
        }
        if (key->key() == Qt::Key_F2) {
            m_target->setFocus();
            return true;
        }
        if (key->key() == Qt::Key_F9) {
            SelectCurrent();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Gets the keys pressed while a button has the focus and those the filter let through. Escape must
// go through Cancel: QDialog's own handling would only reject, leaving the return code at 0 and
// the focus where it was.
void frmPickList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Cancel();
        return;
    }
    if (event->key() == Qt::Key_F2) {
        m_target->setFocus();
        return;
    }
    if (event->key() == Qt::Key_F9) {
        SelectCurrent();
        return;
    }
    if (IsEnter(event))
        return; // no default button: Enter acts only in the search text and the grid
    QDialog::keyPressEvent(event);
}
