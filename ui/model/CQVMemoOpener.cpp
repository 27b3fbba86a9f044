/*
 * Decides from a box's limits, tool tip and macro types which editor opens, and collects the
 * macros a memo editor needs. The functions keep no state. ForBox takes the password property test
 * as a flag, so its caller works that out with IsSecretProperty beforehand. Its tests run in
 * order: boxes that open nothing, then colour fields, then the choice between the HTML and the
 * memo editor.
 */
#include "ui/model/CQVMemoOpener.h"

#include "sitedef/CQVDFile.h"
#include "sitedef/CQVProperty.h"
#include "sitedef/SdfText.h"

namespace {

constexpr int NumberBoxLimit = 10;

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

CQVMemoOpener::Request CQVMemoOpener::ForBox(const MemoBox& box, const std::string& macroTypes,
                                             bool alternate, bool secretProperty,
                                             int32_t htmlEditor, const MacroRead& read) {
    Request request;
    request.ToolTip = box.ToolTip;
    // The lower bound keeps a box without a limit (0) from counting as a number box.
    const bool numberBox = box.MaxLength >= 1 && box.MaxLength <= NumberBoxLimit;
    // The request returned here keeps the kind None, though its tool tip is already set.
    if (box.Locked || numberBox || box.HidesText || secretProperty)
        return request;
    const bool colorField = IsColorField(box.ToolTip);
    if (colorField && !alternate) {
        request.Kind = Editor::ColorPicker;
        return request;
    }
    request.Caption = Caption(box.ToolTip);
    // A colour field's other editor is always the memo editor.
    const bool htmlFirst = htmlEditor != SettingMemoEditor;
    // The inequality swaps the choice: SettingHtmlEditor opens HTML unless alternate is set,
    // SettingMemoEditor only when it is. Any other setting value acts like SettingHtmlEditor.
    if (!colorField && !macroTypes.empty() && htmlFirst != alternate) {
        request.Kind = Editor::Html;
        return request;
    }
    request.Kind = Editor::Memo;
    request.Macros = Macros(macroTypes, read);
    return request;
}

bool CQVMemoOpener::IsSecretProperty(CQVDFile& site, const std::string& fullName) {
    return site.IsLoaded() && IsSecretProperty(site.Documents(), fullName);
}

bool CQVMemoOpener::IsSecretProperty(CQVSiteDocuments& documents, const std::string& fullName) {
    if (fullName.empty())
        return false;
    CQVProperty property(documents);
    // A name that does not load counts as not secret.
    return property.LoadByName(fullName) &&
           SdfText::LowerCase(property.PropertySubType) == "password";
}

std::vector<MemoMacro> CQVMemoOpener::Macros(const std::string& macroTypes, const MacroRead& read) {
    std::vector<MemoMacro> macros;
    if (macroTypes.empty())
        return macros;
    const std::string wanted = SdfText::LowerCase(macroTypes);
    // Only an empty value ends the loop, so the keys must be numbered without gaps. An entry with
    // fewer than three commas is skipped and the search goes on.
    for (int number = 1;; ++number) {
        const std::string value = read("MacroText" + std::to_string(number));
        if (value.empty())
            break;
        std::string parts[3];
        std::size_t from = 0;
        bool complete = true;
        // Only the first three commas split: "note,Bold,B,<b>|</b>" gives "note", "Bold" and "B"
        // and leaves from at 12. Later commas stay part of the macro text.
        for (std::string& part : parts) {
            const std::size_t comma = value.find(',', from);
            if (comma == std::string::npos) {
                complete = false;
                break;
            }
            part = value.substr(from, comma - from);
            from = comma + 1;
        }
        if (!complete)
            continue;
        // The entry's whole first part is looked for inside macroTypes, so "Note" is found in
        // "html,note", and an empty first part matches every list.
        if (wanted.find(SdfText::LowerCase(SdfText::Trim(parts[0]))) != std::string::npos)
            macros.push_back({parts[1], parts[2], value.substr(from)});
    }
    return macros;
}

bool CQVMemoOpener::IsColorField(const std::string& toolTip) {
    const std::string lower = SdfText::LowerCase(toolTip);
    return lower == "color" || EndsWith(lower, ".color") || EndsWith(lower, "-color");
}

std::string CQVMemoOpener::Caption(const std::string& toolTip) {
    if (toolTip.empty())
        return CQVMemoEditor::DefaultCaption;
    return "Editing \"" + toolTip + "\"";
}
