/*
 * Edits one events entry of a map: marker, connecting line and the filters for events, persons and
 * places. The constructor builds the widgets and then binds them to m_model, which holds the
 * values and also decides which controls are usable. ShowItem fills the controls from the model
 * and then calls UpdateEnabling; later the user's clicks and choices change the model first and
 * then call UpdateEnabling again. The icon and the tag types have no plain binding: they go
 * through ChooseIcon and SetChecked or CheckAll, and are redrawn from the model.
 */
#include "ui/dialogs/maps/frmUIMapEvents.h"

#include "ui/controls/ColorBox.h"
#include "ui/controls/QtText.h"
#include "ui/dialogs/maps/frmUIMapIconPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int IconSize = 36;
constexpr int ValueWidth = 140;

// Object names count from zero: prefix "cmbOperator" and row 0 give "cmbOperator0".
QString RowName(const char* prefix, std::size_t row) {
    return QString(prefix) + QString::number(row);
}

} // namespace

// The icon chooser keeps a reference to the context and reads ProgramFolder only when the user
// asks for an icon, so the context must live as long as the dialog. SetIconChooser can replace
// this chooser at any time, as it is looked up on each click.
frmUIMapEvents::frmUIMapEvents(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context),
      m_chooseIcon([&context](QWidget* parent) {
          return frmUIMapIconPicker::Choose(context.ProgramFolder, parent);
      }) {
    setObjectName("frmUIMapEvents");
    setWindowTitle("Edit Map Events");
    Build();
    Bind();
}

void frmUIMapEvents::Build() {
    auto* left = new QVBoxLayout;
    left->addLayout(BuildMarkerBox());
    left->addWidget(BuildEventFilter());
    auto* right = new QVBoxLayout;
    right->addWidget(BuildPersonFilter());
    right->addWidget(BuildPlaceFilter());
    right->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right);
    SetBody(body);
    // Enter opens the icon chooser; OK is pressed with the mouse or Alt+O.
    OKButton()->setDefault(false);
    // Clearing the default flag alone would not be enough: an auto-default button becomes the
    // default again when it gets the focus.
    OKButton()->setAutoDefault(false);
    // The button is created by BuildMarkerBox, so this has to come after the boxes are built.
    m_setIcon->setDefault(true);
}

QLayout* frmUIMapEvents::BuildMarkerBox() {
    auto* form = new QFormLayout;
    m_title = NamedBox(this, "txtTitle", QString());
    form->addRow("&Title:", m_title);
    m_icon = new QToolButton(this);
    m_icon->setObjectName("picIcon");
    m_icon->setFixedSize(IconSize, IconSize);
    // The picture is 36 - 4 = 32 pixels square, which leaves 2 pixels on each side inside the
    // button.
    m_icon->setIconSize(QSize(IconSize - 4, IconSize - 4));
    m_icon->setAutoRaise(true);
    m_setIcon = new QPushButton("Set &Icon", this);
    m_setIcon->setObjectName("cmdSetIcon");
    auto* iconRow = new QHBoxLayout;
    iconRow->addWidget(m_icon);
    iconRow->addWidget(m_setIcon);
    iconRow->addStretch();
    form->addRow("Icon:", iconRow);
    m_showCoordinates = NamedCheck(this, "Show &Coordinates", "chkShowCoordinates");
    m_showComment = NamedCheck(this, "Show Place Comment", "chkShowComment");
    form->addRow(m_showCoordinates);
    form->addRow(m_showComment);

    auto* line = new QGroupBox("Connecting Line", this);
    auto* lineForm = new QFormLayout(line);
    m_addLine = NamedCheck(line, "Add &Line", "chkAddLine");
    lineForm->addRow(m_addLine);
    m_lineColor = NamedBox(line, "txtLineColor", QString());
    lineForm->addRow("Line C&olor:", m_lineColor);
    m_lineWidth = NamedBox(line, "txtLineWidth", QString());
    lineForm->addRow("Line &Width:", m_lineWidth);
    form->addRow(line);
    return form;
}

QWidget* frmUIMapEvents::BuildEventFilter() {
    auto* filter = new QGroupBox("Event Filter", this);
    auto* form = new QFormLayout(filter);
    // The helper returns the widgets it made; Bind, ShowTagTypes and UpdateEnabling reach the
    // filter, the list and its two buttons through this member.
    m_eventTypes = AddEventTypeRows(form, filter);
    m_primaryOnly = NamedCheck(filter, "Primary &Only", "chkPrimaryOnly");
    m_showLabel = NamedCheck(filter, "S&how Label", "chkShowLabel");
    form->addRow(m_primaryOnly);
    form->addRow(m_showLabel);
    return filter;
}

