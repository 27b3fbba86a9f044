/*
 * Builds the edit dialog of a calendar item: a properties group, an options group and a list of
 * event entries, all laid out over state held in the dialog's own model. The constructor creates
 * the widgets first and binds them second, because Bind uses the pointers that Build sets.
 * ShowItem later fills the same controls from the same state fields that Bind tied them to. New
 * entries are made through the callback given to the model, which leads to NewEntry.
 */
#include "ui/dialogs/calendar/frmUICalendar.h"

#include "ui/dialogs/calendar/CQVUCalendarEvents.h"
#include "ui/dialogs/frame/CSubItemListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// Base classes are constructed before members, so m_model does not exist yet when it is passed to
// CItemDialogFrame, and the base constructor must not use it. The context is kept by reference and
// has to outlive the dialog.
frmUICalendar::frmUICalendar(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_context(context),
      m_model(context, [this](const std::string& elementName, const std::string& subType) {
          return NewEntry(elementName, subType);
      }) {
    setObjectName("frmUICalendar");
    setWindowTitle("Edit Calendar");
    Build();
    Bind();
}

void frmUICalendar::Build() {
    auto* properties = new QGroupBox("Calendar Properties", this);
    auto* propertyForm = new QFormLayout(properties);
    m_heading = AddHeadingRows(propertyForm, properties);
    m_caption = new QPlainTextEdit(properties);
    m_caption->setObjectName("txtProps1");
    m_caption->setToolTip("Text below the calendar");
    // Tab moves on to the next control instead of putting a tab character into the caption.
    m_caption->setTabChangesFocus(true);
    propertyForm->addRow("&Caption:", m_caption);
    m_range = NamedCombo(properties, "cmbRange");
    propertyForm->addRow("&Range:", m_range);

    auto* options = new QGroupBox("Calendar Options", this);
    auto* optionForm = new QFormLayout(options);
    m_nameOption = NamedCombo(options, "cmbNameOptions");
    optionForm->addRow("&Name Options:", m_nameOption);
    m_dateFormat = NamedCombo(options, "cmbDateFormat");
    optionForm->addRow("&Date Format:", m_dateFormat);

    auto* events = new QGroupBox("Calendar E&vents", this);
    auto* eventsLayout = new QVBoxLayout(events);
    m_entries = new CSubItemListBox(m_model.Entries(), CCalendarDialogModel::EntryElement, events);
    m_entries->SetToolTips("Add an event entry", "Edit the event entry", "Delete the event entry");
    // The entries of a calendar have no order that matters: no move buttons.
    m_entries->HideMoveButtons();
    eventsLayout->addWidget(m_entries);

    auto* grid = new QGridLayout;
    // The properties take both rows of the left column; the options and the events share the right
    // one.
    grid->addWidget(properties, 0, 0, 2, 1);
    grid->addWidget(options, 0, 1);
    grid->addWidget(events, 1, 1);
    SetBody(grid);
}

void frmUICalendar::Bind() {
    CCalendarDialogModel::CalendarState& calendar = m_model.Calendar();
    BindHeadingRows(m_heading, calendar.ShowTitle, m_model.PageSection());
    BindText(m_caption, calendar.Caption);
    BindCombo(m_range, calendar.Range);
    BindCombo(m_nameOption, calendar.NameOption);
    BindCombo(m_dateFormat, calendar.DateFormat);
    // Every entry a calendar's Add makes is an events entry.
    m_entries->SetSubTypeChooser(
        [] { return std::optional<std::string>(CCalendarDialogModel::EventsEntry); });
}

void frmUICalendar::ShowItem() {
    const CCalendarDialogModel& model = m_model;
    const CCalendarDialogModel::CalendarState& calendar = model.Calendar();
    ShowHeadingRows(m_heading, calendar.ShowTitle, model.PageSection());
    ShowText(m_caption, calendar.Caption);
    ShowCombo(m_range, model.RangeList(), calendar.Range);
    ShowCombo(m_nameOption, model.NameOptionList(), calendar.NameOption);
    ShowCombo(m_dateFormat, model.DateFormatList(), calendar.DateFormat);
    m_entries->Refresh();
}

QWidget* frmUICalendar::FirstFocus() const {
    return m_heading.Title;
}

std::unique_ptr<ISubItem> frmUICalendar::NewEntry(const std::string& elementName,
                                                  const std::string& subType) {
    // Element name and subtype must both match. Any other pair gives null, so a further kind of
    // entry needs its own branch here.
    if (elementName != CCalendarDialogModel::EntryElement ||
        subType != CCalendarDialogModel::EventsEntry)
        return nullptr;
    return std::make_unique<CQVUCalendarEvents>(m_context, this);
}
