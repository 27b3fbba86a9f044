#include "ui/model/DialogControls.h"

#include "foundation/CStrings.h"
#include "foundation/XML_Utilities.h"
#include "platform/base/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

using namespace XML_Utilities;

namespace DialogControls {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The selection is set again on the new text, as the box would clamp it.
TextState Replaced(const TextState& box, std::string text, int32_t selStart) {
    TextState result{std::move(text), selStart, box.SelLength};
    return result;
}

} // namespace

int32_t CheckBoxValue(const std::string& stored) {
    return stored == "0" ? 0 : 1;
}

int32_t FindExact(const std::vector<std::string>& entries, const std::string& text) {
    const std::string wanted = Lower(text);
    for (std::size_t index = 0; index < entries.size(); ++index)
        if (Lower(entries[index]) == wanted)
            return static_cast<int32_t>(index);
    return -1;
}

bool SavesMode(const std::string& mode) {
    return mode != "All";
}

bool SavesEntries(const std::string& mode) {
    return Lower(mode) == "selected";
}

int32_t FlagLabelIndex(const std::vector<std::string>& labels, const std::string& label) {
    return label.empty() ? 0 : FindExact(labels, label);
}

std::string SelectedItemsText(const std::vector<std::string>& selected) {
    std::string text;
    for (const std::string& entry : selected) {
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
    const auto first = box.Text.find_first_not_of(' ');
    std::string text = first == std::string::npos
                           ? std::string()
                           : box.Text.substr(first, box.Text.find_last_not_of(' ') + 1 - first);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (text == box.Text)
        return std::nullopt;
    return Replaced(box, std::move(text), box.SelStart);
}

std::optional<TextState> ForceIdentifier(const TextState& box) {
    std::string text;
    for (char c : Lower(box.Text))
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
            text += c;
    if (text == box.Text)
        return std::nullopt;
    const int32_t start = std::min(box.SelStart, static_cast<int32_t>(text.size()));
    return Replaced(box, std::move(text), start);
}

int32_t KeyCodeFromName(std::string_view name) {
    if (name.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(name[0]);
        if (std::isalpha(c) && c < 128)
            return std::toupper(c);
        if (c >= '0' && c <= '9')
            return c;
        return 0;
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int32_t number = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9')
                return 0;
            number = number * 10 + (c - '0');
        }
        if (number >= 1 && number <= 12 && name[1] != '0')
            return 111 + number;
    }
    return 0;
}

std::vector<std::string> ChoiceListItems(const std::string& list) {
    std::vector<std::string> items(MaxChoiceItems);
    const int count = CStrings().SplitInto(list, items, "||", MaxChoiceItems, true);
    items.resize(static_cast<std::size_t>(std::max(count, 0)));
    return items;
}

void SaveControl(XmlNode item, const ControlValue& control, bool skipHidden) {
    if (control.Kind == ControlKind::Other || (skipHidden && !control.Visible))
        return;
    const std::string value =
        control.Kind == ControlKind::CheckBox ? std::to_string(control.Check) : control.Text;
    XML_AddElement(item, control.Tag, value);
}

ControlValue LoadControl(XmlNode item, const ControlValue& control) {
    ControlValue loaded = control;
    switch (control.Kind) {
    case ControlKind::CheckBox:
        loaded.Check = CheckBoxValue(XML_GetText(item, control.Tag, std::to_string(control.Check)));
        break;
    case ControlKind::ComboBox:
    case ControlKind::TextBox:
        loaded.Text = XML_GetText(item, control.Tag, control.Text);
        break;
    case ControlKind::RichTextBox:
        loaded.Text = XML_GetMultilineText(item, control.Tag, control.Text);
        break;
    case ControlKind::Other:
        break;
    }
    return loaded;
}

void SaveSelectionList(XmlNode item, const ControlValue& modeCombo, const std::string& listTag,
                       const std::vector<std::string>& selectedEntries) {
    if (SavesMode(modeCombo.Text))
        SaveControl(item, modeCombo, false);
    if (!SavesEntries(modeCombo.Text))
        return;
    XmlNode list = XML_AddElement(item, listTag, "");
    for (const std::string& entry : selectedEntries)
        XML_AddElement(list, "v", entry);
}

std::vector<int32_t> StoredSelection(XmlNode item, const std::string& listTag,
                                     const std::vector<std::string>& entries) {
    std::vector<int32_t> selection;
    for (const XmlNode& stored : item.SelectNodes(listTag + "/v"))
        if (const int32_t index = FindExact(entries, stored.Text()); index >= 0)
            selection.push_back(index);
    return selection;
}

void SaveFlagFilter(XmlNode item, const FlagFilter& filter) {
    if (filter.FlagLabelIndex <= 0)
        return;
    SaveControl(item, filter.FlagLabel, false);
    XML_AddElement(item, filter.IncludeTag, std::to_string(filter.IncludeIndex));
    SaveControl(item, filter.FlagValues, false);
}

FlagFilter LoadFlagFilter(XmlNode item, const FlagFilter& current,
                          const std::vector<std::string>& labels) {
    FlagFilter loaded = current;
    loaded.FlagLabelIndex = FlagLabelIndex(labels, XML_GetText(item, current.FlagLabel.Tag, ""));
    loaded.IncludeIndex = std::atoi(XML_GetText(item, current.IncludeTag, "1").c_str());
    loaded.FlagValues = LoadControl(item, current.FlagValues);
    return loaded;
}

} // namespace DialogControls
