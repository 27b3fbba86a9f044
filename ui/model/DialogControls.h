#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The rules that item dialogs' models share: how stored values choose list entries, how a
// selection list is stored, and how what the user types is cleaned.
//
// A value control carries a tag: the name of the item element's child that stores its value.
namespace DialogControls {

// The controls that hold a value, and how each stores it.
enum class ControlKind {
    CheckBox,    // "0" unticked, "1" ticked, "2" grey
    ComboBox,    // its text
    TextBox,     // its text
    RichTextBox, // its text, with CR LF line ends
    Other,       // holds no value
};

// A control as the XML side sees it.
struct ControlValue {
    ControlKind Kind = ControlKind::Other;
    std::string Tag;
    bool Visible = true;
    // A check box's state (0, 1 or 2).
    int32_t Check = 0;
    // The text of the other kinds.
    std::string Text;
};

// Appends to item a child named by the control's tag holding its value; nothing for a control
// that holds none, or for a hidden one when skipHidden.
void SaveControl(XmlNode item, const ControlValue& control, bool skipHidden);

// A selection list: the mode (stored unless "All") and, in the mode "Selected", the selected
// entries under the list's tag, one "v" child each.
void SaveSelectionList(XmlNode item, const ControlValue& modeCombo, const std::string& listTag,
                       const std::vector<std::string>& selectedEntries);

// A text box's text with its selection.
struct TextState {
    std::string Text;
    int32_t SelStart = 0;
    int32_t SelLength = 0;
    bool operator==(const TextState&) const = default;
};

// A check box's value (0 or 1) from its stored text: anything but "0" ticks it.
int32_t CheckBoxValue(const std::string& stored);
// The index of the entry equal to text without regard to case; -1 when there is none.
int32_t FindExact(const std::vector<std::string>& entries, const std::string& text);
// A selection list stores its mode unless it is "All", and its selected entries only in the
// mode "Selected" (in any case).
bool SavesMode(const std::string& mode);
bool SavesEntries(const std::string& mode);
// The flag combo box's index for a stored label: 0 (no flag) for an empty label, else the
// entry with that label, -1 when the list no longer offers it.
int32_t FlagLabelIndex(const std::vector<std::string>& labels, const std::string& label);
// The selected entries joined by ", ", cut with " ..." once the text passes 79 characters
// and a further entry follows.
std::string SelectedItemsText(const std::vector<std::string>& selected);
// The text trimmed and upper-cased (accented letters too); nothing when it is already so. The
// selection is kept.
std::optional<TextState> ForceUpperCase(const TextState& box);
// Only lower-case letters, digits, "_" and "-" kept; nothing when the text is already so. The
// selection start is kept within the new text.
std::optional<TextState> ForceIdentifier(const TextState& box);

// The key code of a key name, as a shortcut key is written in settings: a letter "A" to "Z" in
// either case 65 to 90, a digit 48 to 57, "F1" to "F12" 112 to 123; 0 for any other name.
int32_t KeyCodeFromName(const std::string& name);

} // namespace DialogControls
