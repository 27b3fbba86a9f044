/*
 * Builds a two-column dialog, ties its controls to the fields of its model and keeps their
 * visibility in step with what is chosen. The constructor makes the widgets first and then calls
 * Bind, which needs them to exist; the values appear when ShowItem copies them from the model. A
 * user's edit runs the other way: its binding stores it in the model, then Refresh reads the model
 * back to decide what shows and to re-check OK. The index type picks which of three option groups
 * is visible.
 */
#include "ui/dialogs/lists/frmUICustomIndex.h"

#include "ui/controls/QtText.h"
#include "ui/dialogs/frame/CPagePartsBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {

// Limits typing through a pattern: with maxDigits 4 it becomes [0-9]{0,4}, so "2024" passes, while
// a fifth digit, a sign or a letter is refused. The lower bound of 0 lets the box be empty. The
// validator is a child of the box and is deleted with it.
QLineEdit* DigitsBox(QWidget* parent, const char* name, int maxDigits) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString("[0-9]{0,%1}").arg(maxDigits)), box));
    box->setMaximumWidth(90);
    return box;
}

// The full month names of the user's language, January first.
std::vector<std::string> MonthNames() {
    // A default QLocale follows the application's default locale. Months count from 1 but the
    // vector from 0, so January is at index 0 and December at 11.
    const QLocale locale;
    std::vector<std::string> names;
    for (int month = 1; month <= 12; ++month)
        names.push_back(locale.standaloneMonthName(month, QLocale::LongFormat).toStdString());
    return names;
}

} // namespace

// The base class is constructed before m_model, so during that time it may keep the reference but
// must not use the model. The two column builders must run before Bind, which reads the widget
// pointers they set.
frmUICustomIndex::frmUICustomIndex(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUICustomIndex");
    setWindowTitle("Edit Custom Index");
    auto* columns = new QHBoxLayout;
    columns->addWidget(BuildLinkColumn());
    columns->addWidget(BuildIndexColumn(), 0, Qt::AlignTop);
    SetBody(columns);
    Bind();
}

QWidget* frmUICustomIndex::BuildLinkColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* link = new QGroupBox("Link", column);
    auto* form = new QFormLayout(link);
    const LinkRows linkRows = AddLinkRows(form, link, QString());
    m_enabled = linkRows.Enabled;
    m_title = linkRows.Title;
    m_itemClass = NamedCombo(link, "cmbItemClass");
    form->addRow("&Item Class:", m_itemClass);
    // Filename, Menu and Button Image belong to a page of its own.
    m_pageGroup = new QWidget(link);
    // One widget holds the three page rows, so Refresh can show or hide them together with a
    // single call on m_pageGroup.
    auto* pageForm = new QFormLayout(m_pageGroup);
    pageForm->setContentsMargins(0, 0, 0, 0);
    const PageRows pageRows = AddPageRows(pageForm, m_pageGroup, "txtFilename", QString());
    m_url = pageRows.FileName;
    m_menu = pageRows.Menu;
    m_image = pageRows.Image;
    form->addRow(m_pageGroup);
    layout->addWidget(link);

    // The box works on the model's page properties directly and has no line of its own in Bind;
    // ShowItem fills it through ShowParts.
    m_pageParts = new CPagePartsBox("Page Content", m_model.PageProperties(),
                                    {.Orientation = Qt::Horizontal,
                                     .ListExtent = 120,
                                     .PartToolTip = true,
                                     .DisableWithoutPart = true},
                                    column);
    layout->addWidget(m_pageParts, 1);
    return column;
}

// Stacks the three groups that depend on the index type below the common options. They are all
// created here and stay alive; Refresh merely hides those that don't fit the type, so values typed
// in a hidden group are kept.
QWidget* frmUICustomIndex::BuildIndexColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* options = new QGroupBox("Index Options", column);
    auto* form = new QFormLayout(options);
    m_type = NamedCombo(options, "cmbType");
    form->addRow("Index T&ype:", m_type);
    m_surnames = NamedCheck(options, "&Add Surname Headers", "chkBreakOnSurname");
    form->addRow(QString(), m_surnames);
    m_icons = NamedCheck(options, "Index I&con for Primary Image", "chkIndexIcon");
    form->addRow(QString(), m_icons);
    layout->addWidget(options);
    layout->addWidget(BuildFlagGroup());
    layout->addWidget(BuildLastEditedGroup());
    layout->addWidget(BuildEventsGroup());
    // The stretch takes the height left by hidden groups, so the visible ones stay at the top.
    layout->addStretch();
    return column;
}

