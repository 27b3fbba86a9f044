/*
 * Builds the chart form: a link column beside tabs for content, appearance, boxes and accents. The
 * constructor creates the tabs and then binds the controls, so user edits go into the model's
 * chart state and usually on to RefreshState. ShowItem goes the other way: it fills the controls
 * from the model, chooses the tabs that suit the chart and ends in RefreshState. That central step
 * enables controls, sets the hints and updates OK, asking the model for its decisions. ShowMembers
 * rebuilds the member list after a change and ends there too.
 */
#include "ui/dialogs/charts/frmUICharts.h"

#include "ui/controls/QtText.h"
#include "ui/dialogs/dna/CQVUDnaMember.h"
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
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

using Option = CChartDialogModel::Option;

// Longest entry in the digits-only boxes, so 9999 is the largest size that can be typed.
constexpr int MaxSizeDigits = 4;

// The values are tab positions and must follow the order of the addTab calls in the constructor;
// ShowItem uses them to hide and select tabs. The two content tabs carry the same caption, so only
// the position tells them apart.
enum Tab { BoxContentTab, DnaContentTab, AppearanceTab, BoxesTab, AccentTab };

// A text box greyed while disabled, as the flag and accent boxes are.
void EnableBox(QLineEdit* box, bool enabled) {
    box->setEnabled(enabled);
    box->setBackgroundRole(enabled ? QPalette::Base : QPalette::Button);
    box->setAutoFillBackground(!enabled);
}

// Replaces the box's text by the cleaned one, keeping the caret.
void Clean(QLineEdit* box, const std::string& cleaned) {
    // An unchanged text is left alone, since setText would move the caret to the end and drop the
    // undo history. It does not emit textEdited either, so the handlers that call this are not
    // entered again.
    if (box->text() == Q(cleaned))
        return;
    // The cleaned text can be shorter than the typed one: a caret at 5 in a text cut to 3
    // characters lands at 3.
    const int caret = std::min<int>(box->cursorPosition(), static_cast<int>(cleaned.size()));
    box->setText(Q(cleaned));
    box->setCursorPosition(caret);
}

} // namespace

// The base gets a reference to m_model before that member is constructed and can do no more than
// keep it at that point.
frmUICharts::frmUICharts(const ItemDialogContext& context, QWidget* owner)
    : CChartForm(m_model, context, owner), m_model(context), m_context(context) {
    setObjectName("frmUICharts");
    setWindowTitle("Edit Chart");
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("tabChart");
    m_tabs->addTab(BuildBoxContent(), "Content");
    m_tabs->addTab(BuildDnaContent(), "Content");
    m_tabs->addTab(BuildAppearance(), "Appearance");
    m_tabs->addTab(BuildBoxes(), "Boxes");
    m_tabs->addTab(BuildAccent(), "Accent");
    auto* body = new QHBoxLayout;
    body->addWidget(BuildLinkColumn("cmbAlignment", {.Orientation = Qt::Vertical,
                                                     .ListExtent = 110,
                                                     .PartToolTip = true,
                                                     .AlwaysScrollBar = true}));
    m_enabled->setChecked(true);
    body->addWidget(m_tabs, 1);
    SetBody(body);
    // Runs after the tabs and the link column are built, because it connects controls from all of
    // them.
    Bind();
}

