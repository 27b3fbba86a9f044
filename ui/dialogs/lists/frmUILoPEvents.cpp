/*
 * Edits the event filter and the two sentence structures of an events column. The constructor
 * builds the controls and binds them to the model's events state; ShowItem fills them and then
 * sets which are usable. Choosing an operator, primary tags or an event filter can lock or free
 * other controls, so those lists also run UpdateEnabling. The event types are the exception to
 * plain binding: their ticks are kept by the model under the type's name and are read back from
 * there whenever the list is redrawn.
 */
#include "ui/dialogs/lists/frmUILoPEvents.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmUILoPEvents::frmUILoPEvents(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUILoPEvents");
    setWindowTitle("Edit List of People Events");
    Build();
    Bind();
}

void frmUILoPEvents::Build() {
    auto* filter = new QGroupBox("Event Filter", this);
    auto* filterForm = new QFormLayout(filter);
    m_title = NamedBox(filter, "txtProps0", "Title");
    filterForm->addRow("&Title:", m_title);
    filterForm->addRow(new QLabel("Memo Filter:", filter));
    m_operator = NamedCombo(filter, "cmbOperator");
    filterForm->addRow("&Operator:", m_operator);
    m_memoValue = NamedBox(filter, "txtMemoValue", "Text to find in exhibit field");
    filterForm->addRow("V&alue:", m_memoValue);
    m_primary = NamedCombo(filter, "cmbPrimary");
    filterForm->addRow("Primary Tags:", m_primary);
    m_witnessed = NamedCombo(filter, "cmbWitnessed");
    filterForm->addRow("Witnessed Tags:", m_witnessed);
    // The length limits of both tag boxes come from the model's constants, so a change there
    // reaches the dialog without an edit here.
    m_minTags = DigitsOnlyBox(filter, "txtProps1", QString(),
                              static_cast<int>(CLoPEventsDialogModel::MinTagsLength));
    filterForm->addRow("Min Tags:", m_minTags);
    m_maxTags = DigitsOnlyBox(filter, "txtProps2", QString(),
                              static_cast<int>(CLoPEventsDialogModel::MaxTagsLength));
    filterForm->addRow("Max Tags:", m_maxTags);
    m_eventFilter = NamedCombo(filter, "cmbEventFilter");
    filterForm->addRow("Event Filter:", m_eventFilter);
    // Starts without rows; ShowTagTypes fills it from the model.
    m_tagTypes = new QListWidget(filter);
    m_tagTypes->setObjectName("lstEventTypes");
    filterForm->addRow("&Event Types:", m_tagTypes);
    m_uncheckAll = new QPushButton("&Uncheck All", filter);
    m_uncheckAll->setObjectName("cmdCheckTags1");
    filterForm->addRow("", m_uncheckAll);

    auto* heading = new QGroupBox("Heading Sentence Structure", this);
    auto* headingLayout = new QVBoxLayout(heading);
    m_heading = new QPlainTextEdit(heading);
    m_heading->setObjectName("txtHeading");
    headingLayout->addWidget(m_heading);
    auto* output = new QGroupBox("Output Sentence Structure", this);
    auto* outputLayout = new QVBoxLayout(output);
    m_output = new QPlainTextEdit(output);
    m_output->setObjectName("txtOutput");
    outputLayout->addWidget(m_output);

    auto* grid = new QGridLayout;
    // The filter spans two rows and one column, so it stands beside both sentence boxes, which
    // share the right column.
    grid->addWidget(filter, 0, 0, 2, 1);
    grid->addWidget(heading, 0, 1);
    grid->addWidget(output, 1, 1);
    SetBody(grid);
}