QGroupBox* frmUICustomIndex::BuildFlagGroup() {
    m_flagGroup = new QGroupBox("Flag Values", this);
    auto* form = new QFormLayout(m_flagGroup);
    auto* flagRow = new QHBoxLayout;
    m_flags = NamedCombo(m_flagGroup, "cmbFlagLabels");
    m_include = NamedCombo(m_flagGroup, "cmbInclude");
    flagRow->addWidget(m_flags, 1);
    flagRow->addWidget(m_include);
    // The field of this row is a layout, not a widget, so QFormLayout can't pick a buddy for the
    // label. Setting it by hand makes the shortcut of "&Flag" reach the list.
    auto* flagLabel = new QLabel("&Flag:", m_flagGroup);
    flagLabel->setBuddy(m_flags);
    form->addRow(flagLabel, flagRow);
    m_values = new QLineEdit(m_flagGroup);
    m_values->setObjectName("txtValues");
    form->addRow("&Values:", m_values);
    // Stays empty until Refresh writes the value list of the chosen flag into it.
    m_valueList = new QLabel(m_flagGroup);
    m_valueList->setObjectName("lblFlagValues");
    form->addRow(QString(), m_valueList);
    m_group = new QLineEdit(m_flagGroup);
    m_group->setObjectName("txtGroup");
    form->addRow("&Group:", m_group);
    m_linkUrl = new QLineEdit(m_flagGroup);
    m_linkUrl->setObjectName("txtLinkUrl");
    form->addRow("Link &HRef:", m_linkUrl);
    m_linkText = new QLineEdit(m_flagGroup);
    m_linkText->setObjectName("txtLinkText");
    form->addRow("Link Text:", m_linkText);
    m_nonPrimary = NamedCheck(m_flagGroup, "Include &Non-primary Names", "chkNonPrimary");
    form->addRow(QString(), m_nonPrimary);
    m_target = NamedCheck(m_flagGroup, "Add Target=Top", "chkTargetTop");
    form->addRow(QString(), m_target);
    return m_flagGroup;
}

QGroupBox* frmUICustomIndex::BuildLastEditedGroup() {
    m_lastEditedGroup = new QGroupBox("Last Edited", this);
    auto* form = new QFormLayout(m_lastEditedGroup);
    m_sinceType = NamedCombo(m_lastEditedGroup, "cmbSinceType");
    form->addRow("&Since:", m_sinceType);
    // The periods box stands where the date lists stand; one of them shows.
    auto* dateRow = new QWidget(m_lastEditedGroup);
    auto* dateLayout = new QHBoxLayout(dateRow);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    m_dateLists = new QWidget(dateRow);
    auto* lists = new QHBoxLayout(m_dateLists);
    lists->setContentsMargins(0, 0, 0, 0);
    m_day = NamedCombo(m_dateLists, "cmbDay");
    m_month = NamedCombo(m_dateLists, "cmbMonth");
    m_year = NamedCombo(m_dateLists, "cmbYear");
    lists->addWidget(m_day);
    lists->addWidget(m_month);
    lists->addWidget(m_year);
    // Four digits allow entries up to 9999.
    m_periods = DigitsBox(dateRow, "txtPeriods", 4);
    dateLayout->addWidget(m_dateLists);
    dateLayout->addWidget(m_periods);
    dateLayout->addStretch();
    // Kept in a member because Refresh changes its text with the kind of date being asked for.
    m_dateLabel = new QLabel("Date:", m_lastEditedGroup);
    form->addRow(m_dateLabel, dateRow);
    m_max = DigitsBox(m_lastEditedGroup, "txtMaxEntries", 4);
    form->addRow("Ma&x Entries:", m_max);
    return m_lastEditedGroup;
}

