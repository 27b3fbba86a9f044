/*
 * Builds the relationship chart form and ties its controls to the chart state of the model. The
 * constructor creates the widgets and then binds them, so that edits go into the model; ShowItem
 * copies the other way, from model to widgets. The person search changes the model first and then
 * updates the box concerned.
 */
#include "ui/dialogs/charts/frmUIChartRelationship.h"

#include "ui/controls/QtText.h"
#include "ui/dialogs/frame/CPagePartsBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

using Model = CChartRelationshipDialogModel;

} // namespace

// The base receives m_model before that member is constructed, so its constructor can only keep
// the reference, not use the model.
frmUIChartRelationship::frmUIChartRelationship(const ItemDialogContext& context, QWidget* owner)
    : CChartForm(m_model, context, owner), m_model(context) {
    setObjectName("frmUIChartRelationship");
    setWindowTitle("Edit Relationship Chart");
    auto* body = new QHBoxLayout;
    body->addWidget(BuildLinkColumn(
        "cmcAlignment", {.Orientation = Qt::Vertical, .ListExtent = 110, .AlwaysScrollBar = true}));
    m_pageParts->Text()->setToolTip("Index Description");
    body->addWidget(BuildOptions(), 1);
    SetBody(body);
    // Comes last, because the binding needs the controls to exist.
    Bind();
}

QWidget* frmUIChartRelationship::BuildOptions() {
    auto* options = new QGroupBox("Chart Options", this);
    auto* form = new QFormLayout(options);
    // Builds one person row and returns its edit box. The click handler outlives this call, so it
    // copies first rather than referring to it: true searches for person 1, false for person 2.
    auto personRow = [this, options, form](const char* caption, const char* name, const char* tip,
                                           const char* button, bool first) {
        const PersonIdRow row =
            AddPersonIdRow(options, name, tip, button, [this, first] { FindPerson(first); });
        auto* label = new QLabel(caption, options);
        // The buddy is the edit box and not the whole row, so Alt+1 or Alt+2 puts the caret where
        // the ID is typed.
        label->setBuddy(row.Box);
        form->addRow(label, row.Row);
        return row.Box;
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
    m_boxSize = AddSizeRows(form, options, BoxSizeTexts);
    m_legend = NamedCombo(options, "cmbLegend");
    AddRow(form, "&Legend Position:", m_legend);
    m_includeSpouses = new QCheckBox("Include &Spouses", options);
    m_includeSpouses->setObjectName("chkIncludeSpouses");
    // The empty label puts the check box in the column of the fields.
    form->addRow(QString(), m_includeSpouses);
    return options;
}

void frmUIChartRelationship::Bind() {
    // A reference, not a copy: the bindings write to these fields for as long as the form lives.
    Model::ChartState& c = m_model.Chart();
    BindChartLink(c);
    BindText(m_person1, c.Person1);
    BindText(m_person2, c.Person2);
    BindCombo(m_nameOption, c.NameOption);
    BindCombo(m_lifespanOption, c.LifespanOption);
    BindCombo(m_lifespanFormat, c.LifespanFormat);
    BindCombo(m_dateFormat, c.DateFormat);
    BindSizeRows(m_boxSize, c.Box);
    BindCombo(m_legend, c.LegendPosition);
    BindCheck(m_includeSpouses, c.IncludeSpouses);
}

void frmUIChartRelationship::ShowItem() {
    const Model::ChartState& c = m_model.Chart();
    ShowChartLink(c);
    ShowText(m_person1, c.Person1);
    ShowText(m_person2, c.Person2);
    ShowCombo(m_nameOption, Model::SplitChoices(Model::NameChoices), c.NameOption);
    ShowCombo(m_lifespanOption, Model::SplitChoices(Model::LifespanOptionChoices),
              c.LifespanOption);
    ShowCombo(m_lifespanFormat, Model::SplitChoices(Model::LifespanFormatChoices),
              c.LifespanFormat);
    // The date formats come from the model, since they are not a fixed list like the other
    // choices.
    ShowCombo(m_dateFormat, m_model.DateFormats(), c.DateFormat);
    ShowSizeRows(m_boxSize, c.Box);
    ShowCombo(m_legend, Model::SplitChoices(Model::LegendChoices), c.LegendPosition);
    ShowCheck(m_includeSpouses, c.IncludeSpouses);
    ShowItemClass();
}

QWidget* frmUIChartRelationship::FirstFocus() const {
    return m_title;
}

void frmUIChartRelationship::FindPerson(bool first) {
    // A cancelled search leaves both boxes alone; otherwise only the box of the person searched
    // for is shown again.
    if (m_model.FindPerson(first))
        ShowText(first ? m_person1 : m_person2,
                 first ? m_model.Chart().Person1 : m_model.Chart().Person2);
    UpdateOK();
}