QWidget* frmUIMapEvents::BuildPersonFilter() {
    auto* person = new QGroupBox("Person Filter", this);
    auto* form = new QFormLayout(person);
    m_flagFilter = AddFlagFilterRows(form, person, QString());
    return person;
}

QWidget* frmUIMapEvents::BuildPlaceFilter() {
    auto* places = new QGroupBox("&Place Filter", this);
    auto* grid = new QGridLayout(places);
    grid->addWidget(new QLabel("Place Subfield", places), 0, 1);
    grid->addWidget(new QLabel("Operator", places), 0, 2);
    grid->addWidget(new QLabel("Value", places), 0, 3);
    for (std::size_t row = 0; row < m_placeFilters.size(); ++row) {
        PlaceFilterWidgets& widgets = m_placeFilters[row];
        // Grid row 0 holds the headings, so filter row 0 sits in grid row 1. The object names
        // below still use the filter's own index.
        const int at = static_cast<int>(row) + 1;
        if (row > 0)
            grid->addWidget(new QLabel("and", places), at, 0);
        widgets.Subfield = new QComboBox(places);
        widgets.Subfield->setObjectName(RowName("cmbPlaceField", row));
        widgets.Operator = new QComboBox(places);
        widgets.Operator->setObjectName(RowName("cmbOperator", row));
        widgets.Value = new QLineEdit(places);
        widgets.Value->setObjectName(RowName("txtValue", row));
        widgets.Value->setMinimumWidth(ValueWidth);
        grid->addWidget(widgets.Subfield, at, 1);
        grid->addWidget(widgets.Operator, at, 2);
        grid->addWidget(widgets.Value, at, 3);
    }
    return places;
}

// Stores references to the model's entry in the bindings, so that entry must stay where it is
// while the dialog lives. Place filter rows are bound separately, since they repeat per row.
void frmUIMapEvents::Bind() {
    CMapEventsDialogModel::EntryState& entry = m_model.Entry();
    BindText(m_title, m_model.Frame().Title);
    BindCheck(m_showCoordinates, entry.ShowCoordinates);
    BindCheck(m_showComment, entry.ShowComment);
    BindCheck(m_addLine, entry.AddLine);
    BindText(m_lineColor, entry.LineColor);
    BindText(m_lineWidth, entry.LineWidth);
    BindCombo(m_eventTypes.EventFilter, entry.EventFilter);
    BindCheck(m_primaryOnly, entry.PrimaryOnly);
    BindCheck(m_showLabel, entry.ShowLabel);
    BindCombo(m_flagFilter.Flag, entry.FlagLabel);
    // These connections follow the bindings above because Qt runs the slots of one signal in the
    // order they were connected: the model must hold the new value before UpdateEnabling or
    // ShowLineColor reads it. clicked, activated and textEdited fire for the user's actions only,
    // so ShowItem, which sets values by code, has to call both methods itself.
    connect(m_addLine, &QCheckBox::clicked, this, &frmUIMapEvents::UpdateEnabling);
    connect(m_lineColor, &QLineEdit::textEdited, this, &frmUIMapEvents::ShowLineColor);
    connect(m_eventTypes.EventFilter, &QComboBox::activated, this, &frmUIMapEvents::UpdateEnabling);
    connect(m_flagFilter.Flag, &QComboBox::activated, this, &frmUIMapEvents::UpdateEnabling);
    connect(m_flagFilter.Include, &QComboBox::activated, this,
            [this](int index) { m_model.SetIncludeIndex(index); });
    BindFlagValues(m_flagFilter.Values, entry.FlagValues);
    // The row's text is the key under which the model keeps the check mark, so the text shown must
    // be exactly the tag type's name. The tool tip lists the checked types and would go stale if
    // it were not set again here.
    connect(m_eventTypes.TagTypes, &QListWidget::itemChanged, this, [this](QListWidgetItem* row) {
        m_model.SetChecked(row->text().toStdString(), row->checkState() == Qt::Checked);
        m_eventTypes.TagTypes->setToolTip(Q(m_model.CheckedText()));
    });
    // One loop wires both buttons; checked is captured by value because the loop variable is gone
    // when a button is clicked. The model changes first, then the list is redrawn from it.
    for (bool checked : {true, false})
        connect(checked ? m_eventTypes.CheckAll : m_eventTypes.UncheckAll, &QPushButton::clicked,
                this, [this, checked] {
                    m_model.CheckAll(checked);
                    ShowTagTypes();
                });
    connect(m_icon, &QToolButton::clicked, this, &frmUIMapEvents::ChooseIcon);
    connect(m_setIcon, &QPushButton::clicked, this, &frmUIMapEvents::ChooseIcon);
    BindPlaceFilters();
}

