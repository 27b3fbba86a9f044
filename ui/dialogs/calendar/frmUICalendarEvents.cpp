/*
 * Builds the dialog for one event entry of a calendar: a title, a filter on event types and a
 * filter on a person flag. Values live in the model; Bind ties the controls to its state and
 * ShowItem displays that state again. Some controls depend on others, so UpdateEventFilter and
 * UpdateFlag refresh them from the model both after a choice by the user and at the end of
 * ShowItem. Build must run before Bind, which connects to the widgets it creates.
 */
#include "ui/dialogs/calendar/frmUICalendarEvents.h"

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
    titleForm->addRow("&Title:", m_title);

    auto* events = new QGroupBox("Event Filter", this);
    auto* eventsForm = new QFormLayout(events);
    m_eventTypes = AddEventTypeRows(eventsForm, events);
    // The stretch after the last button takes up the spare width and keeps the buttons to the
    // left.
    m_eventTypes.Buttons->addStretch();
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
    m_flagFilter = AddFlagFilterRows(personForm, person, "Flag Values");

    auto* body = new QVBoxLayout;
    body->addLayout(titleForm);
    body->addWidget(events);
    body->addWidget(person);
    SetBody(body);
}

void frmUICalendarEvents::Bind() {
    CCalendarEventsDialogModel::EventsState& events = m_model.Events();
    BindText(m_title, m_model.Frame().Title);
    BindCombo(m_eventTypes.EventFilter, events.EventFilter);
    BindCheck(m_primaryOnly, events.PrimaryOnly);
    BindCheck(m_showLabel, events.ShowLabel);
    BindCombo(m_flagFilter.Flag, events.FlagLabel);
    // The Bind calls above come first on purpose: Qt runs slots in the order they were connected,
    // so a slot that BindCombo attached to this signal has run before the update reads the model.
    connect(m_eventTypes.EventFilter, &QComboBox::activated, this,
            &frmUICalendarEvents::UpdateEventFilter);
    connect(m_flagFilter.Flag, &QComboBox::activated, this, &frmUICalendarEvents::UpdateFlag);
    connect(m_flagFilter.Include, &QComboBox::activated, this,
            [this](int index) { m_model.SetIncludeIndex(index); });
    // The row's text is the key under which the model keeps the tick. Qt sends itemChanged for
    // changes made by code as well as by the user, so this slot must stay harmless when a tick is
    // set to the value the model already has.
    connect(m_eventTypes.TagTypes, &QListWidget::itemChanged, this, [this](QListWidgetItem* row) {
        m_model.SetChecked(row->text().toStdString(), row->checkState() == Qt::Checked);
    });
    // The tool tip names the ticked types once the user has clicked the list.
    connect(m_eventTypes.TagTypes, &QListWidget::itemClicked, this, [this] {
        m_eventTypes.TagTypes->setToolTip(QString::fromStdString(m_model.CheckedText()));
    });
    // One handler serves both buttons: the comparison gives true for CheckAll and false for
    // UncheckAll. The model changes first, then the list is drawn again from it.
    for (QPushButton* button : {m_eventTypes.CheckAll, m_eventTypes.UncheckAll})
        connect(button, &QPushButton::clicked, this, [this, button] {
            m_model.CheckAll(button == m_eventTypes.CheckAll);
            ShowTagTypes();
        });
    BindFlagValues(m_flagFilter.Values, events.FlagValues);
}

void frmUICalendarEvents::ShowItem() {
    const CCalendarEventsDialogModel& model = m_model;
    const CCalendarEventsDialogModel::EventsState& events = model.Events();
    ShowText(m_title, model.Frame().Title);
    ShowCombo(m_eventTypes.EventFilter, model.EventFilterList(), events.EventFilter);
    ShowCheck(m_primaryOnly, events.PrimaryOnly);
    ShowCheck(m_showLabel, events.ShowLabel);
    ShowFlagFilter(m_flagFilter, model, events.FlagLabel, events.FlagValues);
    ShowTagTypes();
    // QComboBox sends activated only for a choice by the user, not when code sets the entry, so
    // the dependent controls have to be refreshed here by hand, after the combos are filled.
    UpdateEventFilter();
    UpdateFlag();
}

void frmUICalendarEvents::ShowTagTypes() {
    ShowCheckList(m_eventTypes.TagTypes, m_model.TagTypeList(),
                  [this](const std::string& type) { return m_model.IsChecked(type); });
}

void frmUICalendarEvents::UpdateEventFilter() {
    ShowEventTypesEnabled(m_eventTypes, m_model.TagTypesEnabled());
}

void frmUICalendarEvents::UpdateFlag() {
    ShowFlagChosen(m_flagFilter, m_model.FlagChosen(), m_model.FlagValuesHint());
}

QWidget* frmUICalendarEvents::FirstFocus() const {
    return m_title;
}
