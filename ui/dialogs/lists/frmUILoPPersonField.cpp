/*
 * Edits the heading and the field of one column with two controls. The constructor creates and
 * binds them, and ShowItem loads their values from the model.
 */
#include "ui/dialogs/lists/frmUILoPPersonField.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

frmUILoPPersonField::frmUILoPPersonField(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUILoPPersonField");
    setWindowTitle("Edit List of People Person Field");
    auto* frame = new QGroupBox("Field", this);
    auto* form = new QFormLayout(frame);
    m_heading = new QLineEdit(frame);
    m_heading->setObjectName("txtProps0");
    m_heading->setToolTip("Title");
    form->addRow("&Heading:", m_heading);
    m_field = new QComboBox(frame);
    m_field->setObjectName("cmbField");
    form->addRow("&Field:", m_field);
    auto* body = new QVBoxLayout;
    body->addWidget(frame);
    SetBody(body);
    // Binding comes after both controls exist. The heading is stored as the frame's title, not as
    // a value of its own.
    BindText(m_heading, m_model.Frame().Title);
    BindCombo(m_field, m_model.Field());
}

void frmUILoPPersonField::ShowItem() {
    ShowText(m_heading, m_model.Frame().Title);
    // The choices come from the model on each load, along with the one to select.
    ShowCombo(m_field, m_model.FieldList(), m_model.Field());
}

QWidget* frmUILoPPersonField::FirstFocus() const {
    return m_heading;
}
