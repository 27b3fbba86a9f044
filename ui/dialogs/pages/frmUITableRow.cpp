/*
 * Builds the table row dialog, which has one text box for each cell the model can hold. The
 * constructor creates the widgets and binds them to the model, and ShowItem fills them from it.
 * The cell count chosen in the combo box decides which cell boxes can be edited: EnableCells reads
 * it from the model, both after each choice by the user and at the end of ShowItem.
 */
#include "ui/dialogs/pages/frmUITableRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPlainTextEdit>

namespace {

// Each cell box shows about three lines.
constexpr int CellBoxLines = 3;

} // namespace

frmUITableRow::frmUITableRow(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUITableRow");
    setWindowTitle("Edit Table Row");
    Build();
    Bind();
}

void frmUITableRow::Build() {
    auto* grid = new QGridLayout;
    m_enabled = new QCheckBox("&Enabled", this);
    m_enabled->setObjectName("chkEnabled");
    m_enabled->setChecked(true);
    grid->addWidget(m_enabled, 0, 1);
    m_rowType = new QComboBox(this);
    m_rowType->setObjectName("cmbRowType");
    m_rowType->setToolTip("HTML element");
    AddGridRow(grid, 1, "&Row Type:", m_rowType, Qt::AlignTop);
    m_pageSection = new QComboBox(this);
    m_pageSection->setObjectName("cmbPageSection");
    AddGridRow(grid, 2, "Page Section:", m_pageSection, Qt::AlignTop);
    m_cells = new QComboBox(this);
    m_cells->setObjectName("cmbCells");
    m_cells->setToolTip("HTML element");
    AddGridRow(grid, 3, "&Cells:", m_cells, Qt::AlignTop);
    // Three lines of the dialog's font plus 12 pixels: a line spacing of 16 gives 16 * 3 + 12 =
    // 60.
    const int boxHeight = QFontMetrics(font()).lineSpacing() * CellBoxLines + 12;
    // The index counts from 0 but the captions from 1: the first box is txtProps0 in grid row 4
    // with the caption "Cell &1:", where the ampersand makes 1 its shortcut key. Rows 0 to 3 are
    // taken by the settings above.
    for (std::size_t i = 0; i < m_cellBoxes.size(); ++i) {
        auto* box = new QPlainTextEdit(this);
        box->setObjectName(QString("txtProps%1").arg(i));
        box->setToolTip(i == 0 ? "Heading text" : "Text after heading");
        box->setFixedHeight(boxHeight);
        box->setMinimumWidth(360);
        m_cellBoxes[i] = box;
        AddGridRow(grid, static_cast<int>(4 + i), QString("Cell &%1:").arg(i + 1), box,
                   Qt::AlignTop);
    }
    SetBody(grid);
}

void frmUITableRow::Bind() {
    BindCheck(m_enabled, m_model.Frame().Enabled);
    BindCombo(m_rowType, m_model.Row().RowType);
    BindCombo(m_cells, m_model.Row().Cells);
    for (std::size_t i = 0; i < m_cellBoxes.size(); ++i)
        BindText(m_cellBoxes[i], m_model.Row().Cell[i]);
    BindPageSection(m_pageSection, m_model.PageSection());
    // Qt runs the slots of a signal in the order they were connected. EnableCells reads the count
    // from the model, so this connection has to stay behind BindCombo for the same combo box.
    connect(m_cells, &QComboBox::activated, this, &frmUITableRow::EnableCells);
}

void frmUITableRow::ShowItem() {
    const CTableRowDialogModel& model = m_model;
    ShowCheck(m_enabled, model.Frame().Enabled);
    ShowCombo(m_rowType, model.RowTypeList(), model.Row().RowType);
    ShowPageSection(m_pageSection, model.PageSection());
    ShowCombo(m_cells, model.CellCountList(), model.Row().Cells);
    for (std::size_t i = 0; i < m_cellBoxes.size(); ++i)
        ShowText(m_cellBoxes[i], model.Row().Cell[i]);
    // The activated signal comes only from a choice by the user, so filling the combo box does not
    // update the cell boxes; this call does.
    EnableCells();
}

// The boxes beyond the count keep their text (OK stores it) but cannot be edited.
void frmUITableRow::EnableCells() {
    const std::size_t count = m_model.CellCount();
    // With a count of 2, boxes 0 and 1 are enabled and the others disabled.
    for (std::size_t i = 0; i < m_cellBoxes.size(); ++i)
        m_cellBoxes[i]->setEnabled(i < count);
    UpdateOK();
}

QWidget* frmUITableRow::FirstFocus() const {
    return m_cellBoxes.front();
}
