/*
 * Edits a list of people through four groups of controls, three for simple settings and one for
 * the list's columns. Construction builds the widgets and then binds them to the model's list
 * state; ShowItem later fills them from that state. Columns take another path: the list box works
 * on the model's column collection, asks a chooser for the kind of a new column, and the model
 * gets its column objects from the NewColumn callback given to it in the constructor.
 */
#include "ui/dialogs/lists/frmUILoP.h"

#include "ui/dialogs/frame/CSubItemListBox.h"
#include "ui/dialogs/frmUserItemType.h"
#include "ui/dialogs/lists/CQVULoPEvents.h"
#include "ui/dialogs/lists/CQVULopPersonField.h"
#include "ui/dialogs/lists/CQVULopSpacer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// m_context is declared before m_model and so is set first, which lets NewColumn use it as soon as
// the model exists. It is a reference, so the context must outlive the dialog. The callback
// captures this and is tied to the dialog's lifetime too.
frmUILoP::frmUILoP(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_context(context),
      m_model(context, [this](const std::string& elementName, const std::string& subType) {
          return NewColumn(elementName, subType);
      }) {
    setObjectName("frmUILoP");
    setWindowTitle("Edit List of People");
    Build();
    Bind();
}

void frmUILoP::Build() {
    auto* properties = new QGroupBox("List of People Properties", this);
    auto* propertyForm = new QFormLayout(properties);
    m_heading = AddHeadingRows(propertyForm, properties);
    m_class = new QLineEdit(properties);
    m_class->setObjectName("txtProps1");
    m_class->setToolTip("Heading text");
    propertyForm->addRow("&User Class:", m_class);

    auto* person = new QGroupBox("Person Options", this);
    auto* personForm = new QFormLayout(person);
    m_flagFilter = AddFlagFilterRows(personForm, person, "Flag Values");
    m_sortOrder = NamedCombo(person, "cmbSortOrderPerson");
    personForm->addRow("&Sort:", m_sortOrder);

    auto* output = new QGroupBox("Output Options", this);
    auto* outputForm = new QFormLayout(output);
    m_nameFormat = NamedCombo(output, "cmbNameFormat");
    outputForm->addRow("&Name Format:", m_nameFormat);
    m_nameOption = NamedCombo(output, "cmbNameOptions");
    outputForm->addRow("Name &Options:", m_nameOption);
    m_dateFormat = NamedCombo(output, "cmbDateFormat");
    outputForm->addRow("&Date Format:", m_dateFormat);

    auto* contents = new QGroupBox("List Contents", this);
    auto* contentsLayout = new QVBoxLayout(contents);
    // The box is given the model's own column collection and the element name that NewColumn
    // checks for, so both sides must keep using ColumnElement.
    m_columns = new CSubItemListBox(m_model.Columns(), CLoPDialogModel::ColumnElement, contents);
    m_columns->SetToolTips("Add a list definition", "Edit a list definition",
                           "Delete a list definition");
    contentsLayout->addWidget(m_columns);

    auto* grid = new QGridLayout;
    grid->addWidget(properties, 0, 0);
    grid->addWidget(person, 0, 1);
    grid->addWidget(output, 1, 0);
    grid->addWidget(contents, 1, 1);
    SetBody(grid);
}

// Most settings are bound straight to a field of the list state. The include choice goes through a
// model setter instead, as it is passed by row number and not by text.
void frmUILoP::Bind() {
    CLoPDialogModel::ListState& list = m_model.List();
    BindHeadingRows(m_heading, list.ShowTitle, m_model.PageSection());
    BindText(m_class, list.Class);
    BindCombo(m_flagFilter.Flag, list.FlagLabel);
    BindCombo(m_sortOrder, list.SortOrder);
    BindCombo(m_nameFormat, list.NameFormat);
    BindCombo(m_nameOption, list.NameOption);
    BindCombo(m_dateFormat, list.DateFormat);
    connect(m_flagFilter.Include, &QComboBox::activated, this,
            [this](int index) { m_model.SetIncludeIndex(index); });
    // Qt calls slots in the order they were connected. BindCombo for this list comes earlier, so
    // the model can already know the new flag when UpdateFlag asks about it.
    connect(m_flagFilter.Flag, &QComboBox::activated, this, &frmUILoP::UpdateFlag);
    BindFlagValues(m_flagFilter.Values, list.FlagValues);
    // An empty item type means that no kind was chosen; it is turned into nullopt so that the list
    // box can tell this from a real kind.
    m_columns->SetSubTypeChooser([this]() -> std::optional<std::string> {
        const std::string kind =
            ChooseUserItemType("List of People.Items", nullptr, m_context, this).ItemType;
        return kind.empty() ? std::nullopt : std::optional<std::string>(kind);
    });
}

void frmUILoP::ShowItem() {
    const CLoPDialogModel& model = m_model;
    const CLoPDialogModel::ListState& list = model.List();
    ShowHeadingRows(m_heading, list.ShowTitle, model.PageSection());
    ShowText(m_class, list.Class);
    ShowFlagFilter(m_flagFilter, model, list.FlagLabel, list.FlagValues);
    ShowCombo(m_sortOrder, model.SortOrderList(), list.SortOrder);
    ShowCombo(m_nameFormat, model.NameFormatList(), list.NameFormat);
    ShowCombo(m_nameOption, model.NameOptionList(), list.NameOption);
    // Date formats are matched in exact letter case.
    m_dateFormat->clear();
    for (const std::string& format : model.DateFormatList())
        m_dateFormat->addItem(QString::fromStdString(format));
    // findText gives -1 when the stored format isn't listed, and setCurrentIndex(-1) then leaves
    // the list without a selection. If both "A" and "a" were listed, a stored "a" would select the
    // second one.
    m_dateFormat->setCurrentIndex(m_dateFormat->findText(
        QString::fromStdString(list.DateFormat), Qt::MatchFixedString | Qt::MatchCaseSensitive));
    m_columns->Refresh();
    UpdateFlag();
}

// Shared by ShowItem and the flag list's signal, so loading an item and picking a flag lead to the
// same state of the value controls.
void frmUILoP::UpdateFlag() {
    ShowFlagChosen(m_flagFilter, m_model.FlagChosen(), m_model.FlagValuesHint());
}

QWidget* frmUILoP::FirstFocus() const {
    return m_heading.Title;
}

// Compares both names exactly, letter case included, and hands ownership of the new object to the
// caller. A new column kind needs a branch here, or it gets null. The spacer takes neither context
// nor owner because it opens no window.
std::unique_ptr<ISubItem> frmUILoP::NewColumn(const std::string& elementName,
                                              const std::string& subType) {
    if (elementName != CLoPDialogModel::ColumnElement)
        return nullptr;
    if (subType == "person-field")
        return std::make_unique<CQVULopPersonField>(m_context, this);
    if (subType == "events")
        return std::make_unique<CQVULoPEvents>(m_context, this);
    if (subType == "spacer")
        return std::make_unique<CQVULopSpacer>();
    return nullptr;
}