QWidget* frmUICharts::BuildBoxContent() {
    auto* tab = new QWidget(this);
    auto* form = new QFormLayout(tab);
    // The handler captures this and reads m_subject when the button is clicked. Capturing the
    // pointer itself would copy it before the next statement assigns it.
    const PersonIdRow subject = AddPersonIdRow(tab, "txtSubjectID", "TMG ID of Subject",
                                               "picFindSubject", [this] { FindPerson(m_subject); });
    m_subject = subject.Box;
    AddRow(form, "&Subject ID:", subject.Row);
    m_generations = NamedCombo(tab, "cmbGenerations");
    AddRow(form, "&Generations:", m_generations);
    m_generationsPerPage = NamedCombo(tab, "cmbGenerationsPerPage");
    AddRow(form, "Generations per Page:", m_generationsPerPage);
    m_continueExcluded = NamedCheck(tab, "Continue E&xcluded Lines", "chkContinueExcluded");
    m_suppressDuplicates = NamedCheck(tab, "S&uppress Duplicates", "chkSuppressDuplicates");
    m_includeSpouses = NamedCheck(tab, "Include Spouses", "chkIncludeSpouses");
    m_includeChildless = NamedCheck(tab, "Include Childless Spouses", "chkIncludeChildless");
    m_includeMarriageDate = NamedCheck(tab, "Include Marriage Date", "chkIncludeMarriageDate");
    m_spouseLink = NamedCheck(tab, "Include Person Entry Chart Link for Spouses", "chkSpouseLink");
    m_nonPrimaryParents = NamedCheck(tab, "Include Non-Primary Parents", "chkNonPrimaryParents");
    m_onChartLinks = NamedCheck(tab, "Include On-Chart Links", "chkOnChartLinks");
    for (QCheckBox* box :
         {m_continueExcluded, m_suppressDuplicates, m_includeSpouses, m_includeChildless,
          m_includeMarriageDate, m_spouseLink, m_nonPrimaryParents, m_onChartLinks})
        form->addRow(QString(), box);

    auto* filter = new QGroupBox("Flag Filter", tab);
    auto* filterForm = new QFormLayout(filter);
    m_flagLabels = NamedCombo(filter, "cmbFlagLabels");
    AddRow(filterForm, "&Flag:", m_flagLabels);
    m_include = NamedCombo(filter, "cmbInclude");
    filterForm->addRow(QString(), m_include);
    m_flagValues = new QLineEdit(filter);
    m_flagValues->setObjectName("txtFlagValues");
    m_flagValues->setToolTip("Flag Values");
    AddRow(filterForm, "&Values:", m_flagValues);
    m_flagHint = new QLabel(filter);
    m_flagHint->setObjectName("lblFlagValues");
    filterForm->addRow(QString(), m_flagHint);
    form->addRow(filter);
    return tab;
}

QWidget* frmUICharts::BuildDnaContent() {
    auto* tab = new QWidget(this);
    auto* column = new QVBoxLayout(tab);
    auto* idForm = new QFormLayout;
    // This box and the subject box edit the same SubjectId; a chart shows just one of the two
    // content tabs, so they are not on screen together.
    const PersonIdRow mrca = AddPersonIdRow(tab, "txtMRCA", "TMG ID of common ancestor",
                                            "picFindMRCA", [this] { FindPerson(m_mrca); });
    m_mrca = mrca.Box;
    AddRow(idForm, "M&RCA ID:", mrca.Row);
    column->addLayout(idForm);

    auto* members = new QGroupBox("&Descendants", tab);
    auto* membersLayout = new QHBoxLayout(members);
    m_members = new QListWidget(members);
    m_members->setObjectName("lstMembers");
    auto* buttons = new QVBoxLayout;
    m_addMember = new QPushButton("&Add...", members);
    m_addMember->setObjectName("cmdAdd");
    m_addMember->setToolTip("Add an entry");
    m_editMember = new QPushButton("&Edit...", members);
    m_editMember->setObjectName("cmdEdit");
    m_editMember->setToolTip("Edit an entry");
    m_deleteMember = new QPushButton("Delete", members);
    m_deleteMember->setObjectName("cmdDelete");
    m_deleteMember->setToolTip("Delete an entry");
    m_memberUp = new QToolButton(members);
    m_memberUp->setObjectName("cmdUp");
    m_memberUp->setArrowType(Qt::UpArrow);
    m_memberDown = new QToolButton(members);
    m_memberDown->setObjectName("cmdDown");
    m_memberDown->setArrowType(Qt::DownArrow);
    // The casts give the list one element type; push buttons and tool buttons mixed would leave
    // the loop's initializer list without a deducible type.
    for (QWidget* button : {static_cast<QWidget*>(m_addMember), static_cast<QWidget*>(m_editMember),
                            static_cast<QWidget*>(m_deleteMember),
                            static_cast<QWidget*>(m_memberUp), static_cast<QWidget*>(m_memberDown)})
        buttons->addWidget(button);
    buttons->addStretch();
    membersLayout->addWidget(m_members, 1);
    membersLayout->addLayout(buttons);
    column->addWidget(members, 1);

    // Kept as a member because ShowItem hides the whole group for charts that have no DNA options.
    m_dnaOptions = new QGroupBox("DNA Options", tab);
    m_dnaOptions->setObjectName("dnaOptions");
    auto* options = new QFormLayout(m_dnaOptions);
    m_dnaType = NamedCombo(m_dnaOptions, "cmbDnaType");
    AddRow(options, "D&NA Type:", m_dnaType);
    m_testName = NamedCombo(m_dnaOptions, "cmbTestName");
    AddRow(options, "T&est Name:", m_testName);
    m_markerDisplay = NamedCombo(m_dnaOptions, "cmbMarkerDisplay");
    AddRow(options, "M&arker Display:", m_markerDisplay);
    m_includeEvents = NamedCheck(m_dnaOptions, "Include &Chart Events", "chkIncludeEvents");
    m_includeResults = NamedCheck(m_dnaOptions, "I&nclude Test Results", "chkIncludeResults");
    m_deriveSignature = NamedCheck(m_dnaOptions, "Derive &Signatures", "chkDeriveSignature");
    for (QCheckBox* box : {m_includeEvents, m_includeResults, m_deriveSignature})
        options->addRow(QString(), box);
    column->addWidget(m_dnaOptions);
    return tab;
}

