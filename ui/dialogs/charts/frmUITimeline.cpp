/*
 * Builds and runs the edit dialog for a timeline chart: link and page fields on the left, chart
 * options and a list of entries on the right. The constructor creates the widgets and then binds
 * them to the model; ShowItem later fills them from the same model fields. The model holds the
 * entries and the selected row, and the list widget mirrors them. Adding, editing and deleting
 * change the model first, then RefreshEntries rebuilds the list and Refresh updates the buttons
 * and OK.
 */
#include "ui/dialogs/charts/frmUITimeline.h"

#include "ui/controls/QtText.h"
#include "ui/dialogs/charts/frmUITimelineEntry.h"
#include "ui/dialogs/frame/CPagePartsBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The validator lets the user type at most four digits and also accepts an empty box: "1850"
// passes, while "18500", "-5" and "12a" are refused. The value stays text, so readers must expect
// an empty string. The box owns its validator as parent.
QLineEdit* NumberBox(QWidget* parent, const char* name, const char* tip) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), box));
    box->setMaximumWidth(70);
    return box;
}

} // namespace

// Base classes are constructed before members, so m_model does not exist yet when it is handed to
// CItemDialogFrame. The base constructor may bind to it but must not call into it.
frmUITimeline::frmUITimeline(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUITimeline");
    setWindowTitle("Edit Timeline Chart");
    // The context outlives the dialog: it belongs to the window's dialog registry.
    m_editEntry = [this,
                   shared = &context](const TimelineEntry& entry) -> std::optional<TimelineEntry> {
        frmUITimelineEntry dialog(*shared, this);
        dialog.SetEntry(entry);
        dialog.exec();
        // Only return code 1 yields an entry. Any other way of closing gives nullopt, which
        // AddEntry and EditEntry take as no change.
        if (dialog.ReturnCode() != 1)
            return std::nullopt;
        return dialog.GetEntry();
    };
    m_askDelete = [this](const std::string& title) {
        return QMessageBox::question(this, "Delete Timeline Entry",
                                     "Delete the timeline entry \"" + Q(title) + "\"?") ==
               QMessageBox::Yes;
    };
    auto* columns = new QHBoxLayout;
    columns->addWidget(BuildLinkColumn());
    columns->addWidget(BuildChartColumn(), 0, Qt::AlignTop);
    SetBody(columns);
    // Binding comes after both columns are built, because it connects to widgets that those two
    // calls create.
    Bind();
}

QWidget* frmUITimeline::BuildLinkColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* link = new QGroupBox("Link", column);
    auto* form = new QFormLayout(link);
    const LinkRows linkRows = AddLinkRows(form, link, "Chart Title");
    m_enabled = linkRows.Enabled;
    m_title = linkRows.Title;
    const PageRows pageRows = AddPageRows(form, link, "txtFilename", "Page FileName");
    m_url = pageRows.FileName;
    m_menu = pageRows.Menu;
    m_image = pageRows.Image;
    layout->addWidget(link);

    m_pageParts = new CPagePartsBox("Page Content", m_model.PageProperties(),
                                    {.Orientation = Qt::Horizontal,
                                     .ListExtent = 120,
                                     .DisableWithoutPart = true,
                                     .AlwaysScrollBar = true},
                                    column);
    m_pageParts->Text()->setToolTip("Index Description");
    // The stretch of 1 gives spare height to the page content, so the link group above does not
    // grow with the window.
    layout->addWidget(m_pageParts, 1);
    return column;
}

