#pragma once

#include "ui/model/CQVMemoEditor.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CQVDFile;
class CQVSiteDocuments;

// The text box whose text the user asks to edit in a larger editor (F7), as the window sees
// it.
struct MemoBox {
    std::string ToolTip; // the full name of the property it edits; "" for none
    bool Locked = false;
    int MaxLength = 0; // 0: no limit
    // A box that shows a mark for every character (a password).
    bool HidesText = false;
};

// Which editor Open Editor starts for a text box, and what it fills the memo editor with.
class CQVMemoOpener {
public:
    enum class Editor { None, Memo, Html, ColorPicker };
    // The "HTML Editor" setting: which editor a field with macro types opens.
    static constexpr int32_t SettingHtmlEditor = 0;
    static constexpr int32_t SettingMemoEditor = 1;
    static constexpr const char* MacroSection = "MacroTextChoices";

    struct Request {
        Editor Kind = Editor::None;
        std::string Caption;
        // The box's tool tip: the colour picker's field.
        std::string ToolTip;
        std::vector<MemoMacro> Macros;
    };
    // A key of the settings file's macro section ("MacroText1", ...); "" when it is missing.
    using MacroRead = std::function<std::string(const std::string& key)>;

    // The editor for box. A locked box, a number box (a limit of 1 to 10 characters) and a
    // password box or property open nothing: a password is never shown in clear. A colour
    // field opens the colour picker (alternate: the memo editor); a box without macro types
    // the memo editor; a box with macro types the editor htmlEditor names (SettingHtmlEditor
    // or SettingMemoEditor), alternate the other one. The memo editor gets the macros whose
    // types occur in macroTypes.
    static Request ForBox(const MemoBox& box, const std::string& macroTypes, bool alternate,
                          bool secretProperty, int32_t htmlEditor, const MacroRead& read);
    // Whether the property's definition is a password box (its subtype in any case).
    static bool IsSecretProperty(CQVDFile& site, const std::string& fullName);
    static bool IsSecretProperty(CQVSiteDocuments& documents, const std::string& fullName);
    // "MacroText1", "MacroText2", ... up to the first missing key; each "types,caption,key,
    // text" whose types, trimmed, occur in macroTypes (case ignored).
    static std::vector<MemoMacro> Macros(const std::string& macroTypes, const MacroRead& read);
    // A box whose tool tip is "color" or ends in ".color" or "-color" (case ignored).
    static bool IsColorField(const std::string& toolTip);
    // "Editing " and the tool tip in double quotes; "Edit Memo" without a tool tip.
    static std::string Caption(const std::string& toolTip);
};
