/*
 * Builds the entry dialog's widgets in code and keeps them in step with a
 * CTimelineEntryDialogModel, which holds the values. Typing in a bound box writes to its model
 * field and then calls Refresh, which derives the visible type box, the year row, the reason line
 * and the OK button from the model. The find buttons and the F7 editors set a box's text, so their
 * results take the same route. SetEntry goes the other way, from model to widgets.
 */
#include "ui/dialogs/charts/frmUITimelineEntry.h"

#include "ui/controls/ColorBox.h"
#include "ui/controls/GCommonDialog.h"
#include "ui/controls/QtText.h"
#include "ui/dialogs/frame/DistinctAccessKeys.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A maxDigits of 0 sets no limit; 4 gives the pattern "[0-9]{0,4}", which also accepts an empty
// box. The validator filters what the user types, not what setText puts in.
void DigitsOnly(QLineEdit* box, int maxDigits) {
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(maxDigits > 0 ? QString("[0-9]{0,%1}").arg(maxDigits) : "[0-9]*"), box));
}

QLineEdit* Box(QWidget* parent, const char* name, const char* tip) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    return box;
}

} // namespace

// The context is kept by reference, so it must outlive the dialog. The closing Refresh gives the
// widgets a valid state before SetEntry is called.
frmUITimelineEntry::frmUITimelineEntry(const ItemDialogContext& context, QWidget* owner)
    : QDialog(owner), m_model(context), m_context(context) {
    setObjectName("frmUITimelineEntry");
    setWindowTitle("Edit Timeline Entry");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    m_chooseFile = [this](const std::string& folder) {
        cCommonDialog dialog = GCommonDialog::For(this);
        dialog.DialogTitle = "Open Timeline File";
        dialog.InitDir = folder;
        dialog.Flags = 4100; // the file must exist, no read-only box
        dialog.Filter = "Timeline Files (*.DBF)|*.DBF";
        dialog.ShowOpen();
        return dialog.FileName;
    };
    Build();
    Refresh();
}

