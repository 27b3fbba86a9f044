#pragma once

#include "platform/xml/XmlNode.h"
#include "ui/model/DialogControls.h"

#include <string>

class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;

// Binds item dialogs' widgets to the rules of DialogControls. A value widget names the item
// element's child that stores its value in its "Tag" property (SetTag): check boxes, combo
// boxes, line edits (text boxes) and plain or rich text edits (multi-line text boxes) hold
// values; other widgets are ignored.
namespace DialogWidgets {

void SetTag(QWidget* control, const std::string& tag);
std::string Tag(const QWidget* control);
// The widget as the rules see it: kind, tag, whether it shows (once its window shows) and
// its value.
DialogControls::ControlValue Describe(const QWidget* control);

void SaveControl(XmlNode item, const QWidget* control, bool skipHidden);
// A combo box that does not offer the stored text keeps what it showed.
void LoadControl(XmlNode item, QWidget* control);

// The mode combo box and its multi-select list; a load ends with the first entry current.
void SaveSelectionList(XmlNode item, const QComboBox* modeCombo, const QListWidget* list);
void LoadSelectionList(XmlNode item, QComboBox* modeCombo, QListWidget* list);
// The flag filter of a dialog with the children cmbFlagLabels, cmbInclude and txtFlagValues.
void SaveFlagFilter(const QWidget* form, XmlNode item);
void LoadFlagFilter(QWidget* form, XmlNode item);

// The selected entries of a list, joined by ", " and cut with " ..." past 79 characters.
std::string SelectedItemsText(const QListWidget* list);
// Clean a text box as the user types, keeping the selection (call from textEdited).
void ForceUpperCase(QLineEdit* box);
void ForceIdentifier(QLineEdit* box);
// Enables or disables a text box, greying its background while disabled.
void EnableTextBox(QWidget* box, bool enabled);

// Fills a combo box or list from a "||" choice list (at most 512 entries); the combo box
// then shows entry listIndex (-1: none).
void FillCombo(QComboBox* combo, int listIndex, const std::string& list);
void FillList(QListWidget* list, const std::string& choices);

} // namespace DialogWidgets
