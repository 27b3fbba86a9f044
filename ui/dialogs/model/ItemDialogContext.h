#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// What the item dialogs ask of the main window. Every member may be left empty: a dialog then
// offers only "none" as button image, opens no help page, finds no person and proposes no
// page file name.
struct ItemDialogContext {
    // A text box whose text F7 (alternate: Shift+F7) opens in a larger editor.
    struct EditorField {
        std::string Text;
        std::string ToolTip;
        // The kinds of macro the text takes ("TS" for page HTML); "" for plain text.
        std::string MacroTypes;
        bool Locked = false;
        int MaxLength = 0; // 0: no limit
        bool Alternate = false;
    };

    // The "||"-separated button-image choices ("none" first), asked for when a dialog opens.
    std::function<std::string()> GraphicChoices;
    // The program folder's "help" folder.
    std::filesystem::path HelpFolder;
    // Opens a help page; the window's dialogs pass it on to the desktop.
    std::function<void(const std::filesystem::path& page)> OpenHelp;
    // Lets the user pick a person of the site's TMG project by name: the person's ID, 0 when
    // none was chosen.
    std::function<int32_t()> SearchByName;
    // A free page file name for a new page item ("ui" and two digits or more).
    std::function<std::string()> ProposeName;
    // Opens the window's editor for the field: the new text, or nothing when the user
    // cancelled or no editor opens for it.
    std::function<std::optional<std::string>(const EditorField& field)> OpenEditor;
};
