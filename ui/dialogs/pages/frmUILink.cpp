/*
 * Builds one form for all link modes and adapts it to the mode of the loaded item. Build creates
 * every control, Bind ties them to the model's frame and link values, and ShowItem sets captions,
 * visibility and input limits from the model before it fills the boxes. FindPerson goes the other
 * way round: the model changes the address value first and the box is then refreshed.
 */
#include "ui/dialogs/pages/frmUILink.h"

#include "ui/controls/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A TMG ID box is narrow; an address box takes the row.
constexpr int IdBoxWidth = 90;

} // namespace

// m_model is constructed after the base, which must therefore only keep the reference it is given.
// Bind uses the widgets and the model, so it follows Build.
frmUILink::frmUILink(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUILink");
    setWindowTitle("Edit User Link");
    Build();
    Bind();
}

void frmUILink::Build() {
    auto* link = new QGroupBox("Link", this);
    auto* grid = new QGridLayout(link);

    m_enabled = new QCheckBox("&Enabled", link);
    m_enabled->setObjectName("chkEnabled");
    m_enabled->setChecked(true);
    grid->addWidget(m_enabled, 0, 1);

    m_title = new QLineEdit(link);
    m_title->setObjectName("txtTitle");
    m_title->setToolTip("Title");
    m_titleLabel = AddGridRow(grid, 1, "&Title:", m_title);

    auto* urlRow = new QWidget(link);
    auto* urlLayout = new QHBoxLayout(urlRow);
    urlLayout->setContentsMargins(0, 0, 0, 0);
    m_url = new QLineEdit(urlRow);
    m_url->setObjectName("txtUrl");
    m_findPerson = new QToolButton(urlRow);
    m_findPerson->setObjectName("picFindPerson");
    m_findPerson->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Stays hidden until ShowItem finds a person mode.
    m_findPerson->hide();
    urlLayout->addWidget(m_url, 1);
    urlLayout->addWidget(m_findPerson);
    // Takes the spare width when ShowItem sets the box's stretch to 0, so the button stays right
    // beside a narrow TMG ID box.
    urlLayout->addStretch();
    m_urlLayout = urlLayout;
    m_urlLabel = AddGridRow(grid, 2, "&HRef:", urlRow);
    // The grid row holds the container, so the label's shortcut has to be pointed at the edit box
    // itself.
    m_urlLabel->setBuddy(m_url);

    m_menu = new QComboBox(link);
    m_menu->setObjectName("cboMenu");
    AddGridRow(grid, 3, "&Menu:", m_menu);
    m_image = new QComboBox(link);
    m_image->setObjectName("cboImage");
    AddGridRow(grid, 4, "&Button Image:", m_image);
    m_pageSection = new QComboBox(link);
    m_pageSection->setObjectName("cboPageSection");
    // The label is kept because ShowItem hides it together with its box; the same holds for
    // Generations.
    m_pageSectionLabel = AddGridRow(grid, 5, "Page Section:", m_pageSection);
    m_generations = new QComboBox(link);
    m_generations->setObjectName("cboGenerations");
    m_generations->setMaximumWidth(IdBoxWidth);
    m_generationsLabel = AddGridRow(grid, 6, "Generations:", m_generations);
    m_target = new QCheckBox("Add Target=Top", link);
    m_target->setObjectName("chkTarget");
    grid->addWidget(m_target, 7, 1);

    auto* describe = new QGroupBox(this);
    auto* describeLayout = new QVBoxLayout(describe);
    auto* describeLabel = new QLabel("&Description:", describe);
    m_description = new QPlainTextEdit(describe);
    m_description->setObjectName("txtDescription");
    m_description->setToolTip("Description");
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    describeLabel->setBuddy(m_description);
    describeLayout->addWidget(describeLabel);
    describeLayout->addWidget(m_description);

    m_lockedNote = new QLabel(CLinkDialogModel::LockedNote, this);
    m_lockedNote->setObjectName("lblLocked");
    m_lockedNote->setAlignment(Qt::AlignCenter);

    auto* body = new QVBoxLayout;
    body->addWidget(link);
    body->addWidget(describe);
    body->addWidget(m_lockedNote);
    SetBody(body);
}

void frmUILink::Bind() {
    BindCheck(m_enabled, m_model.Frame().Enabled);
    BindText(m_title, m_model.Frame().Title);
    BindText(m_url, m_model.Frame().Url);
    BindCombo(m_menu, m_model.Frame().Menu);
    BindCombo(m_image, m_model.Frame().Image);
    BindCombo(m_generations, m_model.Link().Generations);
    BindCheck(m_target, m_model.Link().TargetTop);
    BindText(m_description, m_model.Link().Description);
    BindPageSection(m_pageSection, m_model.Link().PageSection);
    connect(m_findPerson, &QToolButton::clicked, this, &frmUILink::FindPerson);
}

void frmUILink::ShowItem() {
    // The const reference picks the const overloads, so filling boxes from it cannot change the
    // item; only the page section is passed through m_model.
    const CLinkDialogModel& model = m_model;
    m_titleLabel->setText(Q(model.TitleLabel()));
    m_urlLabel->setText(Q(model.UrlLabel()));
    m_url->setToolTip(Q(model.UrlToolTip()));
    m_url->setReadOnly(model.UrlLocked());
    m_title->setReadOnly(false);
    // A locked box shows the button face, as a read-only box should.
    m_url->setBackgroundRole(model.UrlLocked() ? QPalette::Button : QPalette::Base);
    m_url->setAutoFillBackground(model.UrlLocked());
    // Letters are refused while typing, but an empty box still matches; Missing is what asks for
    // an ID.
    if (model.UrlDigitsOnly()) {
        m_url->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_url));
        m_url->setMaximumWidth(IdBoxWidth);
    }
    // An address takes the row; a TMG ID box stays narrow with its button beside it.
    m_urlLayout->setStretchFactor(m_url, model.UrlDigitsOnly() ? 0 : 1);
    m_findPerson->setVisible(model.ShowsFindPerson());
    m_target->setVisible(model.ShowsTarget());
    m_lockedNote->setVisible(model.ShowsLockedNote());
    m_pageSection->setVisible(model.ShowsPageSection());
    m_pageSectionLabel->setVisible(model.ShowsPageSection());
    m_generations->setVisible(model.ShowsGenerations());
    m_generationsLabel->setVisible(model.ShowsGenerations());

    ShowCheck(m_enabled, model.Frame().Enabled);
    ShowText(m_title, model.Frame().Title);
    ShowText(m_url, model.Frame().Url);
    ShowCombo(m_menu, model.MenuChoices(), model.Frame().Menu);
    ShowCombo(m_image, model.ImageChoices(), model.Frame().Image);
    ShowPageSection(m_pageSection, m_model.Link().PageSection);
    // Filled even when hidden; the list is empty unless the item is a pedigree link.
    ShowCombo(m_generations, model.GenerationsList(), model.Link().Generations);
    ShowCheck(m_target, model.Link().TargetTop);
    ShowText(m_description, model.Link().Description);
}

// The title can be edited in every mode, while the address box may be read-only.
QWidget* frmUILink::FirstFocus() const {
    return m_title;
}

// With no person chosen the address box keeps its text. On success the model already holds the new
// ID, so the box is refreshed from it, and UpdateOK runs after that because the ID may fill a
// value Missing asked for.
void frmUILink::FindPerson() {
    if (m_model.FindPerson())
        ShowText(m_url, m_model.Frame().Url);
    UpdateOK();
}
