/*
 * Translates between Qt widgets and the plain values that the rules in DialogControls work on.
 * Saving describes the widget and hands the description over; loading does the same, then puts the
 * returned value back in the widget. The tag names where a value is stored, so SetTag must come
 * before any load or save. Multi-line text changes its line ends on the way in both directions.
 */
#include "ui/window/DialogWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>

#include <algorithm>
#include <vector>

using DialogControls::ControlKind;
using DialogControls::ControlValue;

namespace DialogWidgets {

namespace {

constexpr const char* TagProperty = "Tag";

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// Multi-line boxes keep LF; the stored value has CR LF line ends.
std::string WithCrLf(const QString& text) {
    // Expects text with bare LF, as the edits' toPlainText returns it; a CR already present would
    // be doubled.
    QString value = text;
    value.replace("\n", "\r\n");
    return value.toStdString();
}

QString WithoutCr(const std::string& text) {
    QString value = FromStd(text);
    value.remove('\r');
    return value;
}

// Entry n is row n, so row numbers that the rules work out from these entries can be used on the
// widget directly.
std::vector<std::string> Entries(const QListWidget* list) {
    std::vector<std::string> entries;
    for (int row = 0; row < list->count(); ++row)
        entries.push_back(list->item(row)->text().toStdString());
    return entries;
}

std::vector<std::string> Entries(const QComboBox* combo) {
    std::vector<std::string> entries;
    for (int index = 0; index < combo->count(); ++index)
        entries.push_back(combo->itemText(index).toStdString());
    return entries;
}

// Goes by row, so the entries come in list order whatever order they were clicked in.
std::vector<std::string> SelectedEntries(const QListWidget* list) {
    std::vector<std::string> selected;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            selected.push_back(list->item(row)->text().toStdString());
    return selected;
}

// Searches all descendants of the form by object name and type. A miss is logged and gives
// nullptr, on which the flag filter methods leave without doing anything.
template <typename Widget>
Widget* Child(const QWidget* form, const char* name) {
    auto* child = form->findChild<Widget*>(name);
    if (!child)
        qWarning("dialog has no %s", name);
    return child;
}

// No value means that the text needs no cleaning; the box is then not touched, so its cursor and
// undo history stay as they are.
void Replace(QLineEdit* box, const std::optional<DialogControls::TextState>& cleaned) {
    if (!cleaned)
        return;
    // Read before setText, which drops the selection. selectionStart is -1 when nothing is
    // selected, and the cursor position stands in.
    const int start = box->selectionStart() >= 0 ? box->selectionStart() : box->cursorPosition();
    const int length = box->selectedText().length();
    const QString text = FromStd(cleaned->Text);
    // setText does not emit textEdited, so a handler of that signal can call this without being
    // called again.
    box->setText(text);
    // Cleaning can shorten the text: with the cursor at 5 and 4 characters left, it goes to 4. A
    // length of 0 just places the cursor.
    box->setSelection(std::min(start, static_cast<int>(text.length())), length);
}

// Only the text matters here, as Replace takes the selection from the box itself.
DialogControls::TextState State(const QLineEdit* box) {
    return {box->text().toStdString(), 0, 0};
}

} // namespace

void SetTag(QWidget* control, const std::string& tag) {
    control->setProperty(TagProperty, FromStd(tag));
}

std::string Tag(const QWidget* control) {
    return control->property(TagProperty).toString().toStdString();
}

// The casts decide the kind; a widget that matches none keeps the default kind and carries just
// its tag and visibility.
ControlValue Describe(const QWidget* control) {
    ControlValue value;
    value.Tag = Tag(control);
    // Asks whether the widget would show once its window does, so a dialog not yet open does not
    // count all its widgets as hidden. One inside a hidden parent does count as hidden.
    value.Visible = control->isVisibleTo(control->window());
    if (const auto* check = qobject_cast<const QCheckBox*>(control)) {
        value.Kind = ControlKind::CheckBox;
        // 1 is checked, 2 partially checked, 0 unchecked.
        value.Check = check->checkState() == Qt::Checked            ? 1
                      : check->checkState() == Qt::PartiallyChecked ? 2
                                                                    : 0;
    } else if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
        value.Kind = ControlKind::ComboBox;
        value.Text = combo->currentText().toStdString();
    } else if (const auto* line = qobject_cast<const QLineEdit*>(control)) {
        value.Kind = ControlKind::TextBox;
        value.Text = line->text().toStdString();
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control)) {
        value.Kind = ControlKind::RichTextBox;
        value.Text = WithCrLf(plain->toPlainText());
    } else if (const auto* rich = qobject_cast<const QTextEdit*>(control)) {
        value.Kind = ControlKind::RichTextBox;
        value.Text = WithCrLf(rich->toPlainText());
    }
    return value;
}

void SaveControl(XmlNode item, const QWidget* control, bool skipHidden) {
    DialogControls::SaveControl(item, Describe(control), skipHidden);
}