QWidget* frmUICharts::BuildAppearance() {
    auto* tab = new QWidget(this);
    auto* form = new QFormLayout(tab);
    m_nameOption = NamedCombo(tab, "cmbNameOptions");
    AddRow(form, "&Name Options:", m_nameOption);
    m_generationNumber = NamedCombo(tab, "cmbGenerationNumber");
    AddRow(form, "&Generation Number:", m_generationNumber);
    m_generationOffset =
        DigitsOnlyBox(tab, "txtGenerationOffset", "Generation Offset", MaxSizeDigits);
    AddRow(form, "Generation &Offset:", m_generationOffset);
    m_lifespanOption = NamedCombo(tab, "cmbBoxLifespanOption");
    AddRow(form, "&Lifespan Option:", m_lifespanOption);
    m_lifespanFormat = NamedCombo(tab, "cmbBoxLifespanFormat");
    AddRow(form, "Lifespan &Format:", m_lifespanFormat);
    m_dateFormat = NamedCombo(tab, "cmbBoxDateFormat");
    AddRow(form, "&Date Format:", m_dateFormat);
    m_tipDateFormat = NamedCombo(tab, "cmbTipDateFormat");
    AddRow(form, "&Tip Date Format:", m_tipDateFormat);
    m_legend = NamedCombo(tab, "cmbLegend");
    AddRow(form, "&Legend Position:", m_legend);
    m_accentLegend = NamedCombo(tab, "cmbAccentLegend");
    AddRow(form, "Accent Legend:", m_accentLegend);
    m_useSpouseStyle = NamedCheck(tab, "Use Spouse Style", "chkUseSpouseStyle");
    m_openCollapsed = NamedCheck(tab, "Open Collapsed", "chkOpenCollapsed");
    m_useChartColors = NamedCheck(tab, "Use Chart Colors", "chkUseChartColors");
    for (QCheckBox* box : {m_useSpouseStyle, m_openCollapsed, m_useChartColors})
        form->addRow(QString(), box);
    return tab;
}