void frmUIMapEvents::BindPlaceFilters() {
    for (std::size_t row = 0; row < m_placeFilters.size(); ++row) {
        // Must be a reference: a copy would tie the widgets to a local that ends with the loop
        // pass. Widget row and model row are paired by index, so the model needs at least as many
        // rows as the dialog.
        CMapEventsDialogModel::PlaceFilterRow& filter = m_model.Entry().PlaceFilters[row];
        const PlaceFilterWidgets& widgets = m_placeFilters[row];
        BindCombo(widgets.Subfield, filter.Subfield);
        BindCombo(widgets.Operator, filter.Operator);
        BindText(widgets.Value, filter.Value);
        // Which operator and value boxes are usable depends on both choices, so either one
        // refreshes the enabling; typing a value does not need to.
        for (QComboBox* combo : {widgets.Subfield, widgets.Operator})
            connect(combo, &QComboBox::activated, this, &frmUIMapEvents::UpdateEnabling);
    }
}

// Fills the controls first and calls UpdateEnabling last, so that enabling and the OK button are
// settled once, on complete data. Works on a const model, so showing an entry cannot alter it.
void frmUIMapEvents::ShowItem() {
    const CMapEventsDialogModel& model = m_model;
    const CMapEventsDialogModel::EntryState& entry = model.Entry();
    ShowText(m_title, model.Frame().Title);
    ShowCheck(m_showCoordinates, entry.ShowCoordinates);
    ShowCheck(m_showComment, entry.ShowComment);
    ShowCheck(m_addLine, entry.AddLine);
    ShowText(m_lineColor, entry.LineColor);
    ShowText(m_lineWidth, entry.LineWidth);
    ShowCombo(m_eventTypes.EventFilter, model.EventFilterList(), entry.EventFilter);
    ShowCheck(m_primaryOnly, entry.PrimaryOnly);
    ShowCheck(m_showLabel, entry.ShowLabel);
    ShowFlagFilter(m_flagFilter, model, entry.FlagLabel, entry.FlagValues);
    for (std::size_t row = 0; row < m_placeFilters.size(); ++row) {
        const CMapEventsDialogModel::PlaceFilterRow& filter = entry.PlaceFilters[row];
        ShowCombo(m_placeFilters[row].Subfield, model.SubfieldList(), filter.Subfield);
        ShowCombo(m_placeFilters[row].Operator, model.OperatorList(), filter.Operator);
        ShowText(m_placeFilters[row].Value, filter.Value);
    }
    ShowTagTypes();
    ShowIcon();
    ShowLineColor();
    UpdateEnabling();
}

void frmUIMapEvents::ShowTagTypes() {
    ShowCheckList(m_eventTypes.TagTypes, m_model.TagTypeList(),
                  [this](const std::string& type) { return m_model.IsChecked(type); });
    m_eventTypes.TagTypes->setToolTip(Q(m_model.CheckedText()));
}

// An empty name gives a null pixmap, which clears the button's picture. A picture file that cannot
// be loaded gives a null pixmap too, but then the tool tip still tells which icon is set.
void frmUIMapEvents::ShowIcon() {
    const std::string& name = m_model.Entry().Icon;
    const QPixmap picture =
        name.empty() ? QPixmap() : QPixmap(Q(m_model.IconPicture(name).string()));
    m_icon->setIcon(picture);
    m_icon->setToolTip(Q(name));
}

void frmUIMapEvents::ShowLineColor() {
    ColorBox::ShowValue(m_lineColor, m_model.Entry().LineColor);
}

// An empty chooser function counts as nothing chosen, since calling it would throw. An empty name
// keeps the present icon, so cancelling never removes one; the button is redrawn only if the model
// reports true for the new name.
void frmUIMapEvents::ChooseIcon() {
    const std::string name = m_chooseIcon ? m_chooseIcon(this) : std::string();
    if (!name.empty() && m_model.ChooseIcon(name))
        ShowIcon();
}

// Asks the model alone, never the widgets, so it must run after the model has taken a change.
// Disabling a control leaves its value in place, and it is there again when the control is
// enabled. Ends with UpdateOK, so callers need not call that themselves.
void frmUIMapEvents::UpdateEnabling() {
    m_lineColor->setEnabled(m_model.LineEnabled());
    m_lineWidth->setEnabled(m_model.LineEnabled());
    ShowEventTypesEnabled(m_eventTypes, m_model.TagTypesEnabled());
    ShowFlagChosen(m_flagFilter, m_model.FlagChosen(), m_model.FlagValuesHint());
    for (std::size_t row = 0; row < m_placeFilters.size(); ++row) {
        m_placeFilters[row].Operator->setEnabled(m_model.OperatorEnabled(row));
        m_placeFilters[row].Value->setEnabled(m_model.ValueEnabled(row));
    }
    UpdateOK();
}

QWidget* frmUIMapEvents::FirstFocus() const {
    return m_title;
}
