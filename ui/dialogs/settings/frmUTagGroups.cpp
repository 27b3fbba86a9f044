/*
 * Edits a tag group through eight tab pages whose controls write directly into the fields of
 * m_model. Build runs once and creates the controls through AddCombo, AddText and AddCheck, which
 * also record each control with the address of its value. ShowItem later walks those records to
 * fill the dialog, then treats the flag controls and the tag type list separately, as they are not
 * recorded. User edits update the model first and then call UpdateControls, which asks the model
 * what is enabled; a new group type also goes through ShowGroupType to change the visible pages.
 */
#include "ui/dialogs/settings/frmUTagGroups.h"

#include "ui/controls/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

std::vector<std::string> Choices(const char* list) {
    return CItemDialogModel::SplitChoices(list);
}

// Indexed by page number, so the order must match both the pages array in Build and the model's
// Page values. Moving an entry in one place only would put a caption over the wrong page.
constexpr const char* PageCaptions[] = {"Person Filter",   "Tag Filter",   "Body",
                                        "Narrative Panel", "List Panel",   "Table Panel",
                                        "Block Panel",     "Panel Options"};

} // namespace

frmUTagGroups::frmUTagGroups(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUTagGroups");
    setWindowTitle("Edit Tag Group");
    Build();
}

// Creates a drop-down and records it, but leaves it empty: the choices are kept in m_combos until
// ShowItem fills it. The value must be a field that lives as long as the dialog, since both the
// binding and the record refer to it.
QComboBox* frmUTagGroups::AddCombo(QFormLayout* form, const char* label, const char* name,
                                   std::vector<std::string> choices, std::string& value) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    // Qt runs handlers in the order they were connected. Binding before connecting UpdateControls
    // lets the model hold the new choice when the enabled states are worked out from it.
    BindCombo(combo, value);
    connect(combo, &QComboBox::activated, this, [this] { UpdateControls(); });
    if (form)
        form->addRow(label, combo);
    m_combos.push_back({combo, std::move(choices), &value});
    return combo;
}

// Works like AddCombo for a text box. A maxLength of 0 leaves Qt's own limit in place, and digits
// restricts typing to 0-9 while still allowing an empty box, as the pattern matches no characters
// too.
QLineEdit* frmUTagGroups::AddText(QFormLayout* form, const char* label, const char* name,
                                  std::string& value, int maxLength, bool digits) {
    auto* box = new QLineEdit;
    box->setObjectName(name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    if (digits)
        box->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), box));
    BindText(box, value);
    // textEdited fires only for the user's typing, not when the program sets the text, so filling
    // the box in ShowItem does not come back through here.
    connect(box, &QLineEdit::textEdited, this, [this] { UpdateControls(); });
    if (form)
        form->addRow(label, box);
    m_texts.emplace_back(box, &value);
    return box;
}

// Works like AddCombo for a check box. With a null form the box has no parent yet and the caller
// must put it into a layout, as Build does for the two boxes that share a row.
QCheckBox* frmUTagGroups::AddCheck(QFormLayout* form, const char* caption, const char* name,
                                   bool& value) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    BindCheck(box, value);
    connect(box, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    if (form)
        form->addRow(box);
    m_checks.emplace_back(box, &value);
    return box;
}