QWidget* frmUICharts::BuildBoxes() {
    auto* tab = new QWidget(this);
    auto* form = new QFormLayout(tab);
    // The rows follow the order box width, box height, row leading, connector width, connector
    // offset. Bind and ShowItem list the matching fields in the same order, so a change here has
    // to be made in all three places.
    const struct {
        const char* Caption;
        const char* Name;
        const char* Tip;
    } boxes[] = {
        {"Box &Width:", "txtBoxWidth", "Box Width (# pixels)"},
        {"Box &Height:", "txtBoxHeight", "Box Height (# pixels)"},
        {"&Row Leading:", "txtRowLeading", "Row Leading (# pixels)"},
        {"&Connector Width:", "txtConnectorWidth", "Connector Width (# pixels)"},
        {"Connector &Offset:", "txtConnectorOffset", "Connector Offset (# pixels)"},
    };
    for (std::size_t at = 0; at < m_boxes.size(); ++at) {
        m_boxes[at] = DigitsOnlyBox(tab, boxes[at].Name, boxes[at].Tip, MaxSizeDigits);
        AddRow(form, boxes[at].Caption, m_boxes[at]);
    }
    m_optimize = NamedCombo(tab, "cmbOptimize");
    AddRow(form, "Optimize Space:", m_optimize);
    m_direction = NamedCombo(tab, "cmbDirection");
    // A member and not a local label, so that ShowItem can hide it together with the combo box.
    m_directionLabel = new QLabel("Di&rection:", tab);
    m_directionLabel->setBuddy(m_direction);
    form->addRow(m_directionLabel, m_direction);
    return tab;
}

QWidget* frmUICharts::BuildAccent() {
    auto* tab = new QWidget(this);
    auto* grid = new QGridLayout(tab);
    m_accentFlag = NamedCombo(tab, "cmbAccentFlag");
    auto* flagLabel = new QLabel("Flag:", tab);
    flagLabel->setBuddy(m_accentFlag);
    grid->addWidget(flagLabel, 0, 0);
    grid->addWidget(m_accentFlag, 0, 1, 1, 2);
    m_accentHint = new QLabel(tab);
    m_accentHint->setObjectName("lblAccentValues");
    grid->addWidget(m_accentHint, 1, 1, 1, 2);
    grid->addWidget(new QLabel("Value(s):", tab), 2, 1);
    grid->addWidget(new QLabel("Label:", tab), 2, 2);
    // Accent rows start at grid row 3, below the flag, the hint and the column headings. Names and
    // captions count from 1: row 0 becomes "Accent 1" with the box txtAccentValue1 in grid row 3.
    for (int row = 0; row < CChartDialogModel::AccentRows; ++row) {
        const QString number = QString::number(row + 1);
        grid->addWidget(new QLabel("Accent " + number + ":", tab), row + 3, 0);
        m_accentValues[static_cast<std::size_t>(row)] = new QLineEdit(tab);
        m_accentValues[static_cast<std::size_t>(row)]->setObjectName("txtAccentValue" + number);
        m_accentValues[static_cast<std::size_t>(row)]->setToolTip("Flag value(s) for accent " +
                                                                  number);
        m_accentLabels[static_cast<std::size_t>(row)] = new QLineEdit(tab);
        m_accentLabels[static_cast<std::size_t>(row)]->setObjectName("txtAccentLabel" + number);
        m_accentLabels[static_cast<std::size_t>(row)]->setToolTip("Label for accent " + number);
        grid->addWidget(m_accentValues[static_cast<std::size_t>(row)], row + 3, 1);
        grid->addWidget(m_accentLabels[static_cast<std::size_t>(row)], row + 3, 2);
    }
    // The accent rows end at AccentRows + 2; the next, empty one stretches and pushes them to the
    // top.
    grid->setRowStretch(CChartDialogModel::AccentRows + 3, 1);
    return tab;
}

void frmUICharts::Watch(QLineEdit* box, std::string& value) {
    // Bound before the second connect: Qt calls slots in the order of connection, so RefreshState
    // sees the new value. textEdited reports the user's edits only, so a text set by code does not
    // get here.
    BindText(box, value);
    connect(box, &QLineEdit::textEdited, this, &frmUICharts::RefreshState);
}

void frmUICharts::Watch(QCheckBox* box, bool& value) {
    BindCheck(box, value);
    // clicked comes from the user and not from setChecked, so filling the form does not run a
    // refresh for each box.
    connect(box, &QCheckBox::clicked, this, &frmUICharts::RefreshState);
}

