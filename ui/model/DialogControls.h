#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules by which item dialogs fill their lists and combo boxes from an item's values and
// clean what the user types. The dialogs bind them to their widgets.
namespace DialogControls {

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
