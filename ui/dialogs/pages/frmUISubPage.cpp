/*
 * Builds the custom page dialog: a grid of page settings on top, the main content below it and a
 * box of page parts at the bottom. The constructor creates the widgets and binds them to m_model,
 * and ShowItem fills them from it. ShowItem also adapts the form to the item, since the model
 * decides whether the file name can be edited and whether the page section row appears. The page
 * parts box works on the model's page properties directly, so it has no line in Bind.
 */
#include "ui/dialogs/pages/frmUISubPage.h"

#include "ui/dialogs/frame/CPagePartsBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Width in pixels of the part list, which sits beside its text in the horizontal arrangement.
constexpr int PartListWidth = 130;

} // namespace

frmUISubPage::frmUISubPage(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUISubPage");
    setWindowTitle("Edit Custom Page");
    setSizeGripEnabled(true);
    // Build assigns the widget pointers that Bind uses, so the order matters.
    Build();
    Bind();
}

void frmUISubPage::Build() {
    auto* values = new QGridLayout;
    m_enabled = new QCheckBox("&Enabled", this);
    m_enabled->setObjectName("chkEnabled");
    values->addWidget(m_enabled, 0, 1);
    m_title = new QLineEdit(this);
    m_title->setObjectName("txtTitle");
    m_title->setToolTip("Title");
    AddGridRow(values, 1, "&Title:", m_title);
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName("txtFilename");
    m_fileName->setToolTip("Filename");
    AddGridRow(values, 2, "&Filename:", m_fileName);
    m_menu = new QComboBox(this);
    m_menu->setObjectName("cmbMenu");
    AddGridRow(values, 3, "&Menu:", m_menu);
    m_image = new QComboBox(this);
    m_image->setObjectName("cmbImage");
    AddGridRow(values, 4, "&Button Image:", m_image);
    m_pageSet = new QComboBox(this);
    m_pageSet->setObjectName("cmbPageSet");
    AddGridRow(values, 5, "&PageSet:", m_pageSet);
    m_pageSection = new QComboBox(this);
    m_pageSection->setObjectName("cmbPageSection");
    // The label is kept because ShowItem has to hide it along with its combo box.
    m_pageSectionLabel = AddGridRow(values, 6, "Page Section for Link:", m_pageSection);

    auto* content = new QGroupBox("Content", this);
    auto* contentLayout = new QVBoxLayout(content);
    auto* contentLabel = new QLabel("Main &Content:", content);
    m_mainContent = new QPlainTextEdit(content);
    m_mainContent->setObjectName("txtMainContent");
    m_mainContent->setToolTip("Main Content");
    contentLabel->setBuddy(m_mainContent);
    contentLayout->addWidget(contentLabel);
    contentLayout->addWidget(m_mainContent);

    // The named options must stay in the order in which their struct declares them, or the
    // initializer does not compile.
    m_pageParts = new CPagePartsBox("Page &Options", m_model.PageProperties(),
                                    {.Orientation = Qt::Horizontal,
                                     .ListExtent = PartListWidth,
                                     .PartToolTip = true,
                                     .CursorToStart = true},
                                    this);

    auto* body = new QVBoxLayout;
    body->addLayout(values);
    // The content and the page parts have equal stretch and share any extra height; the grid above
    // has none.
    body->addWidget(content, 1);
    body->addWidget(m_pageParts, 1);
    SetBody(body);
    resize(560, 560);
}

void frmUISubPage::Bind() {
    BindCheck(m_enabled, m_model.Frame().Enabled);
    BindText(m_title, m_model.Frame().Title);
    BindPageRows({m_fileName, m_menu, m_image});
    BindCombo(m_pageSet, m_model.Page().PageSet);
    BindText(m_mainContent, m_model.Page().Contents);
    BindPageSection(m_pageSection, m_model.Page().PageSection);
}

void frmUISubPage::ShowItem() {
    const CSubPageDialogModel& model = m_model;
    ShowCheck(m_enabled, model.Frame().Enabled);
    ShowText(m_title, model.Frame().Title);
    ShowPageRows({m_fileName, m_menu, m_image});
    // The main page's file name cannot change: a disabled box shows it greyed.
    m_fileName->setEnabled(!model.FileNameLocked());
    ShowCombo(m_pageSet, model.PageSetList(), model.Page().PageSet);
    ShowPageSection(m_pageSection, m_model.Page().PageSection);
    // Hiding a combo box does not hide its label, so both follow the same answer from the model.
    // Both are set on every call, so a row hidden earlier can come back.
    m_pageSection->setVisible(model.ShowsPageSection());
    m_pageSectionLabel->setVisible(model.ShowsPageSection());
    ShowText(m_mainContent, model.Page().Contents);
    m_pageParts->ShowParts();
}

QWidget* frmUISubPage::FirstFocus() const {
    return m_title;
}

// The box is recognized by its address. The main content has a fixed answer, the text of the page
// parts box asks the model, and any other box gets an empty string.
std::string frmUISubPage::MacroTypes(const QWidget* box) const {
    if (box == m_mainContent)
        return "TS";
    return box == m_pageParts->Text() ? m_model.PagePartEditContext() : std::string();
}