QWidget* frmUITimeline::BuildChartColumn() {
    auto* options = new QGroupBox("Chart Options", this);
    auto* grid = new QGridLayout(options);
    auto* entriesLabel = new QLabel("&Timeline Entries:", options);
    m_entries = new QListWidget(options);
    m_entries->setObjectName("lstEntries");
    entriesLabel->setBuddy(m_entries);
    grid->addWidget(entriesLabel, 0, 0, Qt::AlignTop);
    grid->addWidget(m_entries, 0, 1, 1, 3);
    auto* listButtons = new QHBoxLayout;
    m_add = new QPushButton("&Add...", options);
    m_add->setObjectName("cmdAdd");
    m_add->setToolTip("Add an entry");
    m_edit = new QPushButton("&Edit...", options);
    m_edit->setObjectName("cmdEdit");
    m_edit->setToolTip("Edit an entry");
    m_delete = new QPushButton("Delete", options);
    m_delete->setObjectName("cmdDelete");
    m_delete->setToolTip("Delete an entry");
    for (QPushButton* button : {m_add, m_edit, m_delete}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, so pressing Enter
        // could open the entry dialog or start a delete.
        button->setAutoDefault(false);
        listButtons->addWidget(button);
    }
    grid->addLayout(listButtons, 1, 1, 1, 3);

    // Rows 0 and 1 hold the list and its buttons. addPair captures row by reference and advances
    // it on each call, so the years land in row 2, the name options in row 3 and the legend in row
    // 9; the order of the calls is the order on screen.
    int row = 2;
    auto addPair = [grid, options, &row](const char* label1, QWidget* field1, const char* label2,
                                         QWidget* field2) {
        auto* caption = new QLabel(label1, options);
        caption->setBuddy(field1);
        grid->addWidget(caption, row, 0);
        // A lone field spans the three columns after its caption. With a second field it takes one
        // column, leaving columns 2 and 3 for the other caption and field; label2 is read only in
        // that case.
        grid->addWidget(field1, row, 1, 1, field2 ? 1 : 3);
        if (field2) {
            auto* second = new QLabel(label2, options);
            second->setBuddy(field2);
            grid->addWidget(second, row, 2);
            grid->addWidget(field2, row, 3);
        }
        ++row;
    };
    m_startYear = NumberBox(options, "txtStartYear", "Start Year");
    m_endYear = NumberBox(options, "txtEndYear", "End Year");
    addPair("&Start Year:", m_startYear, "&End Year:", m_endYear);
    m_nameOption = NamedCombo(options, "cmbNameOptions");
    addPair("&Name Options:", m_nameOption, nullptr, nullptr);
    m_lifespanOption = NamedCombo(options, "cmbBoxLifespanOption");
    addPair("Box &Lifespan Option:", m_lifespanOption, nullptr, nullptr);
    m_lifespanFormat = NamedCombo(options, "cmbBoxLifespanFormat");
    addPair("Box Lifespan &Format:", m_lifespanFormat, nullptr, nullptr);
    m_dateFormat = NamedCombo(options, "cmbBoxDateFormat");
    addPair("Box &Date Format:", m_dateFormat, nullptr, nullptr);
    m_boxHeight = NumberBox(options, "txtBoxHeight", "Box Height (# pixels)");
    m_padPixels = NumberBox(options, "txtPadPixels", "Pad Pixels (# pixels to add)");
    addPair("Box &Height:", m_boxHeight, "Pad &Pixels:", m_padPixels);
    m_truncateAt = NumberBox(options, "txtTruncateAt", "Truncate At (# of characters)");
    m_padYears = NumberBox(options, "txtPadYears", "Pad Years (# years to add)");
    addPair("Truncate &At:", m_truncateAt, "Pad &Years:", m_padYears);
    m_legend = NamedCombo(options, "cmbLegend");
    addPair("&Legend Position:", m_legend, nullptr, nullptr);
    return options;
}

// Each field bound here has its counterpart in ShowItem, which displays the same model value. A
// new option needs a line in both.
void frmUITimeline::Bind() {
    CTimelineDialogModel::FrameState& frame = m_model.Frame();
    CTimelineDialogModel::ChartState& chart = m_model.Chart();
    BindCheck(m_enabled, frame.Enabled);
    BindText(m_title, frame.Title);
    BindPageRows({m_url, m_menu, m_image});
    BindText(m_startYear, chart.StartYear);
    BindText(m_endYear, chart.EndYear);
    BindCombo(m_nameOption, chart.NameOption);
    BindCombo(m_lifespanOption, chart.LifespanOption);
    BindCombo(m_lifespanFormat, chart.LifespanFormat);
    BindCombo(m_dateFormat, chart.DateFormat);
    BindText(m_boxHeight, chart.BoxHeight);
    BindText(m_truncateAt, chart.TruncateAt);
    BindText(m_padPixels, chart.PadPixels);
    BindText(m_padYears, chart.PadYears);
    BindCombo(m_legend, chart.Legend);
    // Qt reports -1 when no row is current, and that value reaches the model as well. Refresh then
    // adapts the buttons to the new selection.
    connect(m_entries, &QListWidget::currentRowChanged, this, [this](int row) {
        m_model.SelectRow(row);
        Refresh();
    });
    // The first press of a double click already makes the row current, so the model has selected
    // it by the time EditEntry runs.
    connect(m_entries, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_model.CanEditEntry())
            EditEntry();
    });
    connect(m_add, &QPushButton::clicked, this, &frmUITimeline::AddEntry);
    connect(m_edit, &QPushButton::clicked, this, &frmUITimeline::EditEntry);
    connect(m_delete, &QPushButton::clicked, this, &frmUITimeline::DeleteEntry);
}

