#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// What the item dialogs ask of the main window. Every member may be left empty: a dialog then
// offers only "none" as button image, opens no help page, finds no person and proposes no
// page file name.
struct ItemDialogContext {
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
    // The program's date formats ("||"-separated), offered by the chart dialogs.
    std::function<std::string()> DateFormatChoices;
    // The custom flags of the site's TMG project in their order: label and value characters.
    struct FlagField {
        std::string Label;
        std::string Values;
    };
    std::function<std::vector<FlagField>()> Flags;
    // The folder of the DNA test catalogue "dna-tests.xml" (the program folder's Scripts/DNA).
    std::filesystem::path DnaTestFolder;
};
