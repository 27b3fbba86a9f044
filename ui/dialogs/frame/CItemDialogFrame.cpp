/*
 * Carries what the item dialogs share: the window with its OK and Cancel buttons, ready-made rows,
 * and the link between controls and the model. A derived dialog hands its controls to SetBody,
 * connects them with the Bind methods and fills them in ShowItem through the Show methods. SetItem
 * loads the model before ShowItem runs, and Run then shows the dialog modally. User edits flow
 * through the bindings straight into the bound values, and most bindings then call UpdateOK, which
 * asks the model whether something is missing. The Show methods must not trigger the bindings, so
 * they either block signals or rely on signals that Qt sends for user actions alone.
 */
#include "ui/dialogs/frame/CItemDialogFrame.h"

#include "ui/controls/QtText.h"
#include "ui/dialogs/frame/CDialogScrollArea.h"
#include "ui/dialogs/frame/CPagePartsBox.h"
#include "ui/dialogs/frame/CPageSectionChoice.h"
#include "ui/dialogs/frame/CPixelSize.h"
#include "ui/dialogs/frame/CQVPageProperties.h"
#include "ui/dialogs/frame/DistinctAccessKeys.h"
#include "ui/model/DialogControls.h"

#include <QListWidget>

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

// Nothing is called on the model here: a derived dialog that holds the model as its own member, as
// frmUIFlagIcon does, constructs it after this base class.
CItemDialogFrame::CItemDialogFrame(CItemDialogModel& model, const ItemDialogContext& context,
                                   QWidget* owner)
    : QDialog(owner), m_model(model), m_context(context) {
    // No close box: OK and Cancel are the only ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    m_layout = new QVBoxLayout(this);
    // What keeps OK disabled, in a line above the buttons.
    m_missing = new QLabel(this);
    m_missing->setObjectName("lblMissing");
    m_missing->setWordWrap(true);
    m_layout->addWidget(m_missing);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton("&OK", this);
    m_ok->setObjectName("cmdOK");
    m_ok->setDefault(true);
    // Stays disabled until SetItem has loaded an item and UpdateOK has asked the model.
    m_ok->setEnabled(false);
    m_cancel = new QPushButton("Cancel", this);
    m_cancel->setObjectName("cmdCancel");
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    m_layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CItemDialogFrame::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CItemDialogFrame::reject);
    // The window sees F1 before any of its boxes.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, &CItemDialogFrame::OpenHelp);
    // F7 and Shift+F7 open the same editor; the flag reaches it as EditorField::Alternate.
    for (bool alternate : {false, true}) {
        auto* editor = new QShortcut(
            QKeySequence(alternate ? Qt::SHIFT | Qt::Key_F7 : QKeyCombination(Qt::Key_F7)), this);
        editor->setContext(Qt::WindowShortcut);
        connect(editor, &QShortcut::activated, this, [this, alternate] { OpenEditor(alternate); });
    }
}

// The body goes above the line of missing entries and the buttons, and its stretch of 1 gives it
// the extra height when the window grows. Call this once, before the dialog shows, since
// setVisible fits the window to m_body.
void CItemDialogFrame::SetBody(QLayout* body) {
    m_body = new CDialogScrollArea(body, this);
    m_layout->insertWidget(0, m_body, 1);
}

void CItemDialogFrame::setVisible(bool visible) {
    // Sized before it shows, so that the dialog is centred with its own size (the body area
    // refits it when the body grows later); its entries' access keys made distinct once all
    // have their captions (OK and Cancel keep theirs).
    if (visible && !isVisible()) {
        DistinctAccessKeys(*this, {m_ok, m_cancel});
        if (m_body)
            CDialogScrollArea::FitWindow(*this, *m_body);
    }
    QDialog::setVisible(visible);
}

// The order matters: the caption and ShowItem read what the model has just loaded, and UpdateOK
// judges the loaded state. Call this before Run, as CFormSubItem does.
void CItemDialogFrame::SetItem(XmlNode item) {
    m_model.SetItem(item);
    setWindowTitle(Q(m_model.Caption()));
    ShowItem();
    UpdateOK();
}

int16_t CItemDialogFrame::Run() {
    // Blocks until accept or reject has closed the dialog, so the return code is read after the
    // model's OK or Cancel has run.
    exec();
    return ReturnCode();
}