void frmUICharts::Watch(QComboBox* combo, std::string& value) {
    BindCombo(combo, value);
    // activated fires on a choice by the user, even of the same entry, but not when code changes
    // the current index.
    connect(combo, &QComboBox::activated, this, &frmUICharts::RefreshState);
}

void frmUICharts::Bind() {
    // The bindings keep references to these fields, so the chart state has to stay in place as
    // long as the controls.
    CChartDialogModel::ChartState& c = m_model.Chart();
    BindChartLink(c);
    Watch(m_subject, c.SubjectId);
    Watch(m_mrca, c.SubjectId);
    Watch(m_generations, c.Generations);
    Watch(m_generationsPerPage, c.GenerationsPerPage);
    Watch(m_continueExcluded, c.ContinueExcluded);
    Watch(m_suppressDuplicates, c.SuppressDuplicates);
    Watch(m_includeSpouses, c.IncludeSpouses);
    Watch(m_includeChildless, c.IncludeChildless);
    Watch(m_includeMarriageDate, c.IncludeMarriageDate);
    Watch(m_spouseLink, c.SpouseLink);
    Watch(m_nonPrimaryParents, c.NonPrimaryParents);
    Watch(m_onChartLinks, c.OnChartLinks);
    Watch(m_dnaType, c.DnaType);
    // Passed on as a row and not as the text shown: the chart state has a TestId, while the combo
    // box lists short names.
    connect(m_testName, &QComboBox::activated, this, [this](int row) { m_model.ChooseTest(row); });
    Watch(m_markerDisplay, c.MarkerDisplay);
    Watch(m_includeEvents, c.IncludeEvents);
    Watch(m_includeResults, c.IncludeResults);
    Watch(m_deriveSignature, c.DeriveSignature);
    Watch(m_nameOption, c.NameOption);
    Watch(m_generationNumber, c.GenerationPosition);
    Watch(m_generationOffset, c.GenerationOffset);
    Watch(m_lifespanOption, c.LifespanOption);
    Watch(m_lifespanFormat, c.LifespanFormat);
    Watch(m_dateFormat, c.DateFormat);
    Watch(m_tipDateFormat, c.TipDateFormat);
    Watch(m_legend, c.LegendPosition);
    Watch(m_accentLegend, c.AccentPosition);
    Watch(m_useSpouseStyle, c.UseSpouseStyle);
    Watch(m_openCollapsed, c.OpenCollapsed);
    Watch(m_useChartColors, c.UseChartColors);
    // In the order of m_boxes, as filled by BuildBoxes; a different order would write one size
    // into another's field.
    std::string* sizes[] = {&c.BoxWidth, &c.BoxHeight, &c.RowLeading, &c.ConnectorWidth,
                            &c.ConnectorOffset};
    for (std::size_t at = 0; at < m_boxes.size(); ++at)
        Watch(m_boxes[at], *sizes[at]);
    Watch(m_optimize, c.OptimizeSpace);
    Watch(m_direction, c.Direction);
    BindFlags();
    BindMembers();
}

void frmUICharts::BindFlags() {
    // Flags go to the model by their position in the list. A new choice can alter the hint and the
    // enabled boxes, hence the refresh.
    connect(m_flagLabels, &QComboBox::activated, this, [this](int index) {
        m_model.ChooseFilterFlag(index);
        RefreshState();
    });
    // Stores the row as text: "0" for the first choice, "1" for the second. ShowItem turns these
    // two back into rows.
    connect(m_include, &QComboBox::activated, this,
            [this](int index) { m_model.Chart().FlagInclude = std::to_string(index); });
    connect(m_flagValues, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Cleans on each edit, so the box and the model hold the same text. FlagValues is set here
        // by hand because Clean changes the box through setText, which sends no textEdited.
        const std::string cleaned = CChartDialogModel::FlagValuesOf(text.toStdString());
        Clean(m_flagValues, cleaned);
        m_model.Chart().FlagValues = cleaned;
    });
    connect(m_accentFlag, &QComboBox::activated, this, [this](int index) {
        m_model.ChooseAccentFlag(index);
        RefreshState();
    });
    for (std::size_t row = 0; row < m_accentValues.size(); ++row) {
        // The row is captured by value because the handler outlives the loop. The accent values
        // have a cleaning function of their own, and the refresh then decides anew whether the
        // label boxes are enabled.
        connect(
            m_accentValues[row], &QLineEdit::textEdited, this, [this, row](const QString& text) {
                const std::string cleaned = CChartDialogModel::AccentValuesOf(text.toStdString());
                Clean(m_accentValues[row], cleaned);
                m_model.Chart().Accents[row].Values = cleaned;
                RefreshState();
            });
        connect(m_accentLabels[row], &QLineEdit::textEdited, this,
                [this, row](const QString& text) {
                    // A label is stored as typed; no cleaning and no refresh follow.
                    m_model.Chart().Accents[row].Label = text.toStdString();
                });
    }
}

