#include "ui/dialogs/frmUICalendarEvents.h"

#include "ui/model/DialogControls.h"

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
    m_flag = NamedCombo(person, "cmbFlagLabels");
    m_include = NamedCombo(person, "cmbInclude");
    auto* flagRow = new QHBoxLayout;
    flagRow->addWidget(m_flag, 1);
    flagRow->addWidget(m_include);
    auto* flagLabel = new QLabel("&Flag:", person);
    flagLabel->setBuddy(m_flag);
    personForm->addRow(flagLabel, flagRow);
    m_flagValues = new QLineEdit(person);
    m_flagValues->setObjectName("txtFlagValues");
    m_flagValues->setToolTip("Flag Values");
    personForm->addRow("&Values:", m_flagValues);
    m_flagHint = new QLabel(person);
    m_flagHint->setObjectName("lblFlagValues");
    personForm->addRow("", m_flagHint);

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
    connect(m_eventFilter, &QComboBox::activated, this, &frmUICalendarEvents::UpdateEventFilter);
    connect(m_flag, &QComboBox::activated, this, &frmUICalendarEvents::UpdateFlag);
    connect(m_include, &QComboBox::activated, this,
            [this](int index) { m_model.SetIncludeIndex(index); });
    connect(m_tagTypes, &QListWidget::itemChanged, this, [this](QListWidgetItem* row) {
        m_model.SetChecked(row->text().toStdString(), row->checkState() == Qt::Checked);
    });
    // The tool tip names the ticked types once the user has clicked the list.
    connect(m_tagTypes, &QListWidget::itemClicked, this,
            [this] { m_tagTypes->setToolTip(QString::fromStdString(m_model.CheckedText())); });
    for (QPushButton* button : {m_checkAll, m_uncheckAll})
        connect(button, &QPushButton::clicked, this, [this, button] {
            m_model.CheckAll(button == m_checkAll);
            ShowTagTypes();
        });
    // Flag values are kept trimmed and in upper case while typed.
    connect(m_flagValues, &QLineEdit::textEdited, this, [this](const QString& text) {
        DialogControls::TextState box{text.toStdString(), m_flagValues->cursorPosition(), 0};
        if (auto forced = DialogControls::ForceUpperCase(box)) {
            m_flagValues->setText(QString::fromStdString(forced->Text));
            m_flagValues->setCursorPosition(forced->SelStart);
            box = *forced;
        }
        m_model.Events().FlagValues = box.Text;
    });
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
    UpdateEventFilter();
    UpdateFlag();
}

void frmUICalendarEvents::ShowTagTypes() {
    const QSignalBlocker quiet(m_tagTypes);
    m_tagTypes->clear();
    for (const std::string& type : m_model.TagTypeList()) {
        auto* row = new QListWidgetItem(QString::fromStdString(type), m_tagTypes);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(m_model.IsChecked(type) ? Qt::Checked : Qt::Unchecked);
    }
}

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
    m_flagHint->setText(QString::fromStdString(m_model.FlagValuesHint()));
}

QWidget* frmUICalendarEvents::FirstFocus() const {
    return m_title;
}
