/*
 * Lays out the widgets of the two HTML block dialogs and ties them to the model. Build creates the
 * controls first and then binds each to its field in the model, while ShowItem goes the other way
 * and puts the model's values into the controls. The level box exists only when the model has a
 * level, so m_level stays null otherwise and is tested before use.
 */
#include "ui/dialogs/pages/CFreeHtmlForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// The model and the context are kept as references, so both must outlive the form.
CFreeHtmlForm::CFreeHtmlForm(CFreeHtmlDialogModel& model, const ItemDialogContext& context,
                             QWidget* owner)
    : CItemDialogFrame(model, context, owner), m_model(model), m_dialogContext(context) {
    setSizeGripEnabled(true);
}

void CFreeHtmlForm::Build(const Labels& labels) {
    auto* frame = new QGroupBox(labels.Frame, this);
    auto* grid = new QGridLayout(frame);
    auto addRow = [grid, frame](int row, const char* label, QWidget* field) {
        auto* caption = new QLabel(label, frame);
        // The buddy lets the caption's "&" shortcut move the focus to the field.
        caption->setBuddy(field);
        grid->addWidget(caption, row, 0);
        grid->addWidget(field, row, 1);
    };
    m_enabled = new QCheckBox("&Enabled", frame);
    m_enabled->setObjectName("chkEnabled");
    grid->addWidget(m_enabled, 0, 1);
    m_title = new QLineEdit(frame);
    m_title->setObjectName("txtTitle");
    m_title->setToolTip(labels.TitleToolTip);
    addRow(1, labels.Title, m_title);
    m_pageSection = new QComboBox(frame);
    m_pageSection->setObjectName("cmbPageSection");
    addRow(2, "Page Section:", m_pageSection);
    // From here the rows depend on the level: with it, clearing, text caption and text take rows
    // 4, 5 and 6, without it rows 3, 4 and 5.
    int row = 3;
    if (m_model.HasLevel()) {
        m_level = new QComboBox(frame);
        m_level->setObjectName("cmbLevel");
        m_level->setToolTip("HTML element");
        addRow(row++, "&Level:", m_level);
    }
    m_clear = new QComboBox(frame);
    m_clear->setObjectName("cmbClear");
    addRow(row++, labels.Clear, m_clear);
    auto* textLabel = new QLabel(labels.Text, frame);
    m_content = new QPlainTextEdit(frame);
    m_content->setObjectName("txtContent");
    m_content->setToolTip("Text");
    // Tab moves on to the next control, as in every other box of the dialog; the text takes no
    // tab characters.
    m_content->setTabChangesFocus(true);
    textLabel->setBuddy(m_content);
    grid->addWidget(textLabel, row++, 0, 1, 2);
    grid->addWidget(m_content, row, 0, 1, 2);
    grid->setRowStretch(row, 1);

    auto* body = new QVBoxLayout;
    body->addWidget(frame, 1);
    SetBody(body);
    // The default size is set first, so it cannot undo what KeepPlacement does to the window.
    resize(520, 420);
    if (m_dialogContext.KeepPlacement)
        m_dialogContext.KeepPlacement(*this, labels.WindowKey);

    BindCheck(m_enabled, m_model.Frame().Enabled);
    BindText(m_title, m_model.Frame().Title);
    if (m_level)
        BindCombo(m_level, m_model.Block().Level);
    BindCombo(m_clear, m_model.Block().Clear);
    BindText(m_content, m_model.Block().Text);
    BindPageSection(m_pageSection, m_model.Block().PageSection);
}

void CFreeHtmlForm::ShowItem() {
    // Reads through the const overloads, since showing values changes nothing; the page section
    // alone goes through m_model.
    const CFreeHtmlDialogModel& model = m_model;
    ShowCheck(m_enabled, model.Frame().Enabled);
    ShowText(m_title, model.Frame().Title);
    ShowPageSection(m_pageSection, m_model.Block().PageSection);
    if (m_level)
        ShowCombo(m_level, model.LevelList(), model.Block().Level);
    ShowCombo(m_clear, model.ClearList(), model.Block().Clear);
    ShowText(m_content, model.Block().Text);
}

QWidget* CFreeHtmlForm::FirstFocus() const {
    return m_title;
}

std::string CFreeHtmlForm::MacroTypes(const QWidget* box) const {
    // The other boxes get an empty text, meaning no macro types.
    return box == m_content ? "TS" : "";
}
