/*
 * Shows and edits a flag event through CFlagEventDialogModel. Build creates the widgets once and
 * connects them, so that what the user enters goes straight into the model; ShowItem copies the
 * model back into the widgets. After a change to the filter, UpdateControls sets which boxes are
 * usable and has OK checked again. Dates go through the model's parser on every edit, and ShowDate
 * shows the result.
 */
#include "ui/dialogs/flags/frmUIFlagEvents.h"

#include "ui/controls/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Box = CFlagEventDialogModel::DateBox;

} // namespace

// The base gets a reference to m_model before that member is constructed, so it may keep the
// reference but not use it yet. Build belongs in the body, where both exist.
frmUIFlagEvents::frmUIFlagEvents(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUIFlagEvents");
    setWindowTitle("Edit Flag Event");
    Build();
}

void frmUIFlagEvents::Build() {
    auto* top = new QFormLayout;
    const LinkRows rows = AddEnabledTitleRows(top, this, "&Title:", "Title");
    m_enabled = rows.Enabled;
    m_title = rows.Title;

    auto* layout = new QVBoxLayout;
    layout->addLayout(top);
    layout->addWidget(BuildPersonFilter());
    layout->addWidget(BuildEventDetails());
    SetBody(layout);
}

QWidget* frmUIFlagEvents::BuildPersonFilter() {
    auto* frame = new QGroupBox("Person Filter", this);
    auto* form = new QFormLayout(frame);
    m_flags = new QComboBox(frame);
    m_flags->setObjectName("cmbFlagLabels");
    // The activated signal comes from the user's choice and not from filling the list in code, so
    // ShowItem does not write back into the model through it.
    connect(m_flags, &QComboBox::activated, this, [this](int index) {
        m_model.SetFlagIndex(index);
        UpdateControls();
    });
    form->addRow("&Flag:", m_flags);
    m_include = new QComboBox(frame);
    m_include->setObjectName("cmbInclude");
    connect(m_include, &QComboBox::activated, this, [this](int index) {
        // The row is stored as the include code itself, so the list order must stay Exclude (0),
        // Include (1), Accept All (2).
        m_model.Event().FlagInclude = index;
        UpdateControls();
    });
    form->addRow("", m_include);
    m_flagValues = new QLineEdit(frame);
    m_flagValues->setObjectName("txtFlagValues");
    m_flagValues->setToolTip("Flag Values");
    connect(m_flagValues, &QLineEdit::textEdited, this, [this](const QString& typed) {
        m_model.SetFlagValues(typed.toStdString());
        // Setting the text moves the cursor to the end, so its place is read first and put back
        // after. Typing "a" between X and Y shows "XAY" with the cursor still behind the A.
        const int caret = m_flagValues->cursorPosition();
        ShowText(m_flagValues, m_model.Event().FlagValues);
        m_flagValues->setCursorPosition(caret);
        UpdateControls();
    });
    form->addRow("&Values:", m_flagValues);
    m_allowedValues = new QLabel(frame);
    m_allowedValues->setObjectName("lblValues");
    form->addRow("", m_allowedValues);
    return frame;
}

QWidget* frmUIFlagEvents::BuildEventDetails() {
    auto* frame = new QGroupBox("Event Details", this);
    auto* form = new QFormLayout(frame);
    // The box is bound to a string inside the model by reference, so that string must stay at its
    // address while the dialog lives; LoadItem keeps to this by assigning into the same m_event.
    auto text = [this, frame, form](const char* label, const char* name, const char* tip,
                                    std::string& value) {
        auto* box = new QLineEdit(frame);
        box->setObjectName(name);
        box->setToolTip(tip);
        BindText(box, value);
        form->addRow(label, box);
        return box;
    };
    CFlagEventDialogModel::FlagEventState& e = m_model.Event();
    m_label = text("Label:", "txtLabel", "Label for virtual event", e.Label);
    m_role = text("Role:", "txtRole", "Role for subject of virtual event", e.Role);
    const char* dateLabels[] = {"Date:", "Sort Date:"};
    const char* dateTips[] = {"Date of event", "Sort date of event"};
    // The index is the DateBox value and also picks the label, the tip and the m_dates slot, so
    // all of them must keep the same order.
    for (int box = 0; box < 2; ++box) {
        auto* date = new QLineEdit(frame);
        date->setObjectName(box == 0 ? "txtDate0" : "txtDate1");
        date->setToolTip(dateTips[box]);
        // A line edit also cuts text set from code at this length. That affects the display; the
        // value held by the model stays whole until the user edits the box.
        date->setMaxLength(CFlagEventDialogModel::MaxDateLength);
        // The index is captured by value because the loop variable is gone when the signal
        // arrives.
        connect(date, &QLineEdit::textEdited, this, [this, box](const QString& typed) {
            m_model.SetDateText(static_cast<Box>(box), typed.toStdString());
            ShowDate(static_cast<Box>(box));
        });
        form->addRow(dateLabels[box], date);
        m_dates[static_cast<std::size_t>(box)] = date;
    }
    auto memo = [this, frame, form](const char* label, const char* name, const char* tip,
                                    std::string& value) {
        auto* box = new QPlainTextEdit(frame);
        box->setObjectName(name);
        box->setToolTip(tip);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setMaximumHeight(80);
        BindText(box, value);
        form->addRow(label, box);
        return box;
    };
    m_memo = memo("Memo:", "txtMemo", "Memo text (variables allowed)", e.Memo);
    m_sentence =
        memo("Sentence:", "txtSentence", "Sentence structure (variables allowed)", e.Sentence);
    return frame;
}

void frmUIFlagEvents::ShowItem() {
    const CFlagEventDialogModel& model = m_model;
    ShowEnabledTitleRows({m_enabled, m_title});
    ShowCombo(m_flags, model.FlagChoices(), model.FlagIndex());
    ShowCombo(m_include, model.IncludeList(), model.Event().FlagInclude);
    ShowText(m_flagValues, model.Event().FlagValues);
    ShowText(m_label, model.Event().Label);
    ShowText(m_role, model.Event().Role);
    for (int box = 0; box < 2; ++box) {
        ShowText(m_dates[static_cast<std::size_t>(box)], model.DateText(static_cast<Box>(box)));
        // Sets the weight for the loaded value too, so a stored date that is irregular is bold
        // before any typing.
        ShowDate(static_cast<Box>(box));
    }
    ShowText(m_memo, model.Event().Memo);
    ShowText(m_sentence, model.Event().Sentence);
    // Comes last because what is enabled depends on the flag and include choice.
    UpdateControls();
}

// A date that cannot be read is shown in bold; it is saved as free text.
void frmUIFlagEvents::ShowDate(Box box) {
    QLineEdit* date = m_dates[static_cast<std::size_t>(box)];
    // Changes the weight on a copy of the box's own font, so family and size stay as they are.
    QFont font = date->font();
    font.setBold(m_model.DateIrregular(box));
    date->setFont(font);
}

// Without a flag both filter boxes are disabled; a flag with Accept All enables the include list,
// and a flag with Exclude or Include enables the values box as well.
void frmUIFlagEvents::UpdateControls() {
    m_include->setEnabled(m_model.IncludeEnabled());
    m_flagValues->setEnabled(m_model.ValuesEnabled());
    m_allowedValues->setText(Q(m_model.FlagValuesText()));
    UpdateOK();
}

QWidget* frmUIFlagEvents::FirstFocus() const {
    return m_title;
}
