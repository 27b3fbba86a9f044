/*
 * Builds the dialog for one group of a DNA table and connects it to CDnaGroupDialogModel. Build
 * creates the controls, Bind ties them to the group state, and ShowItem fills them once an item is
 * there. Members are edited through a sub-item list whose factory opens a further dialog for each.
 * UpdateControls greys the controls that depend on other settings and refreshes OK.
 */
#include "ui/dialogs/dna/frmUIDnaGroup.h"

#include "ui/controls/QtText.h"
#include "ui/dialogs/dna/CQVUDnaMember.h"
#include "ui/dialogs/frame/CSubItemListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <memory>

// The base class is constructed before m_model and gets only a reference to it, so it must not
// call the model until this constructor's member initialisation is done.
frmUIDnaGroup::frmUIDnaGroup(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_context(context),
      m_model(
          context,
          [this](const std::string& elementName, const std::string&) -> std::unique_ptr<ISubItem> {
              if (elementName != CDnaGroupDialogModel::MemberElement)
                  return nullptr;
              // A member needs only the context and this window as owner; unlike a group, it is
              // not given the list it stands in.
              return std::make_unique<CQVUDnaMember>(m_context, this);
          }) {
    setObjectName("frmUIDnaGroup");
    setWindowTitle("Edit DNA Group");
    Build();
    // Must follow Build, because connecting and binding need the widget pointers to be set.
    Bind();
}

void frmUIDnaGroup::Build() {
    auto* properties = new QGroupBox("Group Properties", this);
    auto* form = new QFormLayout(properties);
    m_title = NamedBox(properties, "txtProps0", "Title");
    form->addRow("Group &Name:", m_title);
    m_showTitle = NamedCheck(properties, "&Show Group Name", "chkShowTitle");
    form->addRow("", m_showTitle);
    m_repeatHeader = NamedCheck(properties, "&Repeat Header Rows", "chkRepeatHeader");
    form->addRow("", m_repeatHeader);
    m_description = new QPlainTextEdit(properties);
    m_description->setObjectName("txtProps1");
    m_description->setTabChangesFocus(true);
    // Limits the box to about five lines of text, which leaves the remaining height to the
    // members.
    m_description->setMaximumHeight(fontMetrics().height() * 5);
    form->addRow("&Description:", m_description);
    m_groupClass = NamedCombo(properties, "cmbGroupClass");
    form->addRow("Group &Class:", m_groupClass);
    m_modalValues = NamedCombo(properties, "cmbModalValues");
    form->addRow("Modal &Values:", m_modalValues);
    m_showModal = NamedCheck(properties, "&Show Modal Values", "chkShowModal");
    form->addRow("", m_showModal);

    auto* members = new QGroupBox("Group &Members", this);
    auto* membersLayout = new QVBoxLayout(members);
    m_members =
        new CSubItemListBox(m_model.Members(), CDnaGroupDialogModel::MemberElement, members);
    m_members->SetToolTips("Add an entry", "Edit an entry", "Delete an entry");
    membersLayout->addWidget(m_members);

    auto* body = new QVBoxLayout;
    body->addWidget(properties);
    // The stretch factor lets the members box alone grow when the dialog is made taller.
    body->addWidget(members, 1);
    SetBody(body);
}

void frmUIDnaGroup::Bind() {
    CDnaGroupDialogModel::GroupState& group = m_model.Group();
    BindText(m_title, m_model.Frame().Title);
    BindCheck(m_showTitle, group.ShowTitle);
    BindCheck(m_repeatHeader, group.RepeatHeader);
    BindText(m_description, group.Description);
    BindCombo(m_groupClass, group.GroupClass);
    BindCombo(m_modalValues, group.ModalValues);
    BindCheck(m_showModal, group.ShowModal);
    // These connections come after the BindCheck calls, so that handlers attached there to the
    // same signal run first and UpdateControls sees the new values.
    for (QCheckBox* box : {m_showTitle, m_showModal})
        connect(box, &QCheckBox::clicked, this, &frmUIDnaGroup::UpdateControls);
    connect(m_modalValues, &QComboBox::activated, this, &frmUIDnaGroup::UpdateControls);
    // The tooltip shows the row class that goes with the chosen group class. It is read from the
    // model, so this connection has to stay behind the BindCombo call for the same box.
    connect(m_groupClass, &QComboBox::activated, this,
            [this] { m_groupClass->setToolTip(Q(m_model.RowClass())); });
}

void frmUIDnaGroup::ShowItem() {
    const CDnaGroupDialogModel& model = m_model;
    const CDnaGroupDialogModel::GroupState& group = model.Group();
    ShowText(m_title, model.Frame().Title);
    ShowCheck(m_showTitle, group.ShowTitle);
    ShowCheck(m_repeatHeader, group.RepeatHeader);
    ShowText(m_description, group.Description);
    ShowCombo(m_groupClass, model.GroupClassList(), group.GroupClass);
    // Set here as well, because filling the box from code does not emit activated and the tooltip
    // would otherwise keep the text of an earlier state.
    m_groupClass->setToolTip(Q(model.RowClass()));
    ShowCombo(m_modalValues, model.ModalList(), group.ModalValues);
    ShowCheck(m_showModal, group.ShowModal);
    m_members->Refresh();
    UpdateControls();
}

// Both enabled states are asked from the model, so the rules stay there and the form only applies
// them. The call in ShowItem gives a newly loaded item the right state before the first click.
void frmUIDnaGroup::UpdateControls() {
    m_showModal->setEnabled(m_model.ShowModalEnabled());
    ShowBoxEnabled(m_description, m_model.DescriptionEnabled());
    UpdateOK();
}

QWidget* frmUIDnaGroup::FirstFocus() const {
    return m_title;
}