// Reads the model through a const reference, so showing cannot alter it. Combos receive their list
// of choices together with the current value. RefreshEntries comes last and also brings the
// buttons and OK up to date.
void frmUITimeline::ShowItem() {
    const CTimelineDialogModel& model = m_model;
    const auto& frame = model.Frame();
    const auto& chart = model.Chart();
    ShowCheck(m_enabled, frame.Enabled);
    ShowText(m_title, frame.Title);
    ShowPageRows({m_url, m_menu, m_image});
    m_pageParts->ShowParts();
    ShowText(m_startYear, chart.StartYear);
    ShowText(m_endYear, chart.EndYear);
    ShowCombo(m_nameOption, model.NameOptions(), chart.NameOption);
    ShowCombo(m_lifespanOption, model.LifespanOptions(), chart.LifespanOption);
    ShowCombo(m_lifespanFormat, model.LifespanFormats(), chart.LifespanFormat);
    ShowCombo(m_dateFormat, model.DateFormats(), chart.DateFormat);
    ShowText(m_boxHeight, chart.BoxHeight);
    ShowText(m_truncateAt, chart.TruncateAt);
    ShowText(m_padPixels, chart.PadPixels);
    ShowText(m_padYears, chart.PadYears);
    ShowCombo(m_legend, model.Legends(), chart.Legend);
    RefreshEntries();
}

void frmUITimeline::AddEntry() {
    // The entry dialog starts from a default-constructed entry, and the model gains a row only if
    // the user accepts.
    if (const auto added = m_editEntry(TimelineEntry{})) {
        m_model.AddEntry(*added);
        RefreshEntries();
    }
    Refresh();
}

void frmUITimeline::EditEntry() {
    // The check must precede the cast below: a row of -1 turned into size_t would be a huge index.
    if (!m_model.CanEditEntry())
        return;
    const TimelineEntry& chosen =
        m_model.Entries()[static_cast<std::size_t>(m_model.SelectedRow())];
    if (const auto edited = m_editEntry(chosen)) {
        // The edited copy replaces the selected entry; chosen points into the model's list and is
        // not read after this.
        m_model.ReplaceSelectedEntry(*edited);
        RefreshEntries();
    }
    Refresh();
}

// A deleted entry cannot be brought back but by Cancel, which drops every other change too.
void frmUITimeline::DeleteEntry() {
    if (!m_model.CanEditEntry())
        return;
    const TimelineEntry& chosen =
        m_model.Entries()[static_cast<std::size_t>(m_model.SelectedRow())];
    if (!m_askDelete(chosen.Title))
        return;
    m_model.DeleteSelectedEntry();
    // The selection shown next is whatever row the model reports after the deletion.
    RefreshEntries();
}

void frmUITimeline::RefreshEntries() {
    {
        // Clearing the list and setting the row would emit currentRowChanged, whose handler writes
        // to the model. Unblocked, clear() could send -1 and lose the selection before
        // setCurrentRow reads it back.
        const QSignalBlocker quiet(m_entries);
        m_entries->clear();
        for (const TimelineEntry& entry : m_model.Entries())
            m_entries->addItem(Q(entry.Title));
        m_entries->setCurrentRow(m_model.SelectedRow());
    }
    // The blocked signal did not run its handler, so the buttons are refreshed explicitly, once
    // the list is complete.
    Refresh();
}

// Adding needs no selection, whereas editing and deleting depend on the model's current row. Call
// this after each change of entries or selection.
void frmUITimeline::Refresh() {
    m_add->setEnabled(true);
    m_edit->setEnabled(m_model.CanEditEntry());
    m_delete->setEnabled(m_model.CanEditEntry());
    UpdateOK();
}

QWidget* frmUITimeline::FirstFocus() const {
    return m_title;
}
