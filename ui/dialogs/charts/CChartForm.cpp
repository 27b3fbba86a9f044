/*
 * Builds the left column of a chart dialog and ties its widgets to the model's frame and link
 * values. BuildLinkColumn has to run first, since it creates the widgets that BindChartLink
 * connects and ShowChartLink fills. User edits of the link group then arrive at ChartLinkEdited,
 * which by default lets ShowItemClass swap the page rows and the content rows.
 */
#include "ui/dialogs/charts/CChartForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

CChartForm::CChartForm(CChartItemDialogModel& model, const ItemDialogContext& context,
                       QWidget* owner)
    : CItemDialogFrame(model, context, owner), m_chartModel(model) {}

void CChartForm::AddRow(QFormLayout* form, const char* caption, QWidget* field) {
    // The label takes its parent from the field, so create the field inside its group box before
    // calling this.
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    form->addRow(label, field);
}

QWidget* CChartForm::BuildLinkColumn(const char* alignObject,
                                     const CPagePartsBox::Look& partsLook) {
    auto* left = new QWidget(this);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    QGroupBox* link = BuildLink(left, alignObject);
    m_pageParts = new CPagePartsBox("Page Content", m_chartModel.PageProperties(), partsLook, left);
    column->addWidget(link);
    // Stretch 1 gives the page content box the spare height, while the link group stays at the
    // height it asks for.
    column->addWidget(m_pageParts, 1);
    return left;
}

QGroupBox* CChartForm::BuildLink(QWidget* parent, const char* alignObject) {
    auto* link = new QGroupBox("Link", parent);
    auto* linkForm = new QFormLayout(link);
    const LinkRows linkRows = AddLinkRows(linkForm, link, "Chart Title");
    m_enabled = linkRows.Enabled;
    m_title = linkRows.Title;
    m_itemClass = NamedCombo(link, "cmbItemClass");
    AddRow(linkForm, "&Item Class:", m_itemClass);

    // The page-item and content-item groups take the same place; one shows at a time.
    m_pageGroup = new QGroupBox(link);
    auto* pageForm = new QFormLayout(m_pageGroup);
    m_pageRows = AddPageRows(pageForm, m_pageGroup, "txtFilename", "Page Filename");
    m_contentGroup = new QGroupBox(link);
    auto* contentForm = new QFormLayout(m_contentGroup);
    m_showTitle = NamedCheck(m_contentGroup, "Show Title", "chkShowTitle");
    contentForm->addRow(QString(), m_showTitle);
    m_align = NamedCombo(m_contentGroup, alignObject);
    // Editable because the alignment may be text outside AlignChoices; for the same reason it is
    // bound and shown with the editable-combo helpers, unlike the clear list below.
    m_align->setEditable(true);
    AddRow(contentForm, "Alignment:", m_align);
    m_clear = NamedCombo(m_contentGroup, "cmbClear");
    AddRow(contentForm, "C&lear:", m_clear);
    // Both groups get a full-width row and neither is hidden here, so ShowItemClass must run
    // before the dialog is usable. A hidden group takes no room in the form layout.
    linkForm->addRow(m_pageGroup);
    linkForm->addRow(m_contentGroup);
    m_chartList = NamedCheck(link, "Show in Person Entry Chart List", "chkPersonPageChartList");
    linkForm->addRow(QString(), m_chartList);
    return link;
}

void CChartForm::BindChartLink(CChartItemDialogModel::LinkState& link) {
    CItemDialogModel::FrameState& frame = m_chartModel.Frame();
    BindCheck(m_enabled, frame.Enabled);
    BindText(m_title, frame.Title);
    BindCombo(m_itemClass, frame.ItemClass);
    BindPageRows(m_pageRows);
    BindCheck(m_showTitle, link.ShowTitle);
    BindEditableCombo(m_align, link.Align);
    BindCombo(m_clear, link.Clear);
    BindCheck(m_chartList, link.ShowInChartList);
    // The signals used here and below (clicked, activated, textEdited) fire for user actions only.
    // Setting a widget from code, as when values are shown, therefore doesn't come back as an
    // edit. Connecting after the Bind calls matters too: Qt runs slots in connection order, so a
    // handler those calls attached to the same signal has run before ChartLinkEdited reads the
    // model.
    for (QCheckBox* box : {m_enabled, m_showTitle, m_chartList})
        connect(box, &QCheckBox::clicked, this, [this] { ChartLinkEdited(); });
    for (QComboBox* combo : {m_itemClass, m_pageRows.Menu, m_pageRows.Image, m_clear})
        connect(combo, &QComboBox::activated, this, [this] { ChartLinkEdited(); });
    connect(m_title, &QLineEdit::textEdited, this, [this] { ChartLinkEdited(); });
}

// Copies the model's values into the widgets and doesn't itself decide between page and content
// rows; a form calls ShowItemClass for that, for example after loading an item.
void CChartForm::ShowChartLink(const CChartItemDialogModel::LinkState& link) {
    using Model = CChartItemDialogModel;
    const Model::FrameState& frame = m_chartModel.Frame();
    ShowCheck(m_enabled, frame.Enabled);
    ShowText(m_title, frame.Title);
    ShowCombo(m_itemClass, Model::SplitChoices(Model::ItemClassChoices), frame.ItemClass);
    ShowPageRows(m_pageRows);
    ShowCheck(m_showTitle, link.ShowTitle);
    ShowEditableCombo(m_align, Model::SplitChoices(Model::AlignChoices), link.Align);
    ShowCombo(m_clear, Model::ClearList(), link.Clear);
    ShowCheck(m_chartList, link.ShowInChartList);
    m_pageParts->ShowParts();
}

void CChartForm::ShowItemClass() {
    // Both visibilities derive from this one answer, so exactly one group is left unhidden.
    const bool page = m_chartModel.IsPageItem();
    m_pageGroup->setVisible(page);
    m_contentGroup->setVisible(!page);
}

CChartForm::PersonIdRow CChartForm::AddPersonIdRow(QWidget* parent, const char* boxName,
                                                   const char* tip, const char* buttonName,
                                                   std::function<void()> find) {
    PersonIdRow made;
    made.Row = new QWidget(parent);
    auto* layout = new QHBoxLayout(made.Row);
    layout->setContentsMargins(0, 0, 0, 0);
    made.Box = DigitsOnlyBox(made.Row, boxName, tip, 0);
    auto* button = new QToolButton(made.Row);
    button->setObjectName(buttonName);
    button->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // The callable moves into the connection and lives as long as it does, so whatever it captures
    // must last as long as the form. It must not be empty: calling an empty std::function throws.
    connect(button, &QToolButton::clicked, this, std::move(find));
    layout->addWidget(made.Box);
    layout->addWidget(button);
    layout->addStretch();
    return made;
}
