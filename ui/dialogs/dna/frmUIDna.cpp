/*
 * Lays out the DNA grid dialog in two columns and ties the controls to the state of
 * CDnaDialogModel. The constructor creates the widgets first and then binds them, since the
 * bindings need existing widgets. ShowItem carries values from the model to the controls, the
 * bindings carry the user's edits back, and UpdateControls then adjusts what depends on them. A
 * new setting therefore needs a widget, a line in Bind and a line in ShowItem.
 */
#include "ui/dialogs/dna/frmUIDna.h"

#include "ui/dialogs/dna/CQVUDnaGroups.h"
#include "ui/dialogs/frame/CSubItemListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <memory>

// Base classes are initialised before members, so CItemDialogFrame receives a reference to a model
// whose constructor has not run yet. It may keep that reference but must not use the model during
// its own construction.
frmUIDna::frmUIDna(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_context(context),
      m_model(
          context,
          [this](const std::string& elementName, const std::string&) -> std::unique_ptr<ISubItem> {
              // This factory knows group elements only and answers any other element name with a
              // null pointer.
              if (elementName != CDnaDialogModel::GroupElement)
                  return nullptr;
              // GroupList() is read when the factory is called, not when it is created, so the sub
              // item gets the list the model holds at that moment. The model must be fully
              // constructed by then.
              return std::make_unique<CQVUDnaGroups>(m_context, this, m_model.GroupList());
          }) {
    setObjectName("frmUIDna");
    setWindowTitle("Edit DNA Grid");
    auto* columns = new QHBoxLayout;
    columns->addLayout(BuildItemProperties(), 1);
    columns->addLayout(BuildTestProperties(), 1);
    SetBody(columns);
    Bind();
}

QLayout* frmUIDna::BuildItemProperties() {
    auto* frame = new QGroupBox("Item Properties", this);
    auto* form = new QFormLayout(frame);
    m_enabled = NamedCheck(frame, "Enabled", "chkEnabled");
    form->addRow("", m_enabled);
    m_title = NamedBox(frame, "txtProps0", "Heading text");
    form->addRow("&Title:", m_title);
    m_showTitle = NamedCheck(frame, "&Show Title", "chkShowTitle");
    form->addRow("", m_showTitle);
    m_caption = new QPlainTextEdit(frame);
    m_caption->setObjectName("txtProps1");
    // Tab moves on to the next control instead of putting a tab character into the caption.
    m_caption->setTabChangesFocus(true);
    m_caption->setMaximumHeight(fontMetrics().height() * 5);
    form->addRow("&Caption:", m_caption);
    m_alignment = NamedCombo(frame, "cmcAlignment");
    // Editable, so the user can type an alignment that the list does not offer; it needs the
    // editable variants of the bind and show helpers.
    m_alignment->setEditable(true);
    form->addRow("Alignment:", m_alignment);
    m_clear = NamedCombo(frame, "cmbClear");
    form->addRow("C&lear:", m_clear);
    m_dnaType = NamedCombo(frame, "cmbDnaType");
    form->addRow("&DNA Type:", m_dnaType);
    m_testName = NamedCombo(frame, "cmbTestType");
    form->addRow("Test &Name:", m_testName);
    m_modalValues = NamedCombo(frame, "cmbModalValues");
    form->addRow("Modal &Values:", m_modalValues);
    m_showModal = NamedCheck(frame, "&Show Modal Values", "chkShowModal");
    form->addRow("", m_showModal);
    m_nameOption = NamedCombo(frame, "cmbNameOptions");
    form->addRow("Name &Option:", m_nameOption);
    auto* column = new QVBoxLayout;
    column->addWidget(frame);
    column->addStretch();
    // The column is returned without a parent; addLayout in the constructor takes it over. The
    // stretch at its end keeps the box at the top.
    return column;
}

QLayout* frmUIDna::BuildTestProperties() {
    auto* frame = new QGroupBox("Test Properties", this);
    auto* form = new QFormLayout(frame);
    m_markerSet = NamedCombo(frame, "cmbMarkerSet");
    form->addRow("&Marker Set:", m_markerSet);
    m_markerDisplay = NamedCombo(frame, "cmbMarkerDisplay");
    form->addRow("Ma&rker Display:", m_markerDisplay);
    m_haplogroup = NamedCombo(frame, "cmbHaplogroup");
    form->addRow("Haplogroup:", m_haplogroup);
    m_comment = NamedCombo(frame, "cmbComment");
    form->addRow("Comment:", m_comment);

    auto* groups = new QGroupBox("Test &Groups", this);
    auto* groupsLayout = new QVBoxLayout(groups);
    // The list works on the model's groups directly, so Bind has no field to tie to it and only
    // listens for its Changed signal.
    m_groups = new CSubItemListBox(m_model.Groups(), CDnaDialogModel::GroupElement, groups);
    m_groups->SetToolTips("Add an entry", "Edit an entry", "Delete an entry");
    groupsLayout->addWidget(m_groups, 1);
    m_groupNumber = NamedCheck(groups, "Show Group Number", "chkShowGroupNumber");
    groupsLayout->addWidget(m_groupNumber);

    auto* column = new QVBoxLayout;
    column->addWidget(frame);
    // Only the groups box has a stretch factor, so extra height goes to the list of groups.
    column->addWidget(groups, 1);
    return column;
}

void frmUIDna::Bind() {
    CDnaDialogModel::GridState& grid = m_model.Grid();
    BindCheck(m_enabled, m_model.Frame().Enabled);
    BindText(m_title, m_model.Frame().Title);
    BindCheck(m_showTitle, grid.ShowTitle);
    BindText(m_caption, grid.Caption);
    BindEditableCombo(m_alignment, grid.Align);
    BindCombo(m_clear, grid.Clear);
    BindCombo(m_dnaType, grid.DnaType);
    // Bound by row rather than by text, because the box shows short names while the model keeps a
    // test id. The activated signal comes only from a choice by the user, so filling the box in
    // ShowItem does not choose a test.
    connect(m_testName, &QComboBox::activated, this, [this](int row) {
        m_model.ChooseTest(row);
        UpdateControls();
    });
    BindCombo(m_modalValues, grid.ModalValues);
    BindCheck(m_showModal, grid.ShowModal);
    BindCombo(m_nameOption, grid.NameOption);
    BindCombo(m_markerSet, grid.MarkerSet);
    BindCombo(m_markerDisplay, grid.MarkerDisplay);
    BindCombo(m_haplogroup, grid.Haplogroup);
    BindCombo(m_comment, grid.Comment);
    BindCheck(m_groupNumber, grid.GroupNumber);
    // Connected after BindCombo on the same box: Qt calls slots in the order of their connection,
    // so whatever BindCombo attached to this signal has run before UpdateControls reads the model.
    connect(m_modalValues, &QComboBox::activated, this, &frmUIDna::UpdateControls);
    connect(m_groups, &CSubItemListBox::Changed, this, &frmUIDna::UpdateControls);
}

void frmUIDna::ShowItem() {
    const CDnaDialogModel& model = m_model;
    const CDnaDialogModel::GridState& grid = model.Grid();
    ShowCheck(m_enabled, model.Frame().Enabled);
    ShowText(m_title, model.Frame().Title);
    ShowCheck(m_showTitle, grid.ShowTitle);
    ShowText(m_caption, grid.Caption);
    ShowEditableCombo(m_alignment, model.AlignList(), grid.Align);
    ShowCombo(m_clear, model.ClearList(), grid.Clear);
    ShowCombo(m_dnaType, model.DnaTypeList(), grid.DnaType);
    // The names keep the order of Tests(), so a row of the box is also the index that ChooseTest
    // and TestIndex work with.
    std::vector<std::string> testNames;
    for (const CDnaDialogModel::DnaTest& test : model.Tests())
        testNames.push_back(test.ShortName);
    // A test the catalogue lacks shows its stored id.
    const int32_t test = model.TestIndex();
    // With tests A and B, index 1 shows "B"; a negative index must not reach the vector and shows
    // TestId() instead.
    ShowCombo(m_testName, testNames,
              test >= 0 ? testNames[static_cast<std::size_t>(test)] : model.TestId());
    ShowCombo(m_modalValues, model.ModalList(), grid.ModalValues);
    ShowCheck(m_showModal, grid.ShowModal);
    ShowCombo(m_nameOption, model.NameList(), grid.NameOption);
    ShowCombo(m_markerSet, model.MarkerSetList(), grid.MarkerSet);
    ShowCombo(m_markerDisplay, model.MarkerDisplayList(), grid.MarkerDisplay);
    ShowCombo(m_haplogroup, model.HaplogroupList(), grid.Haplogroup);
    ShowCombo(m_comment, model.CommentList(), grid.Comment);
    ShowCheck(m_groupNumber, grid.GroupNumber);
    m_groups->Refresh();
    UpdateControls();
}

// Runs after the item is shown and after changes that can affect the modal check box or OK.
// Disabling the check box leaves the ShowModal value in the model as it is.
void frmUIDna::UpdateControls() {
    m_showModal->setEnabled(m_model.ShowModalEnabled());
    UpdateOK();
}

QWidget* frmUIDna::FirstFocus() const {
    return m_title;
}