void CItemDialogFrame::accept() {
    // Enter reaches the default button even while it is disabled on some styles.
    if (!m_model.CanOK())
        return;
    // The model finishes its work before the dialog closes, so the result is there when exec
    // returns.
    m_model.OK();
    QDialog::accept();
}

// Escape ends here too, as QDialog turns it into a reject, so the model hears of that way out as
// well.
void CItemDialogFrame::reject() {
    m_model.Cancel();
    QDialog::reject();
}

void CItemDialogFrame::UpdateOK() {
    const std::string missing = m_model.Missing();
    m_ok->setEnabled(missing.empty());
    m_missing->setText(Q(missing));
}

// Qt sends textEdited for typing but not for setText, so ShowText can fill the box without writing
// back. The value is captured by reference, here and in the other bindings, and must stay at its
// place for as long as the box can send signals.
void CItemDialogFrame::BindText(QLineEdit* box, std::string& value) {
    connect(box, &QLineEdit::textEdited, this, [this, &value](const QString& text) {
        value = text.toStdString();
        UpdateOK();
    });
}

void CItemDialogFrame::BindText(QPlainTextEdit* box, std::string& value) {
    // QPlainTextEdit has no signal for user edits alone. This one also fires on setPlainText,
    // which is why ShowText blocks the signals of such a box.
    connect(box, &QPlainTextEdit::textChanged, this, [this, box, &value] {
        // The box ends lines in line feeds; the item's multi-line values in CR LF.
        value = CItemDialogModel::CrLf(box->toPlainText().toStdString());
        UpdateOK();
    });
}

void CItemDialogFrame::BindFileName(QLineEdit* box, std::string& value) {
    connect(box, &QLineEdit::textEdited, this, [this, box, &value](const QString& text) {
        const std::string kept = CItemDialogModel::FileNameOf(text.toStdString());
        // The text is put back only when it differs, because setText moves the caret to the end.
        // The caret is therefore saved first and capped at the new length: a caret at 5 in a text
        // cut to 3 characters goes to 3. As setText does not send textEdited, this handler does
        // not call itself.
        if (Q(kept) != text) {
            const int caret = std::min<int>(box->cursorPosition(), static_cast<int>(kept.size()));
            box->setText(Q(kept));
            box->setCursorPosition(caret);
        }
        value = kept;
        UpdateOK();
    });
}

void CItemDialogFrame::BindCheck(QCheckBox* box, bool& value) {
    // Qt sends clicked when the user toggles the box, but not on setChecked, so ShowCheck needs no
    // signal blocker.
    connect(box, &QCheckBox::clicked, this, [this, &value](bool checked) {
        value = checked;
        UpdateOK();
    });
}

void CItemDialogFrame::BindCombo(QComboBox* combo, std::string& value) {
    // Sent when the user picks an entry, not when code sets the index. The text is read from the
    // combo and not from a list of choices, so it also fits the extra entry that ShowCombo may add
    // for a stored value.
    connect(combo, &QComboBox::activated, this, [this, combo, &value](int index) {
        value = combo->itemText(index).toStdString();
        UpdateOK();
    });
}

void CItemDialogFrame::BindEditableCombo(QComboBox* combo, std::string& value) {
    // Typing and picking an entry both change the edit text, so one signal covers both. Filling
    // the combo changes it too, hence the blocker in ShowEditableCombo.
    connect(combo, &QComboBox::editTextChanged, this, [this, &value](const QString& text) {
        value = text.toStdString();
        UpdateOK();
    });
}

void CItemDialogFrame::ShowText(QLineEdit* box, const std::string& value) {
    box->setText(Q(value));
    // Shows the beginning of a text that is longer than the box; setText would leave the caret at
    // its end.
    box->setCursorPosition(0);
}

void CItemDialogFrame::ShowText(QPlainTextEdit* box, const std::string& value) {
    // Without the blocker, filling the box would run the binding and write the value again, with
    // its line ends converted.
    const QSignalBlocker quiet(box);
    QString text = Q(value);
    text.replace("\r\n", "\n");
    box->setPlainText(text);
}

QComboBox* CItemDialogFrame::NamedCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

QLabel* CItemDialogFrame::AddGridRow(QGridLayout* grid, int row, const QString& caption,
                                     QWidget* field, Qt::Alignment captionAlignment) {
    auto* label = new QLabel(caption, field->parentWidget());
    // A grid layout sets no buddy by itself, and without one the access key in the caption would
    // not reach the field. The field must already have its parent, as the label is created under
    // the same one.
    label->setBuddy(field);
    grid->addWidget(label, row, 0, captionAlignment);
    grid->addWidget(field, row, 1);
    return label;
}