void frmUTagGroups::Build() {
    CTagGroupDialogModel::TagGroupState& g = m_model.Group();
    auto* top = new QFormLayout;
    auto* checks = new QHBoxLayout;
    m_enabled = AddCheck(nullptr, "&Enabled", "chkEnabled", m_model.Frame().Enabled);
    m_showTitle = AddCheck(nullptr, "Show Title", "chkShowTitle", g.ShowTitle);
    checks->addWidget(m_enabled);
    checks->addWidget(m_showTitle);
    checks->addStretch();
    top->addRow(checks);
    m_title = AddText(top, "&Title:", "txtTitle", m_model.Frame().Title);
    m_groupType = AddCombo(top, "Group Type:", "cmbGroupType",
                           Choices(CTagGroupDialogModel::GroupTypeChoices), g.GroupType);
    // Connected after the handlers inside AddCombo, so the model already holds the chosen type
    // when ShowGroupType asks it which pages to show. UpdateControls therefore runs twice for a
    // type change, which does no harm.
    connect(m_groupType, &QComboBox::activated, this, [this] { ShowGroupType(); });
    m_sort = AddCombo(top, "Sort:", "cmbSort", Choices(CTagGroupDialogModel::SortChoices), g.Sort);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName("tabPages");
    // Body and Narrative Panel each hold one check box, so this returns the page together with its
    // box instead of having a builder method for each. The page has no parent until addTab takes
    // it over.
    auto simplePage = [this](const char* caption, const char* name, bool& value) {
        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        return std::pair{page, AddCheck(form, caption, name, value)};
    };
    QWidget* body = nullptr;
    QWidget* narrative = nullptr;
    std::tie(body, m_bodyParagraph) =
        simplePage("New Paragraph", "chkBodyParagraph", g.BodyNewParagraph);
    std::tie(narrative, m_narrativeParagraph) =
        simplePage("New Paragraph", "chkNarrativeParagraph", g.NarrativeNewParagraph);
    // The position in this array is the page number used by setTabVisible and setCurrentIndex
    // later. The loop runs to PageCount, so a new page needs an entry here, a caption and a model
    // value together.
    QWidget* pages[] = {BuildPersonFilter(), BuildTagFilter(),   body,
                        narrative,           BuildListPanel(),   BuildTablePanel(),
                        BuildBlockPanel(),   BuildPanelOptions()};
    for (int page = 0; page < CTagGroupDialogModel::PageCount; ++page)
        m_pages->addTab(pages[page], PageCaptions[page]);

    auto* layout = new QVBoxLayout;
    layout->addLayout(top);
    layout->addWidget(m_pages);
    SetBody(layout);
}

// The controls on this page are wired by hand and are not in m_combos or m_texts, because their
// values pass through model methods or are indexes rather than strings. ShowItem fills them by
// name for the same reason.
QWidget* frmUTagGroups::BuildPersonFilter() {
    CTagGroupDialogModel::TagGroupState& g = m_model.Group();
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_flags = new QComboBox(page);
    m_flags->setObjectName("cmbFlagLabels");
    // Choosing a flag goes through SetFlagIndex rather than a plain assignment, and UpdateControls
    // then refreshes the allowed values text and the enabled state of the two controls below.
    connect(m_flags, &QComboBox::activated, this, [this](int index) {
        m_model.SetFlagIndex(index);
        UpdateControls();
    });
    form->addRow("&Flag:", m_flags);
    m_include = new QComboBox(page);
    m_include->setObjectName("cmbInclude");
    connect(m_include, &QComboBox::activated, this,
            [this](int index) { m_model.Group().FlagInclude = index; });
    form->addRow("", m_include);
    m_flagValues = new QLineEdit(page);
    m_flagValues->setObjectName("txtFlagValues");
    // The typed text goes to the model and the box is then rewritten with what the model holds, so
    // any change the model makes shows at once. Replacing the text of a line edit moves the caret
    // to the end, so its position is saved and restored; otherwise typing in the middle would jump
    // after each key.
    connect(m_flagValues, &QLineEdit::textEdited, this, [this](const QString& typed) {
        m_model.SetFlagValues(typed.toStdString());
        const int caret = m_flagValues->cursorPosition();
        ShowText(m_flagValues, m_model.Group().FlagValues);
        m_flagValues->setCursorPosition(caret);
    });
    form->addRow("&Values:", m_flagValues);
    m_allowedValues = new QLabel(page);
    m_allowedValues->setObjectName("lblValues");
    form->addRow("", m_allowedValues);
    (void)g;
    return page;
}