void frmUITimelineEntry::Build() {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_title = Box(this, "txtTitle", "Title");
    form->addRow("&Title:", m_title);
    // The tool tip "Color" marks the box as a colour field: F7 and the button beside it open
    // the colour picker.
    m_color = Box(this, "txtColor", "Color");
    m_color->setAutoFillBackground(true);
    m_chooseColor = new QToolButton(this);
    m_chooseColor->setObjectName("cmdChooseColor");
    m_chooseColor->setText("...");
    m_chooseColor->setToolTip("Choose a color (F7)");
    // Read once, here: OpenEditor has to be in the context before the dialog is made, or the
    // button stays disabled, although F7 checks it at each press.
    m_chooseColor->setEnabled(static_cast<bool>(m_context.OpenEditor));
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(m_color, 1);
    colorRow->addWidget(m_chooseColor);
    form->addRow("&Color:", colorRow);
    // addRow links a label to a widget but not to a layout, so without this line the label's
    // access key would lead nowhere.
    qobject_cast<QLabel*>(form->labelForField(colorRow))->setBuddy(m_color);
    m_type = new QComboBox(this);
    m_type->setObjectName("cmbType");
    m_type->setToolTip("Type");
    for (const std::string& type : m_model.TypeList())
        m_type->addItem(Q(type));
    form->addRow("&Type:", m_type);
    m_chooseTimeline = new QPushButton("Choose Timeline &File...", this);
    m_chooseTimeline->setObjectName("cmdChooseTimeline");
    form->addRow(QString(), m_chooseTimeline);

    // The three type boxes share one row; only the chosen type's shows.
    auto* typeRow = new QHBoxLayout;
    m_findSubject = new QToolButton(this);
    m_findSubject->setObjectName("picFindSubject");
    m_subjectIds = Box(this, "txtSubjectIDs", "Subject IDs");
    m_timelineFile = Box(this, "txtTimelineFile", "");
    m_timelineFile->setReadOnly(true);
    m_timelineFile->setBackgroundRole(QPalette::Button);
    m_personId = Box(this, "txtPersonID", "Person ID");
    DigitsOnly(m_personId, 0);
    m_findPerson = new QToolButton(this);
    m_findPerson->setObjectName("picFindPerson");
    for (QToolButton* find : {m_findSubject, m_findPerson})
        find->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    typeRow->addWidget(m_findSubject);
    typeRow->addWidget(m_subjectIds, 1);
    typeRow->addWidget(m_timelineFile, 1);
    typeRow->addWidget(m_personId, 1);
    typeRow->addWidget(m_findPerson);
    m_typeLabel = new QLabel(this);
    form->addRow(m_typeLabel, typeRow);

    m_years = new QWidget(this);
    auto* years = new QHBoxLayout(m_years);
    years->setContentsMargins(0, 0, 0, 0);
    m_startYear = Box(m_years, "txtStartYear", "Start Year");
    m_endYear = Box(m_years, "txtEndYear", "End Year");
    DigitsOnly(m_startYear, 4);
    DigitsOnly(m_endYear, 4);
    // Too short for an editor: F7 opens none there.
    m_startYear->setMaxLength(4);
    // Unlike the validator, this limit also cuts text set from code: "18705" would show as "1870".
    m_endYear->setMaxLength(4);
    auto* startLabel = new QLabel("&Start Year:", m_years);
    startLabel->setBuddy(m_startYear);
    auto* endLabel = new QLabel("&End Year:", m_years);
    endLabel->setBuddy(m_endYear);
    years->addWidget(startLabel);
    years->addWidget(m_startYear);
    years->addWidget(endLabel);
    years->addWidget(m_endYear);
    form->addRow(m_years);
    layout->addLayout(form);
    // What keeps OK disabled, in a line above the buttons.
    m_missing = new QLabel(this);
    m_missing->setObjectName("lblMissing");
    m_missing->setWordWrap(true);
    layout->addWidget(m_missing);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton("&OK", this);
    m_ok->setObjectName("cmdOK");
    m_ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdCancel");
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // The lambda refers to the model's own field, not to the parameter, so it still works after
    // bindText has returned.
    auto bindText = [this](QLineEdit* box, std::string& value) {
        connect(box, &QLineEdit::textChanged, this, [this, &value](const QString& text) {
            value = text.toStdString();
            Refresh();
        });
    };
    bindText(m_title, m_model.Title);
    bindText(m_color, m_model.Color);
    bindText(m_subjectIds, m_model.SubjectIdsText);
    bindText(m_personId, m_model.PersonId);
    bindText(m_startYear, m_model.StartYear);
    bindText(m_endYear, m_model.EndYear);
    // Connected after bindText because slots run in order of connection: ShowColor reads the
    // model, which must already hold the new text.
    connect(m_color, &QLineEdit::textChanged, this, &frmUITimelineEntry::ShowColor);
    // activated reports a choice by the user only, so setCurrentIndex in SetEntry does not run
    // ChooseType.
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        m_model.ChooseType(index);
        Refresh();
    });
    connect(m_findSubject, &QToolButton::clicked, this, [this] {
        if (m_model.FindSubject())
            m_subjectIds->setText(Q(m_model.SubjectIdsText));
        Refresh();
    });
    connect(m_findPerson, &QToolButton::clicked, this, [this] {
        if (m_model.FindPerson())
            m_personId->setText(Q(m_model.PersonId));
        Refresh();
    });
    connect(m_chooseTimeline, &QPushButton::clicked, this, &frmUITimelineEntry::ChooseTimelineFile);
    // OpenEditor works on the focused box, and the click may have moved the focus to this button.
    connect(m_chooseColor, &QToolButton::clicked, this, [this] {
        m_color->setFocus();
        OpenEditor(false);
    });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    DistinctAccessKeys(*this, {m_ok, cancel});
}

// The model is filled first because each box then takes its text from it. The three calls at the
// end are needed although setText triggers handlers: an unchanged text sends no signal, and
// neither the type nor the file box reports a change made from code.
void frmUITimelineEntry::SetEntry(const TimelineEntry& entry) {
    m_model.SetEntry(entry);
    m_title->setText(Q(m_model.Title));
    m_color->setText(Q(m_model.Color));
    m_type->setCurrentIndex(m_model.ChosenType());
    m_subjectIds->setText(Q(m_model.SubjectIdsText));
    m_personId->setText(Q(m_model.PersonId));
    m_startYear->setText(Q(m_model.StartYear));
    m_endYear->setText(Q(m_model.EndYear));
    ShowTimelineFile();
    ShowColor();
    Refresh();
}

