/*
 * Lays out the calendar events dialog and ties its widgets to the model. The constructor builds
 * the widgets before binding them, since Bind uses the pointers that Build sets. ShowItem fills
 * the widgets from the model, and the user's changes go back through the bindings and the
 * connected signals. What is enabled depends on answers from the model, asked for again after each
 * choice of event filter or flag.
 */
#include "ui/dialogs/frmUICalendarEvents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The base class is constructed before m_model, so the reference passed to it may be kept but not
// used until m_model exists.
frmUICalendarEvents::frmUICalendarEvents(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUICalendarEvents");
    setWindowTitle("Edit Calendar Events");
    Build();
    Bind();
}

void frmUICalendarEvents::Build() {
    m_title = new QLineEdit(this);
    m_title->setObjectName("txtProps0");
    m_title->setToolTip("Title");
    auto* titleForm = new QFormLayout;
    // Given a text, the form layout makes the label itself and sets the field as its buddy, which
    // is what lets the "&" letter reach the field.
    titleForm->addRow("&Title:", m_title);

    auto* events = new QGroupBox("Event Filter", this);
    auto* eventsForm = new QFormLayout(events);
    m_eventFilter = NamedCombo(events, "cmbEventFilter");
    eventsForm->addRow("Event Filter:", m_eventFilter);
    m_tagTypes = new QListWidget(events);
    m_tagTypes->setObjectName("lstEventTypes");
    eventsForm->addRow("&Event Types:", m_tagTypes);
    m_checkAll = new QPushButton("Check &All", events);
    m_checkAll->setObjectName("cmdCheckTags0");
    m_uncheckAll = new QPushButton("&Uncheck All", events);
    m_uncheckAll->setObjectName("cmdCheckTags1");
    auto* checkButtons = new QHBoxLayout;
    checkButtons->addWidget(m_checkAll);
    checkButtons->addWidget(m_uncheckAll);
    checkButtons->addStretch();
    // The empty label text puts the buttons in the field column, under the list; the check boxes
    // below are added without a label and span both columns.
    eventsForm->addRow("", checkButtons);
    m_primaryOnly = new QCheckBox("Primary &Only", events);
    m_primaryOnly->setObjectName("chkPrimaryOnly");
    m_showLabel = new QCheckBox("S&how Label", events);
    m_showLabel->setObjectName("chkShowLabel");
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_primaryOnly);
    checks->addWidget(m_showLabel);
    checks->addStretch();
    eventsForm->addRow(checks);

    auto* person = new QGroupBox("Person Filter", this);
    auto* personForm = new QFormLayout(person);
    const FlagFilterRows flag = AddFlagFilterRows(personForm, person, "Flag Values");
    m_flag = flag.Flag;
    m_include = flag.Include;
    m_flagValues = flag.Values;
    m_flagHint = flag.Hint;

    auto* body = new QVBoxLayout;
    body->addLayout(titleForm);
    body->addWidget(events);
    body->addWidget(person);
    SetBody(body);
}

void frmUICalendarEvents::Bind() {
    CCalendarEventsDialogModel::EventsState& events = m_model.Events();
    BindText(m_title, m_model.Frame().Title);
    BindCombo(m_eventFilter, events.EventFilter);
    BindCheck(m_primaryOnly, events.PrimaryOnly);
    BindCheck(m_showLabel, events.ShowLabel);
    BindCombo(m_flag, events.FlagLabel);
    // UpdateEventFilter and UpdateFlag ask the model, not the combo, so the model must hold the
    // new choice first. Qt calls slots in the order they were connected, so keep these connections
    // below the bindings.
    connect(m_eventFilter, &QComboBox::activated, this, &frmUICalendarEvents::UpdateEventFilter);
    connect(m_flag, &QComboBox::activated, this, &frmUICalendarEvents::UpdateFlag);
    // The model takes this choice as an index through a setter, so there is no text field to bind.
    connect(m_include, &QComboBox::activated, this,
            [this](int index) { m_model.SetIncludeIndex(index); });
    connect(m_tagTypes, &QListWidget::itemChanged, this, [this](QListWidgetItem* row) {
        // The row's text is the key the model is given, so the list has to show type names
        // unaltered.
        m_model.SetChecked(row->text().toStdString(), row->checkState() == Qt::Checked);
    });
    // The tool tip names the ticked types once the user has clicked the list.
    connect(m_tagTypes, &QListWidget::itemClicked, this,
            [this] { m_tagTypes->setToolTip(QString::fromStdString(m_model.CheckedText())); });
    // Both buttons share one handler: comparing the pointer gives true for m_checkAll and false
    // for m_uncheckAll.
    for (QPushButton* button : {m_checkAll, m_uncheckAll})
        connect(button, &QPushButton::clicked, this, [this, button] {
            m_model.CheckAll(button == m_checkAll);
            // CheckAll changes only the model, so the list has to be shown again.
            ShowTagTypes();
        });
    BindFlagValues(m_flagValues, events.FlagValues);
}

void frmUICalendarEvents::ShowItem() {
    const CCalendarEventsDialogModel& model = m_model;
    const CCalendarEventsDialogModel::EventsState& events = model.Events();
    ShowText(m_title, model.Frame().Title);
    ShowCombo(m_eventFilter, model.EventFilterList(), events.EventFilter);
    ShowCheck(m_primaryOnly, events.PrimaryOnly);
    ShowCheck(m_showLabel, events.ShowLabel);
    ShowCombo(m_flag, model.FlagList(), events.FlagLabel);
    ShowCombo(m_include, model.IncludeList(), model.IncludeIndex());
    ShowText(m_flagValues, events.FlagValues);
    ShowTagTypes();
    // Filling a combo from code does not emit activated, so both updates are called here. Without
    // them the enabled states would not match the item just shown.
    UpdateEventFilter();
    UpdateFlag();
}

void frmUICalendarEvents::ShowTagTypes() {
    ShowCheckList(m_tagTypes, m_model.TagTypeList(),
                  [this](const std::string& type) { return m_model.IsChecked(type); });
}

// Only the enabled state changes here; the ticks stay as they are and return to use when the
// filter is switched back.
void frmUICalendarEvents::UpdateEventFilter() {
    const bool selected = m_model.TagTypesEnabled();
    m_tagTypes->setEnabled(selected);
    m_checkAll->setEnabled(selected);
    m_uncheckAll->setEnabled(selected);
}

void frmUICalendarEvents::UpdateFlag() {
    const bool chosen = m_model.FlagChosen();
    m_include->setEnabled(chosen);
    m_flagValues->setEnabled(chosen);
    // The hint is set even when no flag is chosen, so that the text for an earlier flag does not
    // linger.
    m_flagHint->setText(QString::fromStdString(m_model.FlagValuesHint()));
}

QWidget* frmUICalendarEvents::FirstFocus() const {
    return m_title;
}