// Ties the controls to the model. It must follow Build, since it uses the widgets created there,
// and must run once, or the handlers below would be connected twice.
void frmUILoPEvents::Bind() {
    CLoPEventsDialogModel::EventsState& events = m_model.Events();
    BindText(m_title, m_model.Frame().Title);
    BindCombo(m_operator, events.MemoOperator);
    BindText(m_memoValue, events.MemoValue);
    BindCombo(m_primary, events.Primary);
    BindCombo(m_witnessed, events.Witnessed);
    BindText(m_minTags, events.MinTags);
    BindText(m_maxTags, events.MaxTags);
    BindText(m_heading, events.Heading);
    BindText(m_output, events.Output);
    BindCombo(m_eventFilter, events.EventFilter);
    // Connected after the BindCombo calls, so a choice is handed to the model before
    // UpdateEnabling reads it. The witnessed list is left out and is bound to its field alone.
    for (QComboBox* combo : {m_operator, m_primary, m_eventFilter})
        connect(combo, &QComboBox::activated, this, &frmUILoPEvents::UpdateEnabling);
    // The row's text is the key under which the model keeps the tick, so the rows must show the
    // type names unchanged. Unlike activated on a combo box, itemChanged is also emitted when code
    // changes a row. The tooltip belongs to the list and not to a row, so setting it doesn't start
    // this handler again.
    connect(m_tagTypes, &QListWidget::itemChanged, this, [this](QListWidgetItem* row) {
        m_model.SetChecked(row->text().toStdString(), row->checkState() == Qt::Checked);
        m_tagTypes->setToolTip(QString::fromStdString(m_model.CheckedText()));
    });
    // The model is cleared first and the list then redrawn from it, so ticks and tooltip come from
    // the same state.
    connect(m_uncheckAll, &QPushButton::clicked, this, [this] {
        m_model.UncheckAll();
        ShowTagTypes();
    });
}

void frmUILoPEvents::ShowItem() {
    const CLoPEventsDialogModel& model = m_model;
    const CLoPEventsDialogModel::EventsState& events = model.Events();
    ShowText(m_title, model.Frame().Title);
    ShowCombo(m_operator, model.OperatorList(), events.MemoOperator);
    ShowText(m_memoValue, events.MemoValue);
    ShowCombo(m_primary, model.PrimaryList(), events.Primary);
    ShowCombo(m_witnessed, model.WitnessedList(), events.Witnessed);
    ShowText(m_minTags, events.MinTags);
    ShowText(m_maxTags, events.MaxTags);
    ShowText(m_heading, events.Heading);
    ShowText(m_output, events.Output);
    ShowCombo(m_eventFilter, model.EventFilterList(), events.EventFilter);
    // Needs its own method because the uncheck button has to redraw this list without reloading
    // the rest.
    ShowTagTypes();
    UpdateEnabling();
}

// Asks the model about each type through the callback to decide its tick, then gives the list the
// checked types as a tooltip.
void frmUILoPEvents::ShowTagTypes() {
    ShowCheckList(m_tagTypes, m_model.TagTypeList(),
                  [this](const std::string& type) { return m_model.IsChecked(type); });
    m_tagTypes->setToolTip(QString::fromStdString(m_model.CheckedText()));
}

// Runs after loading and after a choice in one of the three lists connected in Bind, and ends by
// re-checking OK.
void frmUILoPEvents::UpdateEnabling() {
    // A read-only box still lets its text be selected and copied, which a disabled one would not.
    // The switch between the Button and Base colour roles marks the lock.
    m_memoValue->setReadOnly(m_model.MemoValueLocked());
    m_memoValue->setBackgroundRole(m_model.MemoValueLocked() ? QPalette::Button : QPalette::Base);
    m_memoValue->setAutoFillBackground(m_model.MemoValueLocked());
    m_witnessed->setEnabled(m_model.WitnessedEnabled());
    // The list and its uncheck button follow the same condition, so the button can't clear ticks
    // while the list is disabled.
    m_tagTypes->setEnabled(m_model.TagTypesEnabled());
    m_uncheckAll->setEnabled(m_model.TagTypesEnabled());
    UpdateOK();
}

QWidget* frmUILoPEvents::FirstFocus() const {
    return m_title;
}