// The widget's present state goes in with the item, and whatever the rules return is written back.
void LoadControl(XmlNode item, QWidget* control) {
    const ControlValue value = DialogControls::LoadControl(item, Describe(control));
    // Any value but 0 ticks the box fully; the partial state is not restored.
    if (auto* check = qobject_cast<QCheckBox*>(control))
        check->setCheckState(value.Check == 0 ? Qt::Unchecked : Qt::Checked);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setCurrentText(FromStd(value.Text)); // a list-only box ignores a text it lacks
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(FromStd(value.Text));
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(WithoutCr(value.Text));
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->setPlainText(WithoutCr(value.Text));
}

void SaveSelectionList(XmlNode item, const QComboBox* modeCombo, const QListWidget* list) {
    DialogControls::SaveSelectionList(item, Describe(modeCombo), Tag(list), SelectedEntries(list));
}

// The mode is loaded first because its text decides whether stored entries are selected at all.
// The list must already be filled, since the entries are matched against its rows. Rows are only
// added to the selection, none is cleared.
void LoadSelectionList(XmlNode item, QComboBox* modeCombo, QListWidget* list) {
    LoadControl(item, modeCombo);
    if (DialogControls::SavesEntries(modeCombo->currentText().toStdString()))
        for (int32_t row : DialogControls::StoredSelection(item, Tag(list), Entries(list)))
            list->item(row)->setSelected(true);
    // NoUpdate moves the current row without touching the selection just restored.
    if (list->count() > 0)
        list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void SaveFlagFilter(const QWidget* form, XmlNode item) {
    const auto* labels = Child<QComboBox>(form, "cmbFlagLabels");
    const auto* include = Child<QComboBox>(form, "cmbInclude");
    // Looked up as a plain QWidget because Describe and LoadControl find out the kind of box
    // themselves.
    const auto* values = Child<QWidget>(form, "txtFlagValues");
    if (!labels || !include || !values)
        return;
    DialogControls::FlagFilter filter;
    filter.FlagLabel = Describe(labels);
    filter.FlagLabelIndex = labels->currentIndex();
    filter.IncludeTag = Tag(include);
    filter.IncludeIndex = include->currentIndex();
    filter.FlagValues = Describe(values);
    DialogControls::SaveFlagFilter(item, filter);
}

// Both combo boxes must be filled beforehand: the rules answer with indexes, and get the label
// entries to find the stored label's.
void LoadFlagFilter(QWidget* form, XmlNode item) {
    auto* labels = Child<QComboBox>(form, "cmbFlagLabels");
    auto* include = Child<QComboBox>(form, "cmbInclude");
    auto* values = Child<QWidget>(form, "txtFlagValues");
    if (!labels || !include || !values)
        return;
    DialogControls::FlagFilter current;
    current.FlagLabel = Describe(labels);
    current.IncludeTag = Tag(include);
    current.FlagValues = Describe(values);
    const DialogControls::FlagFilter loaded =
        DialogControls::LoadFlagFilter(item, current, Entries(labels));
    labels->setCurrentIndex(loaded.FlagLabelIndex);
    include->setCurrentIndex(loaded.IncludeIndex);
    // The values box is loaded on its own, by its tag, and not from the loaded filter.
    LoadControl(item, values);
}

std::string SelectedItemsText(const QListWidget* list) {
    return DialogControls::SelectedItemsText(SelectedEntries(list));
}

void ForceUpperCase(QLineEdit* box) {
    Replace(box, DialogControls::ForceUpperCase(State(box)));
}

void ForceIdentifier(QLineEdit* box) {
    Replace(box, DialogControls::ForceIdentifier(State(box)));
}

void EnableTextBox(QWidget* box, bool enabled) {
    box->setEnabled(enabled);
    QPalette palette = box->palette();
    // The colours come from the style, not from the box, whose own palette still holds the grey of
    // an earlier call. The active colour is set for all states, so the disabled box shows exactly
    // the colour chosen here.
    const QPalette standard = box->style()->standardPalette();
    palette.setColor(QPalette::All, QPalette::Base,
                     standard.color(QPalette::Active, enabled ? QPalette::Base : QPalette::Button));
    box->setPalette(palette);
}

// Appends to what the box holds. With the list "Yes||No" and index 1 it shows "No".
void FillCombo(QComboBox* combo, int listIndex, const std::string& list) {
    for (const std::string& entry : DialogControls::ChoiceListItems(list))
        combo->addItem(FromStd(entry));
    // Set last, because the index must exist by then and because Qt makes the first entry added to
    // an empty box current, which -1 has to undo.
    combo->setCurrentIndex(listIndex);
}

void FillList(QListWidget* list, const std::string& choices) {
    for (const std::string& entry : DialogControls::ChoiceListItems(choices))
        list->addItem(FromStd(entry));
}

} // namespace DialogWidgets
