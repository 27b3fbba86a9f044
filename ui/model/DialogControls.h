#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules by which item dialogs fill their lists and combo boxes from an item's values and
// clean what the user types. The dialogs bind them to their widgets.
//
// Every value control of an item dialog carries a tag: the name of the item element's child
// that stores its value. The XML side below moves values between such controls and the item.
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

// The most entries a "||" choice list fills into a list or combo box.
inline constexpr int32_t MaxChoiceItems = 512;
// The entries of a "||" choice list, the first 512 of them.
std::vector<std::string> ChoiceListItems(const std::string& list);

// Appends to item a child named by the control's tag holding its value; nothing for a control
// that holds none, or for a hidden one when skipHidden.
void SaveControl(XmlNode item, const ControlValue& control, bool skipHidden);
// The control with the value stored at its tag, its present value where none is stored. A
// check box shows a stored "0" unticked and anything else ticked.
ControlValue LoadControl(XmlNode item, const ControlValue& control);

// A selection list: the mode (stored unless "All") and, in the mode "Selected", the selected
// entries under the list's tag, one "v" child each.
void SaveSelectionList(XmlNode item, const ControlValue& modeCombo, const std::string& listTag,
                       const std::vector<std::string>& selectedEntries);
// The indices in entries of the stored selected entries (compared without regard to case);
// stored entries the list no longer offers are left out.
std::vector<int32_t> StoredSelection(XmlNode item, const std::string& listTag,
                                     const std::vector<std::string>& entries);

// A flag filter: the flag (entry 0 of its list means none), include or exclude (stored as the
// list index) and the flag values. Nothing is stored without a flag.
struct FlagFilter {
    ControlValue FlagLabel; // the combo box: Text is the chosen label
    int32_t FlagLabelIndex = 0;
    std::string IncludeTag;
    int32_t IncludeIndex = 1;
    ControlValue FlagValues;
};
void SaveFlagFilter(XmlNode item, const FlagFilter& filter);
// The filter as stored; labels are the flag combo box's entries. A stored label the list no
// longer offers gives index -1.
FlagFilter LoadFlagFilter(XmlNode item, const FlagFilter& current,
                          const std::vector<std::string>& labels);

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
// The text trimmed and upper-cased; nothing when it is already so. The selection is kept.
std::optional<TextState> ForceUpperCase(const TextState& box);
// Only lower-case letters, digits, "_" and "-" kept; nothing when the text is already so. The
// selection start is kept within the new text.
std::optional<TextState> ForceIdentifier(const TextState& box);
// The key code of "A".."Z" (either case), "0".."9" and "F1".."F12"; 0 for anything else.
int32_t KeyCodeFromName(std::string_view name);

} // namespace DialogControls
