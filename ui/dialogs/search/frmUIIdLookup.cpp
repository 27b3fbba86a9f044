/*
 * Builds the ID lookup dialog in its constructor, binding the page section and clear choices as
 * they are created. ShowItem later fills the same widgets from the model.
 */
#include "ui/dialogs/search/frmUIIdLookup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

frmUIIdLookup::frmUIIdLookup(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUIIdLookup");
    setWindowTitle("Edit ID Lookup");
    auto* form = new QFormLayout;
    const LinkRows rows = AddEnabledTitleRows(form, this, "T&itle:");
    // The row helper creates these two widgets; their pointers are kept because ShowItem and
    // FirstFocus need them.
    m_enabled = rows.Enabled;
    m_title = rows.Title;
    m_pageSection = new QComboBox(this);
    m_pageSection->setObjectName("cmbPageSection");
    BindPageSection(m_pageSection, m_model.Lookup().PageSection);
    form->addRow("Page Section:", m_pageSection);
    m_clear = new QComboBox(this);
    m_clear->setObjectName("cmbClear");
    BindCombo(m_clear, m_model.Lookup().Clear);
    form->addRow("&Clear:", m_clear);
    SetBody(form);
}

void frmUIIdLookup::ShowItem() {
    ShowEnabledTitleRows({m_enabled, m_title});
    ShowPageSection(m_pageSection, m_model.Lookup().PageSection);
    ShowCombo(m_clear, m_model.ClearList(), m_model.Lookup().Clear);
    // Comes last, so that the OK button is updated once the loaded values are in place.
    UpdateOK();
}

QWidget* frmUIIdLookup::FirstFocus() const {
    return m_title;
}