QWidget* frmUTagGroups::BuildTagFilter() {
    CTagGroupDialogModel::TagGroupState& g = m_model.Group();
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_eventFilter = AddCombo(form, "Tag Filter:", "cmbEventFilter",
                             Choices(CTagGroupDialogModel::EventFilterChoices), g.EventFilter);
    m_tagTypes = new QListWidget(page);
    m_tagTypes->setObjectName("lstEventTypes");
    // itemChanged also fires when the program sets flags or check states. While ShowTagTypes fills
    // the list m_loading is true, and without this test each row being added would be written back
    // to the model as if the user had clicked it.
    connect(m_tagTypes, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_loading)
            return;
        m_model.SetTagTypeSelected(item->text().toStdString(), item->checkState() == Qt::Checked);
        m_tagTypes->setToolTip(Q(m_model.SelectedTagTypesText()));
    });
    form->addRow("Tag Types:", m_tagTypes);
    auto* buttons = new QHBoxLayout;
    const char* captions[] = {"Check &All", "&Uncheck All"};
    // Button 0 checks all tag types and button 1 unchecks them; the captions, the object names and
    // the argument to SelectAllTagTypes depend on that order.
    for (int button = 0; button < 2; ++button) {
        m_checkTags[static_cast<std::size_t>(button)] = new QPushButton(captions[button], page);
        m_checkTags[static_cast<std::size_t>(button)]->setObjectName(button == 0 ? "cmdCheckTags0"
                                                                                 : "cmdCheckTags1");
        // Push buttons in a dialog are auto-default unless told otherwise, so Enter could press
        // one of these and change the whole list.
        m_checkTags[static_cast<std::size_t>(button)]->setAutoDefault(false);
        connect(m_checkTags[static_cast<std::size_t>(button)], &QPushButton::clicked, this,
                [this, button] {
                    // The model changes first and the list is then rebuilt from it, so the rows
                    // and the tooltip cannot disagree with the stored selection.
                    m_model.SelectAllTagTypes(button == 0);
                    ShowTagTypes();
                });
        buttons->addWidget(m_checkTags[static_cast<std::size_t>(button)]);
    }
    form->addRow("", buttons);
    m_primary = AddCombo(form, "Primary Tags:", "cmbPrimary",
                         Choices(CTagGroupDialogModel::PrimaryChoices), g.Primary);
    m_witnessed = AddCombo(form, "Witnessed Tags:", "cmbWitnessed",
                           Choices(CTagGroupDialogModel::WitnessedChoices), g.Witnessed);
    m_vwitnessed = AddCombo(form, "Virtual Witnesses:", "cmbVWitnessed",
                            Choices(CTagGroupDialogModel::VWitnessedChoices), g.VWitnessed);
    // The last two arguments are the length limit and digits only, so the minimum goes up to 9999
    // and the maximum up to 99999. Either may be left empty.
    AddText(form, "Min Tags:", "txtMinTags", g.MinTags, 4, true);
    AddText(form, "Max Tags:", "txtMaxTags", g.MaxTags, 5, true);
    m_excludeBody =
        AddCheck(form, "Exclude from Subsequent Body Groups", "chkExcludeBody", g.ExcludeBody);
    m_excludePanel =
        AddCheck(form, "Exclude from Subsequent Panel Groups", "chkExcludePanel", g.ExcludePanel);
    return page;
}

QWidget* frmUTagGroups::BuildListPanel() {
    CTagGroupDialogModel::TagGroupState& g = m_model.Group();
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    // The choices are taken from the model here, while the dialog is being constructed, and kept
    // in m_combos. ShowItem reuses that copy and does not ask the model again.
    m_listContent = AddCombo(form, "Item Content:", "cmbColumnData3", m_model.ListContentChoices(),
                             g.ListContent);
    m_listOutput = AddCombo(form, "List Output Type:", "cmbListOutputType",
                            Choices(CTagGroupDialogModel::ListOutputChoices), g.ListOutputType);
    AddCheck(form, "Remove Leading White Space", "chkRemoveWhiteSpaceList", g.ListRemoveWhiteSpace);
    return page;
}

