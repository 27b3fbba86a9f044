/*
 * Builds the RSS feed dialog and ties its widgets to the model. Title, URL and the enabled flag
 * live in the model's Frame part, and the remaining values in its Feed part. The constructor lays
 * out the widgets and then binds them; ShowItem fills them from the same fields. A new setting
 * therefore needs a widget in Build, a binding in Bind and a line in ShowItem.
 */
#include "ui/dialogs/pages/frmUIRssFeed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

frmUIRssFeed::frmUIRssFeed(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUIRssFeed");
    setWindowTitle("Edit RSS Feed");
    Build();
    Bind();
}

void frmUIRssFeed::Build() {
    auto* feed = new QGroupBox(this);
    // Creating the grid on the group box makes it that box's layout, so the rows appear inside the
    // frame.
    auto* grid = new QGridLayout(feed);
    m_enabled = new QCheckBox("&Enabled", feed);
    m_enabled->setObjectName("chkEnabled");
    m_enabled->setChecked(true);
    grid->addWidget(m_enabled, 0, 1);
    m_title = new QLineEdit(feed);
    m_title->setObjectName("txtTitle");
    AddGridRow(grid, 1, "&Title:", m_title);
    m_showTitle = new QCheckBox("&Show Title", feed);
    m_showTitle->setObjectName("chkShowTitle");
    grid->addWidget(m_showTitle, 2, 1);
    m_pageSection = new QComboBox(feed);
    m_pageSection->setObjectName("cmbPageSection");
    AddGridRow(grid, 3, "Page Section:", m_pageSection);
    m_url = new QLineEdit(feed);
    m_url->setObjectName("txtUrl");
    m_url->setMinimumWidth(320);
    AddGridRow(grid, 4, "&URL:", m_url);
    m_maxEntries = new QLineEdit(feed);
    m_maxEntries->setObjectName("txtMaxEntries");
    m_maxEntries->setMaxLength(CRssFeedDialogModel::MaxEntriesLength);
    // Typing is limited to digits: after "12" an "a" is refused, while an empty box remains
    // acceptable. The validator does not filter text set by the program, so it is no check on what
    // a stored item contains. QLineEdit does not take ownership of a validator, so m_maxEntries is
    // made its parent and deletes it.
    m_maxEntries->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_maxEntries));
    m_maxEntries->setMaximumWidth(60);
    AddGridRow(grid, 5, "&Max Entries:", m_maxEntries);
    m_format = new QComboBox(feed);
    m_format->setObjectName("cmbFormat");
    AddGridRow(grid, 6, "&Feed Format:", m_format);
    m_userClass = new QLineEdit(feed);
    m_userClass->setObjectName("txtUserClass");
    AddGridRow(grid, 7, "User Class:", m_userClass);

    auto* body = new QVBoxLayout;
    // SetBody is given a layout, so the group box is wrapped in one.
    body->addWidget(feed);
    SetBody(body);
}

void frmUIRssFeed::Bind() {
    BindCheck(m_enabled, m_model.Frame().Enabled);
    BindText(m_title, m_model.Frame().Title);
    BindCheck(m_showTitle, m_model.Feed().ShowTitle);
    BindText(m_url, m_model.Frame().Url);
    BindText(m_maxEntries, m_model.Feed().MaxEntries);
    BindCombo(m_format, m_model.Feed().Format);
    BindText(m_userClass, m_model.Feed().UserClass);
    BindPageSection(m_pageSection, m_model.Feed().PageSection);
}

void frmUIRssFeed::ShowItem() {
    const CRssFeedDialogModel& model = m_model;
    ShowCheck(m_enabled, model.Frame().Enabled);
    ShowText(m_title, model.Frame().Title);
    ShowCheck(m_showTitle, model.Feed().ShowTitle);
    ShowPageSection(m_pageSection, m_model.Feed().PageSection);
    ShowText(m_url, model.Frame().Url);
    ShowText(m_maxEntries, model.Feed().MaxEntries);
    ShowCombo(m_format, model.FormatList(), model.Feed().Format);
    ShowText(m_userClass, model.Feed().UserClass);
}

QWidget* frmUIRssFeed::FirstFocus() const {
    return m_title;
}