void frmUICharts::BindMembers() {
    // The edit, delete and move buttons depend on the selected row, so each change of it runs a
    // refresh.
    connect(m_members, &QListWidget::currentRowChanged, this, &frmUICharts::RefreshState);
    // Shared by the buttons and the double click. The model passes the callback an element name
    // and gets a member editor, or a null pointer for a name other than the member element. The
    // lambda is copied into each connection and holds only this, so it can outlive BindMembers.
    auto edit = [this](int32_t command) {
        const int row = m_members->currentRow();
        const bool changed = m_model.AddOrEditMember(
            command, row,
            [this](const std::string& elementName,
                   const std::string&) -> std::unique_ptr<ISubItem> {
                return elementName == CChartDialogModel::MemberElement
                           ? std::make_unique<CQVUDnaMember>(m_context, this)
                           : nullptr;
            });
        // An added member is selected at the end: three members become four and row 3 is selected.
        // An edited one keeps its row; when nothing changed, the list is left as it is.
        if (changed)
            ShowMembers(command == modSubItems::Add
                            ? static_cast<int>(m_model.MemberTitles().size()) - 1
                            : row);
    };
    connect(m_addMember, &QPushButton::clicked, this, [edit] { edit(modSubItems::Add); });
    connect(m_editMember, &QPushButton::clicked, this, [edit] { edit(modSubItems::Edit); });
    connect(m_members, &QListWidget::itemDoubleClicked, this, [this, edit] {
        if (m_editMember->isEnabled())
            edit(modSubItems::Edit);
    });
    connect(m_deleteMember, &QPushButton::clicked, this, [this] {
        const int row = m_members->currentRow();
        m_model.DeleteMember(row);
        // Keeps the row number or takes the new last one: deleting row 2 of three gives min(2, 1),
        // so row 1; deleting the only member gives min(0, -1), so none.
        ShowMembers(std::min(row, static_cast<int>(m_model.MemberTitles().size()) - 1));
    });
    auto move = [this](int step) {
        const int row = m_members->currentRow();
        m_model.MoveMember(row, step);
        // The selection moves with the member, so repeated clicks carry the same one on. The
        // buttons are disabled where CanMoveMember refuses the step.
        ShowMembers(row + step);
    };
    connect(m_memberUp, &QToolButton::clicked, this, [move] { move(-1); });
    connect(m_memberDown, &QToolButton::clicked, this, [move] { move(1); });
}