QWidget* frmUTagGroups::BuildTablePanel() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    // Makes the three controls of each column from its zero-based index. For index 0 the label is
    // "Column 1 Content:" and the names are "cmbColumnData0", "cmbColumnClass0" and
    // "txtColumnHeading0".
    for (std::size_t column = 0; column < m_columns.size(); ++column) {
        CTagGroupDialogModel::Column& values = m_model.Group().Columns[column];
        const std::string n = std::to_string(column);
        const std::string label = "Column " + std::to_string(column + 1) + " Content:";
        // Index 2, the third column, has its own list of contents; the other columns share one.
        const auto& choices =
            column == 2 ? m_model.ThirdColumnChoices() : m_model.CellContentChoices();
        m_columns[column].Content =
            AddCombo(form, label.c_str(), ("cmbColumnData" + n).c_str(), choices, values.Content);
        m_columns[column].Class =
            AddCombo(form, "Class:", ("cmbColumnClass" + n).c_str(),
                     Choices(CTagGroupDialogModel::ColumnClassChoices), values.Class);
        m_columns[column].Heading =
            AddText(form, "Heading:", ("txtColumnHeading" + n).c_str(), values.Heading);
    }
    return page;
}

QWidget* frmUTagGroups::BuildBlockPanel() {
    CTagGroupDialogModel::TagGroupState& g = m_model.Group();
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    AddCombo(form, "Spread By:", "cmbSpreadBy", Choices(CTagGroupDialogModel::SpreadByChoices),
             g.SpreadBy);
    AddText(form, "Cell Heading:", "txtCellHeading", g.CellHeading);
    AddText(form, "Empty Cell Heading:", "txtEmptyCellHeading", g.EmptyCellHeading);
    AddText(form, "Cell Contents:", "txtCellContents", g.CellContents);
    // The four sizes are limited to eight characters but not to digits, so an entry such as 120px
    // can be typed.
    AddText(form, "Min Cell Width:", "txtMinCellWidth", g.MinCellWidth, 8);
    AddText(form, "Max Cell  Width:", "txtMaxCellWidth", g.MaxCellWidth, 8);
    AddText(form, "Min Cell Height:", "txtMinCellHeight", g.MinCellHeight, 8);
    AddText(form, "Max Cell  Height:", "txtMaxCellHeight", g.MaxCellHeight, 8);
    AddCheck(form, "Add Primary Birth and Death", "chkAddBirthDeath", g.AddBirthDeath);
    AddCheck(form, "Show Citations", "chkShowCitations", g.ShowCitations);
    AddCheck(form, "Show Exhibits", "chkShowExhibits", g.ShowExhibits);
    AddCheck(form, "Remove Leading White Space", "chkRemoveWhiteSpaceBlock",
             g.BlockRemoveWhiteSpace);
    return page;
}

QWidget* frmUTagGroups::BuildPanelOptions() {
    CTagGroupDialogModel::TagGroupState& g = m_model.Group();
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    AddCombo(form, "&Alignment:", "cmbAlignment", Choices(CTagGroupDialogModel::AlignmentChoices),
             g.Alignment);
    AddCombo(form, "C&lear:", "cmbClear", Choices(CTagGroupDialogModel::ClearChoices), g.Clear);
    AddText(form, "&Width:", "txtWidth", g.Width, 4, true);
    AddText(form, "&Height:", "txtHeight", g.Height, 4, true);
    AddText(form, "User Class:", "txtClass", g.Class);
    m_placeFormat = AddCombo(form, "Place Format:", "cmbPlaceFormat", m_model.PlaceFormatChoices(),
                             g.PlaceFormat);
    AddCombo(form, "Place Style:", "cmbPlaceStyle",
             Choices(CTagGroupDialogModel::PlaceStyleChoices), g.PlaceStyle);
    return page;
}