QCheckBox* CItemDialogFrame::NamedCheck(QWidget* parent, const QString& caption, const char* name) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QLineEdit* CItemDialogFrame::NamedBox(QWidget* parent, const char* name, const QString& tip) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    return box;
}

QLineEdit* CItemDialogFrame::DigitsOnlyBox(QWidget* parent, const char* name, const QString& tip,
                                           int maxLength) {
    QLineEdit* box = NamedBox(parent, name, tip);
    // The pattern also accepts an empty text, so the box can be cleared. A validator limits typing
    // but not setText: a stored value with other characters is still shown as it is.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), box));
    // A maxLength of 0 keeps Qt's own limit.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

void CItemDialogFrame::ShowBoxEnabled(QWidget* box, bool enabled) {
    box->setEnabled(enabled);
    box->setBackgroundRole(enabled ? QPalette::Base : QPalette::Button);
}

// Creates the rows without binding them; the calling dialog connects and fills them itself, unlike
// with AddEnabledTitleRows.
CItemDialogFrame::LinkRows CItemDialogFrame::AddLinkRows(QFormLayout* form, QWidget* parent,
                                                         const QString& titleTip) {
    LinkRows rows;
    rows.Enabled = new QCheckBox("&Enabled", parent);
    rows.Enabled->setObjectName("chkEnabled");
    form->addRow(QString(), rows.Enabled);
    rows.Title = new QLineEdit(parent);
    rows.Title->setObjectName("txtTitle");
    rows.Title->setToolTip(titleTip);
    form->addRow("&Title:", rows.Title);
    return rows;
}

// Creates the rows and binds them at once to the model's frame state. ShowEnabledTitleRows is the
// counterpart that fills them from the same two fields, to be called after an item is loaded.
CItemDialogFrame::LinkRows CItemDialogFrame::AddEnabledTitleRows(QFormLayout* form, QWidget* parent,
                                                                 const QString& titleCaption,
                                                                 const QString& titleTip) {
    LinkRows rows;
    rows.Enabled = NamedCheck(parent, "&Enabled", "chkEnabled");
    BindCheck(rows.Enabled, m_model.Frame().Enabled);
    form->addRow(rows.Enabled);
    rows.Title = NamedBox(parent, "txtTitle", titleTip);
    BindText(rows.Title, m_model.Frame().Title);
    form->addRow(titleCaption, rows.Title);
    return rows;
}

void CItemDialogFrame::ShowEnabledTitleRows(const LinkRows& rows) const {
    ShowCheck(rows.Enabled, m_model.Frame().Enabled);
    ShowText(rows.Title, m_model.Frame().Title);
}

// The heading rows come in three steps: this method creates the controls, BindHeadingRows connects
// them, and ShowHeadingRows fills them. The page section combo stays empty until that last step.
CItemDialogFrame::HeadingRows CItemDialogFrame::AddHeadingRows(QFormLayout* form, QWidget* parent) {
    HeadingRows rows;
    rows.Title = new QLineEdit(parent);
    rows.Title->setObjectName("txtProps0");
    rows.Title->setToolTip("Heading text");
    form->addRow("&Title:", rows.Title);
    rows.Enabled = NamedCheck(parent, "&Enabled", "chkEnabled");
    rows.ShowTitle = NamedCheck(parent, "&Show Title", "chkShowTitle");
    auto* checks = new QHBoxLayout;
    checks->addWidget(rows.Enabled);
    checks->addWidget(rows.ShowTitle);
    checks->addStretch();
    form->addRow(checks);
    rows.PageSection = NamedCombo(parent, "cmbPageSection");
    form->addRow("&Page Section:", rows.PageSection);
    return rows;
}

void CItemDialogFrame::BindHeadingRows(const HeadingRows& rows, bool& showTitle,
                                       CPageSectionChoice& section) {
    BindText(rows.Title, m_model.Frame().Title);
    BindCheck(rows.Enabled, m_model.Frame().Enabled);
    BindCheck(rows.ShowTitle, showTitle);
    BindPageSection(rows.PageSection, section);
}

void CItemDialogFrame::ShowHeadingRows(const HeadingRows& rows, bool showTitle,
                                       const CPageSectionChoice& section) {
    ShowText(rows.Title, m_model.Frame().Title);
    ShowCheck(rows.Enabled, m_model.Frame().Enabled);
    ShowCheck(rows.ShowTitle, showTitle);
    ShowPageSection(rows.PageSection, section);
}

void CItemDialogFrame::BindPageSection(QComboBox* combo, CPageSectionChoice& section) {
    // This binding does not call UpdateOK, so a change of section alone does not refresh the OK
    // button or the line of missing entries.
    connect(combo, &QComboBox::activated, this, [&section](int index) { section.SetIndex(index); });
}

void CItemDialogFrame::ShowPageSection(QComboBox* combo, const CPageSectionChoice& section) {
    ShowCombo(combo, CPageSectionChoice::Choices(), section.Index());
}

const CItemDialogFrame::SizeRowTexts CItemDialogFrame::BoxSizeTexts{
    {"txtBoxWidth", "Box &Width:", "Box Width (# pixels)"},
    {"txtBoxHeight", "Box &Height:", "Box Height (# pixels)"}};
const CItemDialogFrame::SizeRowTexts CItemDialogFrame::ThumbnailSizeTexts{
    {"txtThumbWidth", "Thumb W&idth:", "Thumb Width (# pixels)"},
    {"txtThumbHeight", "Thumb H&eight:", "Thumb Height (# pixels)"}};

CItemDialogFrame::SizeRows CItemDialogFrame::AddSizeRows(QFormLayout* form, QWidget* parent,
                                                         const SizeRowTexts& texts) {
    SizeRows rows;
    rows.Width = DigitsOnlyBox(parent, texts.Width.Name, texts.Width.Tip, CPixelSize::Digits);
    form->addRow(texts.Width.Caption, rows.Width);
    rows.Height = DigitsOnlyBox(parent, texts.Height.Name, texts.Height.Tip, CPixelSize::Digits);
    form->addRow(texts.Height.Caption, rows.Height);
    return rows;
}

void CItemDialogFrame::BindSizeRows(const SizeRows& rows, CPixelSize& size) {
    // Width and height are kept as the text typed, so an empty box stays an empty string and does
    // not become 0.
    BindText(rows.Width, size.Width);
    BindText(rows.Height, size.Height);
}

void CItemDialogFrame::ShowSizeRows(const SizeRows& rows, const CPixelSize& size) {
    ShowText(rows.Width, size.Width);
    ShowText(rows.Height, size.Height);
}

void CItemDialogFrame::ShowSizeRowsEnabled(const SizeRows& rows, bool enabled) {
    ShowBoxEnabled(rows.Width, enabled);
    ShowBoxEnabled(rows.Height, enabled);
}

CItemDialogFrame::FlagFilterRows
CItemDialogFrame::AddFlagFilterRows(QFormLayout* form, QWidget* parent, const QString& valuesTip) {
    FlagFilterRows rows;
    rows.Flag = NamedCombo(parent, "cmbFlagLabels");
    rows.Include = NamedCombo(parent, "cmbInclude");
    auto* flagRow = new QHBoxLayout;
    flagRow->addWidget(rows.Flag, 1);
    flagRow->addWidget(rows.Include);
    // The row's field is a layout and not a widget, so the form layout cannot set a buddy for the
    // caption; the label is made by hand to lead its access key to the flag combo.
    auto* flagLabel = new QLabel("&Flag:", parent);
    flagLabel->setBuddy(rows.Flag);
    form->addRow(flagLabel, flagRow);
    rows.Values = new QLineEdit(parent);
    rows.Values->setObjectName("txtFlagValues");
    rows.Values->setToolTip(valuesTip);
    form->addRow("&Values:", rows.Values);
    rows.Hint = new QLabel(parent);
    rows.Hint->setObjectName("lblFlagValues");
    form->addRow("", rows.Hint);
    return rows;
}

CItemDialogFrame::EventTypeRows CItemDialogFrame::AddEventTypeRows(QFormLayout* form,
                                                                   QWidget* parent) {
    EventTypeRows rows;
    rows.EventFilter = NamedCombo(parent, "cmbEventFilter");
    form->addRow("Event Filter:", rows.EventFilter);
    rows.TagTypes = new QListWidget(parent);
    rows.TagTypes->setObjectName("lstEventTypes");
    form->addRow("&Event Types:", rows.TagTypes);
    rows.CheckAll = new QPushButton("Check &All", parent);
    rows.CheckAll->setObjectName("cmdCheckTags0");
    rows.UncheckAll = new QPushButton("&Uncheck All", parent);
    rows.UncheckAll->setObjectName("cmdCheckTags1");
    // The button row is handed back with the controls, so that a dialog can add buttons of its own
    // to it.
    rows.Buttons = new QHBoxLayout;
    rows.Buttons->addWidget(rows.CheckAll);
    rows.Buttons->addWidget(rows.UncheckAll);
    form->addRow("", rows.Buttons);
    return rows;
}

// The event filter combo is left as it is; the list and its two buttons are switched together.
void CItemDialogFrame::ShowEventTypesEnabled(const EventTypeRows& rows, bool enabled) {
    rows.TagTypes->setEnabled(enabled);
    rows.CheckAll->setEnabled(enabled);
    rows.UncheckAll->setEnabled(enabled);
}

void CItemDialogFrame::ShowFlagChosen(const FlagFilterRows& rows, bool chosen,
                                      const std::string& hint) {
    // The flag combo itself is not switched, so the user can still choose a flag when none is
    // chosen.
    rows.Include->setEnabled(chosen);
    rows.Values->setEnabled(chosen);
    rows.Hint->setText(QString::fromStdString(hint));
}

void CItemDialogFrame::BindFlagValues(QLineEdit* box, std::string& value) {
    connect(box, &QLineEdit::textEdited, this, [box, &value](const QString& text) {
        // The caret goes along with the text, so that forcing upper case in the middle of a text
        // does not throw the caret to the end. The value takes the forced text, not the one typed.
        // UpdateOK is not called here.
        DialogControls::TextState typed{text.toStdString(), box->cursorPosition(), 0};
        if (auto forced = DialogControls::ForceUpperCase(typed)) {
            box->setText(QString::fromStdString(forced->Text));
            box->setCursorPosition(forced->SelStart);
            typed = *forced;
        }
        value = typed.Text;
    });
}

CItemDialogFrame::PageRows CItemDialogFrame::AddPageRows(QFormLayout* form, QWidget* parent,
                                                         const char* fileNameObject,
                                                         const QString& fileNameTip) {
    PageRows rows;
    rows.FileName = new QLineEdit(parent);
    rows.FileName->setObjectName(fileNameObject);
    rows.FileName->setToolTip(fileNameTip);
    form->addRow("&Filename:", rows.FileName);
    rows.Menu = NamedCombo(parent, "cmbMenu");
    form->addRow("&Menu:", rows.Menu);
    rows.Image = NamedCombo(parent, "cmbImage");
    form->addRow("&Button Image:", rows.Image);
    return rows;
}

void CItemDialogFrame::BindPageRows(const PageRows& rows) {
    CItemDialogModel::FrameState& frame = m_model.Frame();
    // The file name passes through FileNameOf on each edit, while menu and image are stored with
    // the very text of the chosen entry.
    BindFileName(rows.FileName, frame.Url);
    BindCombo(rows.Menu, frame.Menu);
    BindCombo(rows.Image, frame.Image);
}

void CItemDialogFrame::ShowPageRows(const PageRows& rows) {
    const CItemDialogModel::FrameState& frame = m_model.Frame();
    ShowText(rows.FileName, frame.Url);
    ShowCombo(rows.Menu, m_model.MenuChoices(), frame.Menu);
    ShowCombo(rows.Image, m_model.ImageChoices(), frame.Image);
}

void CItemDialogFrame::ShowCheck(QCheckBox* box, bool value) {
    box->setChecked(value);
}

void CItemDialogFrame::ShowCheckList(QListWidget* list, const std::vector<std::string>& entries,
                                     const std::function<bool(const std::string&)>& isChecked) {
    // Adding rows and setting their check marks would otherwise send itemChanged, as if the user
    // had ticked them.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const std::string& entry : entries) {
        // Constructing the row with the list as its parent also appends it, so no separate insert
        // is needed.
        auto* row = new QListWidgetItem(QString::fromStdString(entry), list);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(isChecked(entry) ? Qt::Checked : Qt::Unchecked);
    }
}