QGroupBox* frmUICustomIndex::BuildEventsGroup() {
    m_eventsGroup = new QGroupBox("Person's Events", this);
    auto* form = new QFormLayout(m_eventsGroup);
    auto* idRow = new QHBoxLayout;
    // Nine digits allow at most 999999999, which is below 2147483647, the largest signed 32-bit
    // number.
    m_subjectId = DigitsBox(m_eventsGroup, "txtTMGID", 9);
    m_findPerson = new QToolButton(m_eventsGroup);
    m_findPerson->setObjectName("picFindPerson");
    m_findPerson->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    idRow->addWidget(m_subjectId);
    idRow->addWidget(m_findPerson);
    idRow->addStretch();
    auto* idLabel = new QLabel("&TMG ID:", m_eventsGroup);
    idLabel->setBuddy(m_subjectId);
    form->addRow(idLabel, idRow);
    m_nameLinks = NamedCheck(m_eventsGroup, "Make All Names &Links", "chkForceLinks");
    form->addRow(QString(), m_nameLinks);
    m_exhibits = NamedCheck(m_eventsGroup, "Include Exhibits", "chkIncludeExhibits");
    form->addRow(QString(), m_exhibits);
    return m_eventsGroup;
}

// Connects the controls to the model fields they edit. Call it once, after the builders: a second
// call would add the connections below again, and each edit would then be handled twice.
void frmUICustomIndex::Bind() {
    CCustomIndexDialogModel::FrameState& frame = m_model.Frame();
    CCustomIndexDialogModel::IndexState& index = m_model.Index();
    BindCheck(m_enabled, frame.Enabled);
    BindText(m_title, frame.Title);
    BindCombo(m_itemClass, frame.ItemClass);
    BindPageRows({m_url, m_menu, m_image});
    BindCheck(m_surnames, index.Surnames);
    BindCheck(m_icons, index.Icons);
    BindText(m_group, index.Group);
    BindText(m_linkUrl, index.LinkUrl);
    BindText(m_linkText, index.LinkText);
    BindCheck(m_nonPrimary, index.NonPrimary);
    BindCheck(m_target, index.TargetTop);
    BindCombo(m_sinceType, index.SinceType);
    BindText(m_periods, index.Periods);
    BindText(m_max, index.MaxEntries);
    BindText(m_subjectId, index.SubjectId);
    BindCheck(m_nameLinks, index.NameLinks);
    BindCheck(m_exhibits, index.Exhibits);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so filling the
    // lists in ShowItem doesn't write back to the model.
    connect(m_type, &QComboBox::activated, this, [this](int row) { m_model.SetIndexType(row); });
    connect(m_flags, &QComboBox::activated, this, [this](int row) {
        m_model.SetFlagIndex(row);
        m_flags->setFocus();
    });
    connect(m_include, &QComboBox::activated, this,
            [this](int row) { m_model.SetIncludeIndex(row); });
    // The model may store the text in another form than typed, in which case the box is rewritten
    // to match. setText moves the caret to the end, so its place is saved first: with five
    // characters and the caret at 2, it would jump to 5 and is put back at 2. setText doesn't emit
    // textEdited, so this handler isn't entered again.
    connect(m_values, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.SetFlagValues(text.toStdString());
        const QString upper = Q(m_model.Index().FlagValues);
        if (upper != text) {
            const int caret = m_values->cursorPosition();
            m_values->setText(upper);
            m_values->setCursorPosition(caret);
        }
    });
    BindDate(m_day, &CCustomIndexDialogModel::SetDayIndex);
    BindDate(m_month, &CCustomIndexDialogModel::SetMonthIndex);
    BindDate(m_year, &CCustomIndexDialogModel::SetYearIndex);
    connect(m_findPerson, &QToolButton::clicked, this, &frmUICustomIndex::FindPerson);

    // Every edit shows what it enables; these run after the bindings above.
    for (QComboBox* combo : findChildren<QComboBox*>())
        connect(combo, &QComboBox::activated, this, &frmUICustomIndex::Refresh);
    // findChildren searches at any depth, so boxes nested in the groups are found too. A box
    // created after Bind would not be covered and would need its own connection to Refresh.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        connect(box, &QLineEdit::textEdited, this, &frmUICustomIndex::Refresh);
    // clicked, unlike toggled, is not emitted by setChecked, so loading the item doesn't set off a
    // Refresh for each box.
    for (QCheckBox* box : findChildren<QCheckBox*>())
        connect(box, &QCheckBox::clicked, this, &frmUICustomIndex::Refresh);
}

