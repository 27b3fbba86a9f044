/*
 * Holds the logic of dialog controls apart from any window: it reads stored text into control
 * values, cleans typed text and writes values back as XML children. SaveSelectionList combines the
 * mode rules with SaveControl, and FlagLabelIndex relies on FindExact. The cleaning functions
 * return a new state only when the text changes, so running one on its own result gives nothing.
 */
#include "ui/model/DialogControls.h"

#include "foundation/CaseMap.h"
#include "foundation/TextToolkit.h"
#include "foundation/XML_Utilities.h"
#include "platform/base/Utf8.h"

#include <algorithm>

using namespace XML_Utilities;

namespace DialogControls {

namespace {

// The selection is set again on the new text, as the box would clamp it.
TextState Replaced(const TextState& box, std::string text, int32_t selStart) {
    TextState result{std::move(text), selStart, box.SelLength};
    return result;
}

} // namespace

int32_t CheckBoxValue(const std::string& stored) {
    // Empty text ticks the box, and a stored "2" (grey) comes back as 1.
    return stored == "0" ? 0 : 1;
}

int32_t FindExact(const std::vector<std::string>& entries, const std::string& text) {
    const std::string wanted = Ascii::Lower(text);
    for (std::size_t index = 0; index < entries.size(); ++index)
        if (Ascii::Lower(entries[index]) == wanted)
            return static_cast<int32_t>(index);
    return -1;
}

bool SavesMode(const std::string& mode) {
    // The case counts here, unlike in SavesEntries: "all" would be stored.
    return mode != "All";
}

bool SavesEntries(const std::string& mode) {
    return Ascii::Lower(mode) == "selected";
}

int32_t FlagLabelIndex(const std::vector<std::string>& labels, const std::string& label) {
    return label.empty() ? 0 : FindExact(labels, label);
}

std::string SelectedItemsText(const std::vector<std::string>& selected) {
    std::string text;
    for (const std::string& entry : selected) {
        // The length is tested before an entry is added, so no entry is cut in the middle. Entries
        // of 50, 40 and 10 letters give 92 characters with the separator, then " ..." in place of
        // the third.
        if (Utf8::Length(text) > 79) {
            text += " ...";
            break;
        }
        if (!text.empty())
            text += ", ";
        text += entry;
    }
    return text;
}

std::optional<TextState> ForceUpperCase(const TextState& box) {
    // Strips spaces alone, not tabs; a text of nothing but spaces becomes empty.
    const auto first = box.Text.find_first_not_of(' ');
    std::string text = first == std::string::npos
                           ? std::string()
                           : box.Text.substr(first, box.Text.find_last_not_of(' ') + 1 - first);
    text = CaseMap::Instance().Upper(text);
    if (text == box.Text)
        return std::nullopt;
    return Replaced(box, std::move(text), box.SelStart);
}

std::optional<TextState> ForceIdentifier(const TextState& box) {
    std::string text;
    for (char c : Ascii::Lower(box.Text))
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
            text += c;
    if (text == box.Text)
        return std::nullopt;
    // "Ab c!" with the caret at 5 becomes "abc", and the caret moves to 3.
    const int32_t start = std::min(box.SelStart, static_cast<int32_t>(text.size()));
    return Replaced(box, std::move(text), start);
}

void SaveControl(XmlNode item, const ControlValue& control, bool skipHidden) {
    if (control.Kind == ControlKind::Other || (skipHidden && !control.Visible))
        return;
    const std::string value =
        control.Kind == ControlKind::CheckBox ? std::to_string(control.Check) : control.Text;
    XML_AddElement(item, control.Tag, value);
}

void SaveSelectionList(XmlNode item, const ControlValue& modeCombo, const std::string& listTag,
                       const std::vector<std::string>& selectedEntries) {
    // Passing false stores the mode even when its combo box is hidden.
    if (SavesMode(modeCombo.Text))
        SaveControl(item, modeCombo, false);
    if (!SavesEntries(modeCombo.Text))
        return;
    // The list element is written even when no entry is selected.
    XmlNode list = XML_AddElement(item, listTag, "");
    for (const std::string& entry : selectedEntries)
        XML_AddElement(list, "v", entry);
}

int32_t KeyCodeFromName(const std::string& name) {
    constexpr int32_t FirstFunctionKey = 112; // F1
    if (name.size() == 1) {
        const char c = name[0];
        // Clearing this bit turns "a" (97) into 65 and leaves "A" as it is.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return c & ~0x20; // the code of the upper-case letter
        if (c >= '0' && c <= '9')
            return c;
        return 0;
    }
    // The name must match exactly: "F5" gives 112 + 5 - 1 = 116, while "f5" and "F05" give 0.
    for (int32_t number = 1; number <= 12; ++number)
        if (name == "F" + std::to_string(number))
            return FirstFunctionKey + number - 1;
    return 0;
}

} // namespace DialogControls
