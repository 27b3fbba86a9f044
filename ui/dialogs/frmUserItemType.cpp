/*
 * Shows a modal list of item types and returns the one chosen. The chooser object holds the rows
 * and the selection, the list widget mirrors them by row number, and accept or reject settles the
 * result before the dialog closes. ChooseUserItemType runs the whole sequence: construct,
 * AddItems, exec, read the result.
 */
#include "ui/dialogs/frmUserItemType.h"

#include "ui/controls/OkCancelButtons.h"

#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The site's user items show 36 rows; the short lists three.
constexpr int LongListHeight = 404;
constexpr int ShortListHeight = 120;

} // namespace

// Only a reference to the context is kept, so the context must outlive the form.
frmUserItemType::frmUserItemType(const ItemDialogContext& context, QWidget* owner)
    : QDialog(owner), m_context(context) {
    setObjectName("frmUserItemType");
    setWindowTitle("Choose Item Type");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel("&Item Type:", this);
    m_list = new QListWidget(this);
    m_list->setObjectName("lstType");
    label->setBuddy(m_list);
    layout->addWidget(label);
    layout->addWidget(m_list);
    const auto [ok, cancel] = AddOkCancelButtons(*this, *layout, "&OK");
    // Keeps the dialog at the layout's size, so it follows the list height that AddItems sets
    // later.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &frmUserItemType::accept);
    connect(cancel, &QPushButton::clicked, this, &frmUserItemType::reject);
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_chooser.Select(row); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &frmUserItemType::accept);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &frmUserItemType::OpenHelp);
}

// Call it once per form: the list is not cleared first, and list rows must keep the same numbers
// as the chooser's rows.
void frmUserItemType::AddItems(const std::string& listKey,
                               const CUserItemTypeChooser::SettingValue& setting) {
    m_chooser.AddItems(listKey, setting);
    for (const CUserItemTypeChooser::Row& row : m_chooser.Rows())
        m_list->addItem(QString::fromStdString(row.Label));
    m_list->setCurrentRow(m_chooser.SelectedRow());
    // Four rows or more take the long height, one to three the short one; an empty list keeps its
    // default.
    if (!m_chooser.Rows().empty())
        m_list->setFixedHeight(m_chooser.Rows().size() > 3 ? LongListHeight : ShortListHeight);
}

void frmUserItemType::accept() {
    m_chooser.OK();
    QDialog::accept();
}

// QDialog routes Escape here too, so the chooser is told of every cancel.
void frmUserItemType::reject() {
    m_chooser.Cancel();
    QDialog::reject();
}

void frmUserItemType::OpenHelp() {
    if (m_chooser.HelpPage().empty() || m_context.HelpFolder.empty())
        return;
    // A handler in the context takes precedence over the desktop's own viewer.
    const std::filesystem::path page = m_context.HelpFolder / m_chooser.HelpPage();
    if (m_context.OpenHelp)
        m_context.OpenHelp(page);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string())));
}

CQVUserItemTypeInfo ChooseUserItemType(const std::string& listKey,
                                       const CUserItemTypeChooser::SettingValue& setting,
                                       const ItemDialogContext& context, QWidget* owner) {
    frmUserItemType form(context, owner);
    form.AddItems(listKey, setting);
    // The result of exec is not needed, since the chooser already holds the outcome; the return
    // copies it before the form is destroyed.
    form.exec();
    return form.UserItemTypeInfo();
}