void CItemDialogFrame::ShowCombo(QComboBox* combo, const std::vector<std::string>& choices,
                                 const std::string& value) {
    // The entry with the value's very text: a list text in another letter case is not what
    // OK would write.
    const auto found = std::find(choices.begin(), choices.end(), value);
    // With the choices "Home" and "Index", the stored value "index" is not found and gives -1; the
    // code below then adds it as a third entry and selects index 2. An empty value that is not in
    // the list leaves the combo without a selection.
    const int32_t index =
        found == choices.end() ? -1 : static_cast<int32_t>(found - choices.begin());
    ShowCombo(combo, choices, index);
    // A stored value the list does not offer is shown as it is kept.
    if (index < 0 && !value.empty()) {
        const QSignalBlocker quiet(combo);
        combo->addItem(Q(value));
        combo->setCurrentIndex(combo->count() - 1);
    }
}

void CItemDialogFrame::ShowCombo(QComboBox* combo, const std::vector<std::string>& choices,
                                 int32_t index) {
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const std::string& choice : choices)
        combo->addItem(Q(choice));
    // Must come after the entries: the first entry added to an empty combo becomes the current
    // one, so even "no selection" (-1) has to be set explicitly.
    combo->setCurrentIndex(index);
}

void CItemDialogFrame::ShowEditableCombo(QComboBox* combo, const std::vector<std::string>& choices,
                                         const std::string& value) {
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const std::string& choice : choices)
        combo->addItem(Q(choice));
    // Set last, because clearing the combo and adding entries changes the edit text. The text may
    // be one the list does not offer; the combo must be editable for it to show.
    combo->setEditText(Q(value));
}

