/*
 * Builds the form that edits a custom page and keeps it in step with its model. The constructor
 * lays out the controls and connects them; ShowItem fills them from the model, and edits return
 * through the bindings. The page options share one text box, whose content follows the row
 * selected in the parts list. MacroTypes tells a caller which macro types belong to a given text
 * box.
 */
#include "ui/dialogs/frmUISubPage.h"

#include "ui/controls/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int PartListWidth = 130;

} // namespace

// CItemDialogFrame is constructed before m_model, so the model must not be read until the body
// runs. Bind needs the widgets made by Build, hence the order of the two calls.
frmUISubPage::frmUISubPage(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUISubPage");
    setWindowTitle("Edit Custom Page");
    setSizeGripEnabled(true);
    Build();
    Bind();
}

void frmUISubPage::Build() {
    auto* values = new QGridLayout;
    // Puts a caption and its field in one grid row. The buddy link lets the caption's "&" shortcut
    // move the focus to the field, and the caption is returned for callers that must hide it
    // later.
    auto addRow = [this, values](int row, const char* label, QWidget* field) {
        auto* caption = new QLabel(label, this);
        caption->setBuddy(field);
        values->addWidget(caption, row, 0);
        values->addWidget(field, row, 1);
        return caption;
    };
    m_enabled = new QCheckBox("&Enabled", this);
    m_enabled->setObjectName("chkEnabled");
    values->addWidget(m_enabled, 0, 1);
    m_title = new QLineEdit(this);
    m_title->setObjectName("txtTitle");
    m_title->setToolTip("Title");
    addRow(1, "&Title:", m_title);
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName("txtFilename");
    m_fileName->setToolTip("Filename");
    addRow(2, "&Filename:", m_fileName);
    m_menu = new QComboBox(this);
    m_menu->setObjectName("cmbMenu");
    addRow(3, "&Menu:", m_menu);
    m_image = new QComboBox(this);
    m_image->setObjectName("cmbImage");
    addRow(4, "&Button Image:", m_image);
    m_pageSet = new QComboBox(this);
    m_pageSet->setObjectName("cmbPageSet");
    addRow(5, "&PageSet:", m_pageSet);
    m_pageSection = new QComboBox(this);
    m_pageSection->setObjectName("cmbPageSection");
    // This caption is the one kept, because ShowItem hides it together with its box.
    m_pageSectionLabel = addRow(6, "Page Section for Link:", m_pageSection);

    auto* content = new QGroupBox("Content", this);
    auto* contentLayout = new QVBoxLayout(content);
    auto* contentLabel = new QLabel("Main &Content:", content);
    m_mainContent = new QPlainTextEdit(content);
    m_mainContent->setObjectName("txtMainContent");
    m_mainContent->setToolTip("Main Content");
    contentLabel->setBuddy(m_mainContent);
    contentLayout->addWidget(contentLabel);
    contentLayout->addWidget(m_mainContent);

    auto* options = new QGroupBox("Page &Options", this);
    auto* optionsLayout = new QHBoxLayout(options);
    m_pageParts = new QListWidget(options);
    m_pageParts->setObjectName("lstPageItems");
    // A maximum, not a fixed width: the list may be narrower, and the stretch of 1 gives the spare
    // room to the text box.
    m_pageParts->setMaximumWidth(PartListWidth);
    m_pagePart = new QPlainTextEdit(options);
    m_pagePart->setObjectName("txtPageProps");
    optionsLayout->addWidget(m_pageParts);
    optionsLayout->addWidget(m_pagePart, 1);

    auto* body = new QVBoxLayout;
    body->addLayout(values);
    body->addWidget(content, 1);
    body->addWidget(options, 1);
    SetBody(body);
    // Only the starting size; the size grip lets the user change it.
    resize(560, 560);
}

void frmUISubPage::Bind() {
    BindCheck(m_enabled, m_model.Frame().Enabled);
    BindText(m_title, m_model.Frame().Title);
    BindFileName(m_fileName, m_model.Frame().Url);
    BindCombo(m_menu, m_model.Frame().Menu);
    BindCombo(m_image, m_model.Frame().Image);
    BindCombo(m_pageSet, m_model.Page().PageSet);
    BindText(m_mainContent, m_model.Page().Contents);
    // The section is passed on as a list index through a setter, not bound to a field like the
    // boxes above. The signal fires only for the user's own choice, so filling the box in code
    // does not call the setter.
    connect(m_pageSection, &QComboBox::activated, this,
            [this](int index) { m_model.SetPageSectionIndex(index); });
    // Selecting in the model comes first; in the other order ShowPart would display the part just
    // left.
    connect(m_pageParts, &QListWidget::currentRowChanged, this, [this](int row) {
        m_model.PageProperties().SelectRow(row);
        ShowPart();
    });
    // Stores each change at once into the selected part, so switching rows or pressing OK needs no
    // extra save step. Line ends go through CrLf because the editor returns "\n".
    connect(m_pagePart, &QPlainTextEdit::textChanged, this, [this] {
        m_model.PageProperties().StorePart(
            CItemDialogModel::CrLf(m_pagePart->toPlainText().toStdString()));
    });
}

// Reading through a const reference picks the model's const accessors.
void frmUISubPage::ShowItem() {
    const CSubPageDialogModel& model = m_model;
    ShowCheck(m_enabled, model.Frame().Enabled);
    ShowText(m_title, model.Frame().Title);
    ShowText(m_fileName, model.Frame().Url);
    // The main page's file name cannot change: a disabled box shows it greyed.
    m_fileName->setEnabled(!model.FileNameLocked());
    ShowCombo(m_menu, model.MenuChoices(), model.Frame().Menu);
    ShowCombo(m_image, model.ImageChoices(), model.Frame().Image);
    ShowCombo(m_pageSet, model.PageSetList(), model.Page().PageSet);
    ShowCombo(m_pageSection, model.PageSectionList(), model.PageSectionIndex());
    // Box and caption are switched by the same test; hiding the box alone would leave its caption
    // standing in the grid.
    m_pageSection->setVisible(model.ShowsPageSection());
    m_pageSectionLabel->setVisible(model.ShowsPageSection());
    ShowText(m_mainContent, model.Page().Contents);
    ShowPageParts(m_pageParts, model.PageProperties());
    // Needed even after the list is filled, since an unchanged row raises no signal to bring the
    // text along.
    ShowPart();
}

void frmUISubPage::ShowPart() {
    const CQVPageProperties& parts = m_model.PageProperties();
    ShowText(m_pagePart, parts.SelectedText());
    // Places the cursor before the first character, so each part is read from its beginning.
    m_pagePart->moveCursor(QTextCursor::Start);
    // The box is shared by all parts, so its tooltip names the one now shown.
    m_pagePart->setToolTip(Q(parts.SelectedName()));
}

QWidget* frmUISubPage::FirstFocus() const {
    return m_title;
}

// Compares widget pointers: the main content has a fixed answer, while the page part box asks the
// model on each call because its answer can change with the selected part. Any other widget gets
// an empty string.
std::string frmUISubPage::MacroTypes(const QWidget* box) const {
    if (box == m_mainContent)
        return "TS";
    return box == m_pagePart ? m_model.PagePartEditContext() : std::string();
}