// An empty path, from a cancelled or unset chooser, keeps the file chosen before.
void frmUITimelineEntry::ChooseTimelineFile() {
    const std::string path = m_chooseFile ? m_chooseFile(m_model.ChooserFolder()) : "";
    if (path.empty())
        return;
    m_model.SetTimelineFile(path);
    ShowTimelineFile();
    Refresh();
}

void frmUITimelineEntry::ShowTimelineFile() {
    m_timelineFile->setText(Q(m_model.TimelineFileName()));
    m_timelineFile->setToolTip(Q(m_model.TimelineFilePath()));
}

void frmUITimelineEntry::ShowColor() {
    ColorBox::ShowValue(m_color, m_model.Color);
}

// With no type chosen the three boxes hide, while the label and the find buttons keep their last
// state. Otherwise the label's access key is moved to the box now showing.
void frmUITimelineEntry::Refresh() {
    const int32_t type = m_model.ChosenType();
    if (type != CTimelineEntryDialogModel::NoType)
        m_typeLabel->setText(Q(m_model.TypeLabel()));
    const bool subjects = type == CTimelineEntryDialogModel::SubjectIds;
    const bool file = type == CTimelineEntryDialogModel::TimelineFile;
    const bool person = type == CTimelineEntryDialogModel::TimelinePerson;
    m_subjectIds->setVisible(subjects);
    m_subjectIds->setEnabled(subjects);
    m_timelineFile->setVisible(file);
    m_timelineFile->setEnabled(file);
    m_personId->setVisible(person);
    m_personId->setEnabled(person);
    if (type != CTimelineEntryDialogModel::NoType) {
        m_findSubject->setVisible(subjects);
        m_findPerson->setVisible(person);
    }
    if (type != CTimelineEntryDialogModel::NoType)
        m_typeLabel->setBuddy(subjects ? m_subjectIds : file ? m_timelineFile : m_personId);
    m_chooseTimeline->setEnabled(file);
    m_years->setVisible(m_model.ShowsYears());
    // One result drives both the button and the line, so they cannot disagree: an empty text
    // enables OK and clears the reason.
    const std::string missing = m_model.Missing();
    m_ok->setEnabled(missing.empty());
    m_missing->setText(Q(missing));
}

// F7 opens the focused box's editor: the colour picker in the Color box (Shift+F7 there the
// memo editor), the memo editor in the others; none in the locked file box and the years.
void frmUITimelineEntry::OpenEditor(bool alternate) {
    auto* box = qobject_cast<QLineEdit*>(focusWidget());
    if (!box || !m_context.OpenEditor)
        return;
    ItemDialogContext::EditorField field;
    field.Text = box->text().toStdString();
    field.ToolTip = box->toolTip().toStdString();
    field.Locked = box->isReadOnly() || !box->isEnabled();
    // 32767 is QLineEdit's default length, passed on as 0 for no limit; a year box gives 4.
    field.MaxLength = box->maxLength() == 32767 ? 0 : box->maxLength();
    field.Alternate = alternate;
    // No result leaves the box alone; a returned text, even an empty one, reaches the model
    // through textChanged.
    if (const auto text = m_context.OpenEditor(field))
        box->setText(Q(*text));
}

// Checks again because accept can be called without the OK button. The code is set before the base
// call, which emits the dialog's signals, so their receivers read the new value.
void frmUITimelineEntry::accept() {
    if (!m_model.CanOK())
        return;
    m_returnCode = 1;
    QDialog::accept();
}

// Esc arrives here too, through QDialog::keyPressEvent, and replaces a 1 left by an earlier OK.
void frmUITimelineEntry::reject() {
    m_returnCode = 2;
    QDialog::reject();
}

// Line edits leave F1 and F7 unhandled, so both keys reach the dialog. F1 without a help opener
// goes on to QDialog; F7 is used up even when no editor opens.
void frmUITimelineEntry::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && m_context.OpenHelp) {
        m_context.OpenHelp(m_context.HelpFolder / "charttime.htm");
        return;
    }
    if (event->key() == Qt::Key_F7) {
        OpenEditor(event->modifiers().testFlag(Qt::ShiftModifier));
        return;
    }
    QDialog::keyPressEvent(event);
}