void CItemDialogFrame::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The first focus is given once. When the window is shown again later, the focus stays where
    // the user left it.
    if (m_activated)
        return;
    m_activated = true;
    if (QWidget* first = FirstFocus())
        first->setFocus();
}

// A page-parts box holds page HTML (but for the head tags), edited with the page macros.
std::string CItemDialogFrame::MacroTypes(const QWidget* box) const {
    // The field is found by comparing pointers with the text box of each page-parts box; a field
    // outside of them gets an empty string.
    for (const CPagePartsBox* parts : findChildren<CPagePartsBox*>())
        if (parts->Text() == box)
            return parts->EditContext();
    return {};
}

void CItemDialogFrame::OpenEditor(bool alternate) {
    if (!m_context.OpenEditor)
        return;
    // May be null when no widget has the focus; both casts below then fail and no editor opens.
    QWidget* focus = focusWidget();
    ItemDialogContext::EditorField field;
    field.ToolTip = focus ? focus->toolTip().toStdString() : std::string();
    field.Alternate = alternate;
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        field.Text = line->text().toStdString();
        field.Locked = line->isReadOnly() || !line->isEnabled();
        // A line box without a limit of its own reports Qt's 32767.
        field.MaxLength = line->maxLength() == 32767 ? 0 : line->maxLength();
        field.MacroTypes = MacroTypes(line);
        // A box that hides its text, such as one for a password, is not opened in the editor,
        // which would show it in plain.
        if (line->echoMode() != QLineEdit::Normal)
            return;
        // No text in the answer means there is nothing to take over, and the box keeps its
        // content.
        if (const auto text = m_context.OpenEditor(field)) {
            // The box may cut the text to its maximum length, so the signal below carries what the
            // box now holds and not the editor's answer. A box bound with BindFileName or
            // BindFlagValues then adjusts it as it does for typing.
            line->setText(Q(*text));
            // The binding takes the text as if the user had typed it.
            emit line->textEdited(line->text());
        }
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(focus)) {
        // The editor exchanges text with CR LF line ends, while the box uses line feeds, so the
        // text is converted on the way out and back again on return.
        field.Text = CItemDialogModel::CrLf(area->toPlainText().toStdString());
        field.Locked = area->isReadOnly();
        field.MacroTypes = MacroTypes(area);
        if (const auto text = m_context.OpenEditor(field)) {
            QString edited = Q(*text);
            edited.replace("\r\n", "\n");
            // setPlainText reports the change to the binding.
            area->setPlainText(edited);
        }
    }
    // Also serves fields whose binding does not refresh OK by itself, such as those of
    // BindFlagValues.
    UpdateOK();
}

void CItemDialogFrame::OpenHelp() {
    OpenHelpPage(m_model.HelpPage());
}

void CItemDialogFrame::OpenHelpPage(const std::string& page) {
    // Without a page or a help folder the call does nothing and shows no message.
    if (page.empty() || m_context.HelpFolder.empty())
        return;
    const std::filesystem::path path = m_context.HelpFolder / page;
    // A handler in the context takes over the display; otherwise the desktop opens the local file
    // with its default program.
    if (m_context.OpenHelp)
        m_context.OpenHelp(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path.string())));
}
