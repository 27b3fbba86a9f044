/*
 * Builds and runs the dialog for a page section whose option rows are not fixed but made from the
 * model's settings. The constructor lays out the title, the locked code box and an empty options
 * frame. ShowItem then discards the rows of the item shown before and has AddOption create a
 * control for each setting, tied to that setting's string in m_model. Edits go straight into those
 * strings, while UpdateControls refreshes the one lock that depends on other values and the OK
 * button.
 */
#include "ui/dialogs/settings/frmUIPersonSection.h"

#include "ui/controls/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A locked box shows the button face, as a read-only box should.
void Lock(QLineEdit* box, bool locked) {
    // Read-only alone would still let the box take focus, so a locked box also leaves the tab
    // order and cannot be clicked into. Each property is set both ways, so the same box can be
    // locked for one item and unlocked for the next.
    box->setReadOnly(locked);
    box->setBackgroundRole(locked ? QPalette::Button : QPalette::Base);
    box->setAutoFillBackground(locked);
    box->setFocusPolicy(locked ? Qt::NoFocus : Qt::StrongFocus);
}

} // namespace

frmUIPersonSection::frmUIPersonSection(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUIPersonSection");
    setWindowTitle("Page Section");
    Build();
}

void frmUIPersonSection::Build() {
    auto* top = new QFormLayout;
    const LinkRows rows = AddEnabledTitleRows(top, this, "&Title:");
    m_enabled = rows.Enabled;
    m_title = rows.Title;
    m_code = new QLineEdit(this);
    m_code->setObjectName("txtCode");
    Lock(m_code, true);
    top->addRow("", m_code);
    m_options = new QGroupBox(this);
    m_optionRows = new QFormLayout(m_options);

    auto* layout = new QVBoxLayout;
    layout->addLayout(top);
    layout->addWidget(m_options);
    SetBody(layout);
}

// The handlers keep a reference to the model's string, not a copy. That string must therefore stay
// in place for as long as the row exists.
void frmUIPersonSection::AddOption(const CPersonSectionDialogModel::Setting& setting) {
    using Control = CPersonSectionDialogModel::Control;
    const auto view = CPersonSectionDialogModel::ViewOf(setting.Element);
    std::string& value = m_model.Value(setting.Element);
    if (setting.Kind == Control::Check) {
        auto* box = new QCheckBox(view.Label, m_options);
        box->setObjectName(view.Name);
        // Only the exact text "1" shows as checked. A click stores "1" or "0", so another stored
        // value stays as it was until the user clicks.
        box->setChecked(value == "1");
        connect(box, &QCheckBox::clicked, this, [this, &value](bool checked) {
            value = checked ? "1" : "0";
            UpdateControls();
        });
        m_optionRows->addRow(box);
    } else if (setting.Kind == Control::Combo) {
        auto* combo = new QComboBox(m_options);
        combo->setObjectName(view.Name);
        ShowCombo(combo, CItemDialogModel::SplitChoices(setting.Choices), value);
        BindCombo(combo, value);
        m_optionRows->addRow(view.Label, combo);
    } else if (std::string_view(setting.Element) == "text") {
        // The "text" element is the one free-text setting that gets a multi-line box; other
        // free-text settings get a single line.
        auto* box = new QPlainTextEdit(m_options);
        box->setObjectName(view.Name);
        ShowText(box, value);
        BindText(box, value);
        m_optionRows->addRow(view.Label, box);
    } else {
        auto* box = new QLineEdit(m_options);
        box->setObjectName(view.Name);
        ShowText(box, value);
        BindText(box, value);
        if (std::string_view(setting.Element) == "sentence")
            m_headingSentence = box;
        // This box shares its row with a find button, so it is added inside a wrapper widget and
        // must not reach the plain addRow below.
        if (std::string_view(setting.Element) == "subject-ids") {
            m_subjectIds = box;
            m_optionRows->addRow(view.Label, SubjectIdsRow(box));
            return;
        }
        m_optionRows->addRow(view.Label, box);
    }
}

// Wraps the box and a find button in one widget, because a form row takes a single field. Both
// become children of that widget, so deleting the row in ShowItem deletes them too.
QWidget* frmUIPersonSection::SubjectIdsRow(QLineEdit* box) {
    auto* row = new QWidget(m_options);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    box->setParent(row);
    layout->addWidget(box, 1);
    auto* find = new QToolButton(row);
    find->setObjectName("picFindPerson");
    find->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // The box is rewritten only when FindPerson reports true, since the model's value is then the
    // one to show. The handler reads m_subjectIds when clicked, so AddOption must have set it by
    // then.
    connect(find, &QToolButton::clicked, this, [this] {
        if (m_model.FindPerson())
            ShowText(m_subjectIds, m_model.Value("subject-ids"));
        UpdateControls();
    });
    layout->addWidget(find);
    return row;
}

void frmUIPersonSection::ShowItem() {
    // (takeAt on an empty form layout warns.)
    while (m_optionRows->count() > 0) {
        // takeAt hands over the layout item but not its widget, so both are disposed of here. The
        // widget goes through deleteLater, which waits for the event loop, in case one of its own
        // signals is still being handled.
        QLayoutItem* row = m_optionRows->takeAt(0);
        if (row->widget())
            row->widget()->deleteLater();
        delete row;
    }
    // The old boxes are about to be destroyed and the new section may have neither setting.
    // Clearing the pointers first keeps UpdateControls from touching a box that is gone; AddOption
    // sets them again where they apply.
    m_headingSentence = nullptr;
    m_subjectIds = nullptr;
    ShowEnabledTitleRows({m_enabled, m_title});
    ShowText(m_code, m_model.CodeText());
    Lock(m_title, !m_model.TitleEditable());
    setWindowTitle(Q(m_model.Caption()));
    for (const auto& setting : m_model.Settings())
        AddOption(setting);
    m_options->setVisible(!m_model.Settings().empty());
    UpdateControls();
}

void frmUIPersonSection::UpdateControls() {
    // The lock is worked out again after each check box click and person search, as the model's
    // answer may depend on those values. The pointer is null for a section without a "sentence"
    // setting.
    if (m_headingSentence)
        Lock(m_headingSentence, !m_model.HeadingSentenceEditable());
    UpdateOK();
}

QWidget* frmUIPersonSection::FirstFocus() const {
    return m_title;
}