void frmUICharts::ShowItem() {
    const CChartDialogModel& model = m_model;
    const CChartDialogModel::ChartState& c = model.Chart();
    using M = CChartDialogModel;
    ShowChartLink(c);

    ShowText(m_subject, c.SubjectId);
    ShowText(m_mrca, c.SubjectId);
    ShowCombo(m_generations, M::GenerationChoices(), c.Generations);
    ShowCombo(m_generationsPerPage, M::List(M::GenerationsPerPageChoices), c.GenerationsPerPage);
    ShowCheck(m_continueExcluded, c.ContinueExcluded);
    ShowCheck(m_suppressDuplicates, c.SuppressDuplicates);
    ShowCheck(m_includeSpouses, c.IncludeSpouses);
    ShowCheck(m_includeChildless, c.IncludeChildless);
    ShowCheck(m_includeMarriageDate, c.IncludeMarriageDate);
    ShowCheck(m_spouseLink, c.SpouseLink);
    ShowCheck(m_nonPrimaryParents, c.NonPrimaryParents);
    ShowCheck(m_onChartLinks, c.OnChartLinks);
    ShowCombo(m_flagLabels, model.FlagList(M::NoFlagFilter), c.Filter.Index);
    // A stored value other than "0" or "1" selects nothing rather than a wrong choice.
    ShowCombo(m_include, M::SplitChoices(M::IncludeChoices),
              c.FlagInclude == "0" ? 0 : (c.FlagInclude == "1" ? 1 : -1));
    ShowText(m_flagValues, c.FlagValues);

    // Starts with no member selected. This already runs RefreshState while later controls are
    // unfilled; the call at the end of ShowItem gives the final state.
    ShowMembers(-1);
    ShowCombo(m_dnaType, M::List(M::DnaTypeChoices), c.DnaType);
    {
        std::vector<std::string> names;
        for (const M::DnaTest& test : model.Tests())
            names.push_back(test.ShortName);
        // A test the catalogue lacks shows its stored id.
        const int32_t test = model.TestIndex();
        ShowCombo(m_testName, names, test >= 0 ? names[static_cast<std::size_t>(test)] : c.TestId);
    }
    ShowCombo(m_markerDisplay, M::List(M::MarkerChoices), c.MarkerDisplay);
    ShowCheck(m_includeEvents, c.IncludeEvents);
    ShowCheck(m_includeResults, c.IncludeResults);
    ShowCheck(m_deriveSignature, c.DeriveSignature);

    ShowCombo(m_nameOption, M::List(M::NameChoices), c.NameOption);
    ShowCombo(m_generationNumber, M::List(M::GenerationNumberChoices), c.GenerationPosition);
    ShowText(m_generationOffset, c.GenerationOffset);
    ShowCombo(m_lifespanOption, M::List(M::LifespanOptionChoices), c.LifespanOption);
    ShowCombo(m_lifespanFormat, M::List(M::LifespanFormatChoices), c.LifespanFormat);
    ShowCombo(m_dateFormat, model.DateFormats(), c.DateFormat);
    ShowCombo(m_tipDateFormat, model.DateFormats(), c.TipDateFormat);
    ShowCombo(m_legend, M::List(M::LegendChoices), c.LegendPosition);
    ShowCombo(m_accentLegend, M::List(M::LegendChoices), c.AccentPosition);
    ShowCheck(m_useSpouseStyle, c.UseSpouseStyle);
    ShowCheck(m_openCollapsed, c.OpenCollapsed);
    ShowCheck(m_useChartColors, c.UseChartColors);

    const std::string* sizes[] = {&c.BoxWidth, &c.BoxHeight, &c.RowLeading, &c.ConnectorWidth,
                                  &c.ConnectorOffset};
    for (std::size_t at = 0; at < m_boxes.size(); ++at)
        ShowText(m_boxes[at], *sizes[at]);
    ShowCombo(m_optimize, M::List(M::OptimizeChoices), c.OptimizeSpace);
    ShowCombo(m_direction, M::List(M::DirectionChoices), c.Direction);

    ShowCombo(m_accentFlag, model.FlagList(M::NoAccentFlag), c.AccentFlag.Index);
    for (std::size_t row = 0; row < m_accentValues.size(); ++row) {
        ShowText(m_accentValues[row], c.Accents[row].Values);
        ShowText(m_accentLabels[row], c.Accents[row].Label);
    }

    // The box and the DNA content tabs exclude each other. The current tab is set afterwards, so
    // that the form opens on the one that is visible.
    m_tabs->setTabVisible(BoxContentTab, model.ShowsBoxContent());
    m_tabs->setTabVisible(DnaContentTab, !model.ShowsBoxContent());
    m_tabs->setTabVisible(BoxesTab, model.ShowsBoxesTab());
    m_tabs->setCurrentIndex(model.ShowsBoxContent() ? BoxContentTab : DnaContentTab);
    m_dnaOptions->setVisible(model.ShowsDnaOptions());
    // Hidden and not just disabled for charts without a direction, and the label goes with it.
    m_direction->setVisible(model.IsEnabled(Option::Direction));
    m_directionLabel->setVisible(model.IsEnabled(Option::Direction));
    RefreshState();
}

