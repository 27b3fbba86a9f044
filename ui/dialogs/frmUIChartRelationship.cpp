/*
 * Lays out the relationship chart dialog and ties it to its model. The constructor builds three
 * group boxes, with link and page content on the left and chart options on the right, and binds
 * the widgets once all of them exist. ShowItem fills them from the model, while the bindings carry
 * the user's input the other way. The item class decides which of two groups is visible, and a
 * person search writes to the model first and then to its box.
 */
#include "ui/dialogs/frmUIChartRelationship.h"

#include "ui/controls/QtText.h"
#include "ui/dialogs/CPagePartsBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Model = CChartRelationshipDialogModel;

// Four digits reach 9999 at most; both box sizes use this limit.
constexpr int MaxSizeDigits = 4;

// Makes the label by hand, with the field's parent as its own, so the field must already sit in
// its group box. The buddy is needed for the "&" letter in the caption to move the focus to the
// field.
void AddRow(QFormLayout* form, const char* caption, QWidget* field) {
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    form->addRow(label, field);
}

} // namespace

// m_model is constructed after the base class, so the base may keep the reference it gets here but
// not use the model yet.
frmUIChartRelationship::frmUIChartRelationship(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUIChartRelationship");
    setWindowTitle("Edit Relationship Chart");
    auto* left = new QVBoxLayout;
    left->addWidget(BuildLink());
    // The stretch of 1 gives the spare height to the page content, while the link box keeps to the
    // height it needs.
    left->addWidget(BuildPageContent(), 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(BuildOptions(), 1);
    SetBody(body);
    Bind();
}

QWidget* frmUIChartRelationship::BuildLink() {
    auto* link = new QGroupBox("Link", this);
    auto* form = new QFormLayout(link);
    const LinkRows linkRows = AddLinkRows(form, link, "Chart Title");
    m_enabled = linkRows.Enabled;
    m_title = linkRows.Title;
    m_itemClass = NamedCombo(link, "cmbItemClass");
    AddRow(form, "&Item Class:", m_itemClass);
    // The page-item and content-item groups share one place; one shows at a time.
    m_pageGroup = new QGroupBox(link);
    auto* page = new QFormLayout(m_pageGroup);
    const PageRows pageRows = AddPageRows(page, m_pageGroup, "txtFilename", "Page Filename");
    m_fileName = pageRows.FileName;
    m_menu = pageRows.Menu;
    m_image = pageRows.Image;
    m_contentGroup = new QGroupBox(link);
    auto* content = new QFormLayout(m_contentGroup);
    m_showTitle = new QCheckBox("Show Title", m_contentGroup);
    m_showTitle->setObjectName("chkShowTitle");
    // With an empty label text the check box lines up with the fields, not with the captions.
    content->addRow(QString(), m_showTitle);
    m_align = NamedCombo(m_contentGroup, "cmcAlignment");
    // Editable, so that an alignment outside the offered choices can be typed; it therefore needs
    // the editable variants of the bind and show calls.
    m_align->setEditable(true);
    AddRow(content, "Alignment:", m_align);
    m_clear = NamedCombo(m_contentGroup, "cmbClear");
    AddRow(content, "C&lear:", m_clear);
    form->addRow(m_pageGroup);
    form->addRow(m_contentGroup);
    m_chartList = new QCheckBox("Show in Person Entry Chart List", link);
    m_chartList->setObjectName("chkPersonPageChartList");
    form->addRow(QString(), m_chartList);
    return link;
}

QWidget* frmUIChartRelationship::BuildPageContent() {
    // The box is handed the model's page properties directly, so Bind has no line for it and
    // ShowItem only tells it to show its parts.
    m_pageParts = new CPagePartsBox(
        "Page Content", m_model.PageProperties(),
        {.Orientation = Qt::Vertical, .ListExtent = 110, .AlwaysScrollBar = true}, this);
    m_pageParts->Text()->setToolTip("Index Description");
    return m_pageParts;
}

QWidget* frmUIChartRelationship::BuildOptions() {
    auto* options = new QGroupBox("Chart Options", this);
    auto* form = new QFormLayout(options);
    // Builds one person row, a number box with a search button, and returns the box. AddRow does
    // not fit here: the form holds the surrounding row widget, but the label's buddy has to be the
    // box inside it.
    auto personRow = [this, options, form](const char* caption, const char* name, const char* tip,
                                           const char* button, bool first) {
        auto* row = new QWidget(options);
        auto* layout = new QHBoxLayout(row);
        // Without this the nested layout would add its own margins and the row would sit out of
        // line with the others.
        layout->setContentsMargins(0, 0, 0, 0);
        QLineEdit* box = DigitsOnlyBox(row, name, tip, 0);
        auto* find = new QToolButton(row);
        find->setObjectName(button);
        find->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        // first is captured by value because the parameter is gone by the time the button is
        // clicked.
        connect(find, &QToolButton::clicked, this, [this, first] { FindPerson(first); });
        layout->addWidget(box);
        layout->addWidget(find);
        layout->addStretch();
        auto* label = new QLabel(caption, options);
        label->setBuddy(box);
        form->addRow(label, row);
        return box;
    };
    m_person1 = personRow("Person &1:", "txtPerson1", "TMG ID of Person 1", "picFindPerson1", true);
    m_person2 =
        personRow("Person &2:", "txtPerson2", "TMG ID of Person 2", "picFindPerson2", false);
    m_nameOption = NamedCombo(options, "cmbNameOptions");
    AddRow(form, "&Name Options:", m_nameOption);
    m_lifespanOption = NamedCombo(options, "cmbBoxLifespanOption");
    AddRow(form, "&Lifespan Option:", m_lifespanOption);
    m_lifespanFormat = NamedCombo(options, "cmbBoxLifespanFormat");
    AddRow(form, "Lifespan &Format:", m_lifespanFormat);
    m_dateFormat = NamedCombo(options, "cmbBoxDateFormat");
    AddRow(form, "&Date Format:", m_dateFormat);
    m_boxWidth = DigitsOnlyBox(options, "txtBoxWidth", "Box Width (# pixels)", MaxSizeDigits);
    AddRow(form, "Box &Width:", m_boxWidth);
    m_boxHeight = DigitsOnlyBox(options, "txtBoxHeight", "Box Height (# pixels)", MaxSizeDigits);
    AddRow(form, "Box &Height:", m_boxHeight);
    m_legend = NamedCombo(options, "cmbLegend");
    AddRow(form, "&Legend Position:", m_legend);
    m_includeSpouses = new QCheckBox("Include &Spouses", options);
    m_includeSpouses->setObjectName("chkIncludeSpouses");
    form->addRow(QString(), m_includeSpouses);
    return options;
}

// frame and c are references into m_model. Copies would leave the bindings tied to locals that end
// with this method.
void frmUIChartRelationship::Bind() {
    CItemDialogModel::FrameState& frame = m_model.Frame();
    Model::ChartState& c = m_model.Chart();
    BindCheck(m_enabled, frame.Enabled);
    BindText(m_title, frame.Title);
    BindCombo(m_itemClass, frame.ItemClass);
    // ShowItemClass asks the model for the class, so it is connected after the combo's binding,
    // which Qt then serves first.
    connect(m_itemClass, &QComboBox::activated, this, &frmUIChartRelationship::ShowItemClass);
    BindPageRows({m_fileName, m_menu, m_image});
    BindCheck(m_showTitle, c.ShowTitle);
    BindEditableCombo(m_align, c.Align);
    BindCombo(m_clear, c.Clear);
    BindCheck(m_chartList, c.ShowInChartList);
    BindText(m_person1, c.Person1);
    BindText(m_person2, c.Person2);
    BindCombo(m_nameOption, c.NameOption);
    BindCombo(m_lifespanOption, c.LifespanOption);
    BindCombo(m_lifespanFormat, c.LifespanFormat);
    BindCombo(m_dateFormat, c.DateFormat);
    BindText(m_boxWidth, c.BoxWidth);
    BindText(m_boxHeight, c.BoxHeight);
    BindCombo(m_legend, c.LegendPosition);
    BindCheck(m_includeSpouses, c.IncludeSpouses);
}

void frmUIChartRelationship::ShowItem() {
    const CItemDialogModel::FrameState& frame = m_model.Frame();
    const Model::ChartState& c = m_model.Chart();
    ShowCheck(m_enabled, frame.Enabled);
    ShowText(m_title, frame.Title);
    ShowCombo(m_itemClass, Model::SplitChoices(Model::ItemClassChoices), frame.ItemClass);
    ShowPageRows({m_fileName, m_menu, m_image});
    ShowCheck(m_showTitle, c.ShowTitle);
    ShowEditableCombo(m_align, Model::SplitChoices(Model::AlignChoices), c.Align);
    ShowCombo(m_clear, Model::ClearList(), c.Clear);
    ShowCheck(m_chartList, c.ShowInChartList);
    m_pageParts->ShowParts();
    ShowText(m_person1, c.Person1);
    ShowText(m_person2, c.Person2);
    ShowCombo(m_nameOption, Model::SplitChoices(Model::NameChoices), c.NameOption);
    ShowCombo(m_lifespanOption, Model::SplitChoices(Model::LifespanOptionChoices),
              c.LifespanOption);
    ShowCombo(m_lifespanFormat, Model::SplitChoices(Model::LifespanFormatChoices),
              c.LifespanFormat);
    // The date formats come from the model object, unlike the neighbouring lists, which are split
    // from constants.
    ShowCombo(m_dateFormat, m_model.DateFormats(), c.DateFormat);
    ShowText(m_boxWidth, c.BoxWidth);
    ShowText(m_boxHeight, c.BoxHeight);
    ShowCombo(m_legend, Model::SplitChoices(Model::LegendChoices), c.LegendPosition);
    ShowCheck(m_includeSpouses, c.IncludeSpouses);
    // Setting the combo from code emits no activated signal, so the groups are switched here by
    // hand, after the item class has been shown.
    ShowItemClass();
}

// Both calls test the same condition, once negated, so exactly one group is shown. Hiding a group
// does not clear its fields.
void frmUIChartRelationship::ShowItemClass() {
    m_pageGroup->setVisible(m_model.IsPageItem());
    m_contentGroup->setVisible(!m_model.IsPageItem());
}

QWidget* frmUIChartRelationship::FirstFocus() const {
    return m_title;
}

// Searches for person 1 when first is true, else for person 2. When the model answers false, the
// box keeps its text; otherwise it is refilled from the model, which already holds the new ID.
void frmUIChartRelationship::FindPerson(bool first) {
    if (m_model.FindPerson(first))
        ShowText(first ? m_person1 : m_person2,
                 first ? m_model.Chart().Person1 : m_model.Chart().Person2);
    // Runs after a search without a result too, so the OK state is brought up to date on both
    // paths.
    UpdateOK();
}
