/*
 * Builds the search form dialog, with the item's own options and the site-wide ones in a single
 * group. Build creates each widget and binds it at once to a field of the model, so there is no
 * separate binding step. Check boxes are also recorded in m_checks with the address of their
 * value, which lets ShowItem fill them all in one loop. RefreshControls runs after each click on a
 * check box and after ShowItem, to bring the dependent boxes and the OK button up to date.
 */
#include "ui/dialogs/search/frmUISearchForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

frmUISearchForm::frmUISearchForm(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUISearchForm");
    setWindowTitle("Edit Search");
    Build();
}

// The value must be a field that stays in place as long as the dialog, because its address is
// kept. Loading may assign to it but must not replace the object that holds it.
QCheckBox* frmUISearchForm::AddCheck(const char* caption, const char* name, bool& value) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    BindCheck(box, value);
    // RefreshControls looks at the model, not at the box, so this connection follows BindCheck: Qt
    // runs slots in connection order.
    connect(box, &QCheckBox::clicked, this, [this] { RefreshControls(); });
    m_checks.emplace_back(box, &value);
    return box;
}

// Only binds the combo box; its choices are supplied by ShowItem.
QComboBox* frmUISearchForm::AddCombo(const char* name, std::string& value) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(name);
    BindCombo(combo, value);
    return combo;
}

void frmUISearchForm::Build() {
    CSearchFormDialogModel::SearchState& s = m_model.Search();
    CSearchFormDialogModel::SharedState& shared = m_model.Shared();
    auto* search = new QGroupBox("Search", this);
    auto* form = new QFormLayout(search);
    form->addRow(AddCheck("&Enabled", "chkEnabled", m_model.Frame().Enabled));
    m_title = new QLineEdit(search);
    m_title->setObjectName("txtTitle");
    BindText(m_title, m_model.Frame().Title);
    form->addRow("&Title:", m_title);
    m_maxPages = AddCombo("cmbMaxPages", s.MaxPages);
    form->addRow("&Max Pages:", m_maxPages);
    m_perPage = AddCombo("cmbItemsPerPage", s.PerPage);
    form->addRow("&Items per Page:", m_perPage);
    m_method = AddCombo("cmbMethod", s.Method);
    form->addRow("&Default Search Method:", m_method);
    form->addRow(AddCheck("Show Method Checkbox", "chkShowMethod", s.ShowMethod));
    // The captions ending in a star are those bound to the shared state; the note at the bottom of
    // the group explains the star.
    form->addRow(AddCheck("Include &Non-primary Names*", "chkNonPrimary", shared.NonPrimary));
    form->addRow(AddCheck("Include &Spouses*", "chkSpouses", shared.Spouses));
    form->addRow(AddCheck("Include &Parents*", "chkParents", shared.Parents));
    form->addRow(AddCheck("Include P&laces*", "chkPlaces", shared.Places));
    // This box and m_showPlaces are kept as members because RefreshControls switches them on and
    // off.
    m_showExcluded =
        AddCheck("Show &Excluded Place Data*", "chkShowExcluded", shared.ShowExcludedPlaces);
    form->addRow(m_showExcluded);
    m_showPlaces = AddCheck("Show Places in Results", "chkShowPlaces", s.ShowPlaces);
    form->addRow(m_showPlaces);
    form->addRow(AddCheck("Match All Diacritics", "chkMatchDiacritics", s.MatchDiacritics));
    form->addRow(new QLabel(CSearchFormDialogModel::SharedNote, search));

    auto* help = new QGroupBox("Help", this);
    auto* helpLayout = new QVBoxLayout(help);
    auto* helpLabel = new QLabel("&Help Text:", help);
    m_helpText = new QPlainTextEdit(help);
    m_helpText->setObjectName("txtHelpText");
    helpLabel->setBuddy(m_helpText);
    BindText(m_helpText, s.HelpText);
    helpLayout->addWidget(helpLabel);
    helpLayout->addWidget(m_helpText);

    auto* layout = new QVBoxLayout;
    layout->addWidget(search);
    layout->addWidget(help);
    SetBody(layout);
}

void frmUISearchForm::ShowItem() {
    const CSearchFormDialogModel::SearchState& s = m_model.Search();
    ShowText(m_title, m_model.Frame().Title);
    ShowCombo(m_maxPages, CItemDialogModel::SplitChoices(CSearchFormDialogModel::MaxPagesChoices),
              s.MaxPages);
    ShowCombo(m_perPage, CItemDialogModel::SplitChoices(CSearchFormDialogModel::PerPageChoices),
              s.PerPage);
    ShowCombo(m_method, CItemDialogModel::SplitChoices(CSearchFormDialogModel::MethodChoices),
              s.Method);
    // Setting a box from code does not emit clicked, so the loop triggers no refresh and
    // RefreshControls is called once at the end.
    for (const auto& [box, value] : m_checks)
        ShowCheck(box, *value);
    ShowText(m_helpText, s.HelpText);
    RefreshControls();
}

// Both boxes depend on the shared Places setting, although m_showPlaces edits a value of the item
// itself. Unticking "Include Places" greys them out but leaves their ticks and stored values as
// they were.
void frmUISearchForm::RefreshControls() {
    m_showExcluded->setEnabled(m_model.PlaceOptionsEnabled());
    m_showPlaces->setEnabled(m_model.PlaceOptionsEnabled());
    UpdateOK();
}

QWidget* frmUISearchForm::FirstFocus() const {
    return m_title;
}