// Apart from the selected member row, this takes its decisions from the model and not from the
// widgets, so the model must be up to date before the call. ShowMembers ends by calling it, so
// calling ShowMembers from here would recurse without end.
void frmUICharts::RefreshState() {
    const CChartDialogModel& model = m_model;
    ShowItemClass();
    // Pairs each control with the chart option that enables it; another control that depends on an
    // option needs just a row here. Several share SpouseOptions and switch together.
    const std::pair<QWidget*, Option> options[] = {
        {m_continueExcluded, Option::ContinueExcluded},
        {m_suppressDuplicates, Option::SuppressDuplicates},
        {m_includeSpouses, Option::IncludeSpouses},
        {m_nonPrimaryParents, Option::NonPrimaryParents},
        {m_onChartLinks, Option::OnChartLinks},
        {m_useChartColors, Option::UseChartColors},
        {m_openCollapsed, Option::OpenCollapsed},
        {m_generations, Option::Generations},
        {m_generationsPerPage, Option::GenerationsPerPage},
        {m_generationNumber, Option::GenerationNumber},
        {m_optimize, Option::OptimizeSpace},
        {m_direction, Option::Direction},
        {m_includeChildless, Option::SpouseOptions},
        {m_includeMarriageDate, Option::SpouseOptions},
        {m_useSpouseStyle, Option::SpouseOptions},
        {m_spouseLink, Option::SpouseOptions},
    };
    for (const auto& [widget, option] : options)
        widget->setEnabled(model.IsEnabled(option));
    m_deriveSignature->setEnabled(model.DeriveSignatureEnabled());

    m_include->setEnabled(model.FilterChosen());
    EnableBox(m_flagValues, model.FilterChosen());
    m_flagHint->setText(Q(model.FlagValuesHint(model.Chart().Filter)));
    m_accentHint->setText(Q(model.FlagValuesHint(model.Chart().AccentFlag)));
    for (std::size_t row = 0; row < m_accentValues.size(); ++row) {
        // The value boxes share one condition, while each label box is asked for by its own row.
        EnableBox(m_accentValues[row], model.AccentChosen());
        EnableBox(m_accentLabels[row], model.AccentLabelEnabled(static_cast<int32_t>(row)));
    }

    // The row is -1 when no member is selected, which turns off editing and deleting.
    const int member = m_members->currentRow();
    m_addMember->setEnabled(true);
    m_editMember->setEnabled(member >= 0);
    m_deleteMember->setEnabled(member >= 0);
    m_memberUp->setEnabled(model.CanMoveMember(member, -1));
    m_memberDown->setEnabled(model.CanMoveMember(member, 1));
    UpdateOK();
}

void frmUICharts::ShowMembers(int32_t selectRow) {
    {
        // Clearing and refilling the list can emit currentRowChanged at steps in between, which
        // would run RefreshState on a half-filled list. The block ends with the inner scope, and
        // one refresh follows.
        const QSignalBlocker quiet(m_members);
        m_members->clear();
        for (const std::string& title : m_model.MemberTitles())
            m_members->addItem(Q(title));
        m_members->setCurrentRow(selectRow);
    }
    RefreshState();
}

QWidget* frmUICharts::FirstFocus() const {
    return m_title;
}

void frmUICharts::FindPerson(QLineEdit* box) {
    // Without a search function the result is 0, treated like a cancelled search.
    const int32_t id = m_context.SearchByName ? m_context.SearchByName() : 0;
    if (id > 0) {
        // The ID goes to the shared SubjectId whichever box asked; the parameter only says where
        // to show it. It replaces the earlier ID and is not appended.
        m_model.Chart().SubjectId = std::to_string(id);
        ShowText(box, m_model.Chart().SubjectId);
    }
    RefreshState();
}