// Fills the dialog from the model in two stages. While m_loading is true the controls are set
// without writing tag types back or updating enabled states; afterwards one pass sets the states
// from the complete item.
void frmUTagGroups::ShowItem() {
    m_loading = true;
    for (const ComboValue& combo : m_combos)
        ShowCombo(combo.Combo, combo.Choices, *combo.Value);
    for (const auto& [box, value] : m_texts)
        ShowText(box, *value);
    for (const auto& [box, value] : m_checks)
        ShowCheck(box, *value);
    ShowCombo(m_flags, m_model.FlagChoices(), m_model.FlagIndex());
    ShowCombo(m_include, Choices(CTagGroupDialogModel::IncludeChoices),
              m_model.Group().FlagInclude);
    ShowText(m_flagValues, m_model.Group().FlagValues);
    ShowTagTypes();
    m_loading = false;
    // Must follow the reset of m_loading, because ShowGroupType ends in UpdateControls, which
    // returns at once while loading. It also brings the page of the group type to the front, so
    // the line after it is needed to open the dialog on the tag filter.
    ShowGroupType();
    m_pages->setCurrentIndex(CTagGroupDialogModel::TagFilterPage);
}

// Rebuilds the list from the model. It is called both inside ShowItem, where loading is already
// on, and from the two check buttons, where it is off, so the earlier state is saved and put back
// rather than simply cleared.
void frmUTagGroups::ShowTagTypes() {
    const bool wasLoading = m_loading;
    m_loading = true;
    m_tagTypes->clear();
    for (const std::string& name : m_model.TagTypeNames()) {
        auto* row = new QListWidgetItem(Q(name), m_tagTypes);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(m_model.TagTypeSelected(name) ? Qt::Checked : Qt::Unchecked);
    }
    if (m_tagTypes->count() > 0)
        m_tagTypes->setCurrentRow(0);
    m_tagTypes->setToolTip(Q(m_model.SelectedTagTypesText()));
    m_loading = wasLoading;
}

// Adapts the pages to the group type. The loop starts at BodyPage, so the two filter pages before
// it are never hidden. The model decides which of the rest are visible and which one comes to the
// front.
void frmUTagGroups::ShowGroupType() {
    for (int page = CTagGroupDialogModel::BodyPage; page < CTagGroupDialogModel::PageCount; ++page)
        m_pages->setTabVisible(page,
                               m_model.PageVisible(static_cast<CTagGroupDialogModel::Page>(page)));
    m_pages->setCurrentIndex(m_model.TypePage());
    m_excludeBody->setText(Q(m_model.ExcludeBodyCaption()));
    UpdateControls();
}

// Sets every enabled state again from the model, whichever control changed, so handlers need not
// know what depends on them. During loading it does nothing, since the values would be only partly
// shown.
void frmUTagGroups::UpdateControls() {
    if (m_loading)
        return;
    const bool flag = m_model.FlagControlsEnabled();
    m_include->setEnabled(flag);
    m_flagValues->setEnabled(flag);
    m_allowedValues->setText(Q(m_model.FlagValuesText()));
    // One answer governs the list and both of its buttons, so the buttons cannot change a
    // selection that the list itself does not let the user edit.
    const bool list = m_model.TagListEnabled();
    m_tagTypes->setEnabled(list);
    for (QPushButton* button : m_checkTags)
        button->setEnabled(list);
    m_witnessed->setEnabled(m_model.WitnessEnabled());
    m_vwitnessed->setEnabled(m_model.VirtualWitnessEnabled());
    m_excludePanel->setEnabled(m_model.ExcludePanelEnabled());
    m_bodyParagraph->setEnabled(m_model.NewParagraphEnabled());
    m_narrativeParagraph->setEnabled(m_model.NewParagraphEnabled());
    // Comes last in each pass, so an edit that reaches this method also refreshes the OK button.
    UpdateOK();
}

QWidget* frmUTagGroups::FirstFocus() const {
    return m_title;
}
