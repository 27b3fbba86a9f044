/*
 * Shows one DNA member with a subject ID box, a search button, a name box and a descendant check
 * box. Typing and ticking go to the model through bindings, whereas a search changes the model
 * first and then shows it again.
 */
#include "ui/dialogs/dna/frmUIDnaMember.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

frmUIDnaMember::frmUIDnaMember(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUIDnaMember");
    setWindowTitle("Edit Member");
    auto* frame = new QGroupBox("Member Properties", this);
    auto* form = new QFormLayout(frame);

    auto* subjectRow = new QWidget(frame);
    auto* subjectLayout = new QHBoxLayout(subjectRow);
    // Without margins the ID box and its button line up with the other rows of the form.
    subjectLayout->setContentsMargins(0, 0, 0, 0);
    m_subjectId = DigitsOnlyBox(subjectRow, "txtProps0", "TMG ID of Subject", 0);
    m_findPerson = new QToolButton(subjectRow);
    m_findPerson->setObjectName("picFindPerson0");
    m_findPerson->setToolTip("Search by Name");
    m_findPerson->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    subjectLayout->addWidget(m_subjectId);
    subjectLayout->addWidget(m_findPerson);
    form->addRow("&Subject ID:", subjectRow);

    m_name = NamedBox(frame, "txtProps1", "Title");
    // The name is display only, so it has no binding; its text comes from the model through
    // ShowItem.
    m_name->setReadOnly(true);
    // The button colour marks the box as not editable, and it is painted only because the
    // background is filled automatically.
    m_name->setBackgroundRole(QPalette::Button);
    m_name->setAutoFillBackground(true);
    form->addRow("", m_name);
    m_isDescendant = NamedCheck(frame, "Is &Genetic Descendant", "chkIsDescendant");
    form->addRow("", m_isDescendant);

    auto* body = new QVBoxLayout;
    body->addWidget(frame);
    SetBody(body);

    BindText(m_subjectId, m_model.Member().SubjectId);
    BindCheck(m_isDescendant, m_model.Member().IsDescendant);
    connect(m_findPerson, &QToolButton::clicked, this, &frmUIDnaMember::FindPerson);
}

void frmUIDnaMember::FindPerson() {
    // The search changes only the model, so the boxes must be filled again afterwards. When nobody
    // was chosen they stay as they are.
    if (m_model.FindPerson())
        ShowItem();
}

void frmUIDnaMember::ShowItem() {
    const CDnaMemberDialogModel::MemberState& member = m_model.Member();
    ShowText(m_subjectId, member.SubjectId);
    ShowText(m_name, member.Name);
    ShowCheck(m_isDescendant, member.IsDescendant);
    // OK depends on the subject ID, which a search may just have filled in.
    UpdateOK();
}

QWidget* frmUIDnaMember::FirstFocus() const {
    return m_subjectId;
}
