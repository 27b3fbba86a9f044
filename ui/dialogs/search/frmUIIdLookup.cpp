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
    m_enabled = new QCheckBox("&Enabled", this);
    m_enabled->setObjectName("chkEnabled");
    BindCheck(m_enabled, m_model.Frame().Enabled);
    form->addRow(m_enabled);
    m_title = new QLineEdit(this);
    m_title->setObjectName("txtTitle");
    BindText(m_title, m_model.Frame().Title);
    form->addRow("T&itle:", m_title);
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
    ShowCheck(m_enabled, m_model.Frame().Enabled);
    ShowText(m_title, m_model.Frame().Title);
    ShowPageSection(m_pageSection, m_model.Lookup().PageSection);
    ShowCombo(m_clear, m_model.ClearList(), m_model.Lookup().Clear);
    UpdateOK();
}

QWidget* frmUIIdLookup::FirstFocus() const {
    return m_title;
}
