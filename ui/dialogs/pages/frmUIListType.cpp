/*
 * Builds the list type dialog and moves values between its widgets and its model. The constructor
 * creates the widgets and then binds them to fields of m_model, while ShowItem goes the other way
 * and puts the model's values into the widgets. The chosen list type has no field of its own here:
 * it travels in the frame's Title, so changing how Title is handled changes the list type too.
 */
#include "ui/dialogs/pages/frmUIListType.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QPlainTextEdit>

frmUIListType::frmUIListType(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUIListType");
    setWindowTitle("Edit List Type");
    // Build has to run before Bind, because Bind passes on widget pointers that are null until
    // Build assigns them.
    Build();
    Bind();
}

void frmUIListType::Build() {
    auto* grid = new QGridLayout;
    m_enabled = new QCheckBox("&Enabled", this);
    m_enabled->setObjectName("chkEnabled");
    // A starting state only; ShowItem replaces it with the model's value.
    m_enabled->setChecked(true);
    grid->addWidget(m_enabled, 0, 1);
    m_listType = new QComboBox(this);
    m_listType->setObjectName("cmbListType");
    m_listType->setToolTip("HTML element");
    AddGridRow(grid, 1, "&List Type:", m_listType, Qt::AlignTop);
    m_pageSection = new QComboBox(this);
    m_pageSection->setObjectName("cmbPageSection");
    AddGridRow(grid, 2, "Page Section:", m_pageSection, Qt::AlignTop);
    m_spacing = new QComboBox(this);
    m_spacing->setObjectName("cmbListSpacing");
    m_spacing->setToolTip("HTML element");
    AddGridRow(grid, 3, "S&pacing:", m_spacing, Qt::AlignTop);
    m_style = new QPlainTextEdit(this);
    m_style->setObjectName("txtProps0");
    m_style->setToolTip("Style");
    AddGridRow(grid, 4, "&Style:", m_style, Qt::AlignTop);
    SetBody(grid);
}

void frmUIListType::Bind() {
    BindCheck(m_enabled, m_model.Frame().Enabled);
    BindCombo(m_listType, m_model.Frame().Title);
    BindCombo(m_spacing, m_model.List().Spacing);
    BindText(m_style, m_model.List().Style);
    BindPageSection(m_pageSection, m_model.PageSection());
}

void frmUIListType::ShowItem() {
    const CListTypeDialogModel& model = m_model;
    ShowCheck(m_enabled, model.Frame().Enabled);
    ShowCombo(m_listType, model.ListTypeList(), model.Frame().Title);
    ShowPageSection(m_pageSection, model.PageSection());
    ShowCombo(m_spacing, model.SpacingList(), model.List().Spacing);
    ShowText(m_style, model.List().Style);
}

QWidget* frmUIListType::FirstFocus() const {
    // Focus starts in the style text, the last row of the grid, not in the check box at the top.
    return m_style;
}