// Lets the day, month and year lists share one handler that differs only in the model setter it
// calls. The setter runs first; then all three lists are filled again, since a choice in one can
// affect what the others offer.
void frmUICustomIndex::BindDate(QComboBox* list, void (CCustomIndexDialogModel::*choose)(int32_t)) {
    connect(list, &QComboBox::activated, this, [this, choose](int row) {
        (m_model.*choose)(row);
        ShowDate();
    });
}

// Copies the model into the controls. Reading through a const reference means nothing here can
// call a changing method of the model by mistake. Refresh comes last, because visibility and
// enabling depend on the whole item.
void frmUICustomIndex::ShowItem() {
    const CCustomIndexDialogModel& model = m_model;
    const auto& frame = model.Frame();
    const auto& index = model.Index();
    ShowCheck(m_enabled, frame.Enabled);
    ShowText(m_title, frame.Title);
    ShowCombo(m_itemClass, CItemDialogModel::SplitChoices(CItemDialogModel::ItemClassChoices),
              frame.ItemClass);
    ShowPageRows({m_url, m_menu, m_image});
    m_pageParts->ShowParts();
    // The row comes from TypeListIndex, while Refresh tests IndexType. These are separate values
    // of the model, so don't use one in place of the other.
    ShowCombo(m_type, model.TypeList(), model.TypeListIndex());
    ShowCheck(m_surnames, index.Surnames);
    ShowCheck(m_icons, index.Icons);
    ShowCombo(m_flags, model.FlagList(), index.FlagIndex);
    ShowCombo(m_include, model.IncludeList(), model.IncludeIndex());
    ShowText(m_values, index.FlagValues);
    ShowText(m_group, index.Group);
    ShowText(m_linkUrl, index.LinkUrl);
    ShowText(m_linkText, index.LinkText);
    ShowCheck(m_nonPrimary, index.NonPrimary);
    ShowCheck(m_target, index.TargetTop);
    ShowCombo(m_sinceType, model.SinceTypeList(), index.SinceType);
    ShowText(m_periods, index.Periods);
    ShowText(m_max, index.MaxEntries);
    ShowDate();
    ShowText(m_subjectId, index.SubjectId);
    ShowCheck(m_nameLinks, index.NameLinks);
    ShowCheck(m_exhibits, index.Exhibits);
    Refresh();
}

// Refills the lists together with their selected rows. Days and years come from the model, but
// month names are made here because they depend on the user's language; their order must stay
// January to December for MonthIndex to select the right one.
void frmUICustomIndex::ShowDate() {
    ShowCombo(m_day, m_model.DayList(), m_model.DayIndex());
    ShowCombo(m_month, MonthNames(), m_model.MonthIndex());
    ShowCombo(m_year, m_model.YearList(), m_model.YearIndex());
}

// Derives the state of the controls from the model alone, so it can be called at any time. Types
// 0, 1 and 2 show the flag, last-edited and events group; another value would hide all three. With
// type 1 and a fixed date, for example, the last-edited group shows its date lists and hides the
// periods box.
void frmUICustomIndex::Refresh() {
    const CCustomIndexDialogModel& model = m_model;
    m_valueList->setText(Q(model.FlagValueList()));
    m_flagGroup->setVisible(model.IndexType() == 0);
    m_lastEditedGroup->setVisible(model.IndexType() == 1);
    m_eventsGroup->setVisible(model.IndexType() == 2);
    m_pageGroup->setVisible(model.IsPageItem());
    // These options stay visible when they don't apply and are just greyed out, unlike the groups
    // above.
    m_surnames->setEnabled(model.SurnamesEnabled());
    m_icons->setEnabled(model.IconsEnabled());
    m_linkUrl->setEnabled(model.LinkBoxesEnabled());
    m_linkText->setEnabled(model.LinkBoxesEnabled());
    // Both calls ask the same question with opposite signs, so exactly one of the two is set to
    // show in the shared row.
    m_dateLists->setVisible(model.IsFixedDate());
    m_periods->setVisible(!model.IsFixedDate());
    m_dateLabel->setText(Q(model.PeriodLabel()));
    UpdateOK();
}

QWidget* frmUICustomIndex::FirstFocus() const {
    return m_title;
}

// The ID box is rewritten only when the model reports a person found; otherwise it keeps its text.
// Setting text from code emits no textEdited, so Refresh has to be called here by hand.
void frmUICustomIndex::FindPerson() {
    if (m_model.FindPerson())
        ShowText(m_subjectId, m_model.Index().SubjectId);
    Refresh();
}
