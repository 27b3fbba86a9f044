#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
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
    // The program folder (preview templates, "Themes").
    std::filesystem::path ProgramFolder;
    // The full path of a site graphic by its name; "" when there is none.
    std::function<std::string(const std::string& graphicName)> GraphicPath;
    // The "||"-separated names of the map web sites of quorvel.ini ("WebMap").
    std::function<std::string()> MapSiteChoices;
    // The TMG project's flags: each flag's label and its list of values.
    std::function<std::vector<std::pair<std::string, std::string>>()> FlagFields;
    // The TMG project's tag types: each type's name and number.
    std::function<std::vector<std::pair<std::string, int32_t>>()> TagTypes;
    // The names of the sub-folders of the site's input folder.
    std::function<std::vector<std::string>()> InputSubFolders;
    // The site's input folder.
    std::function<std::filesystem::path()> InputFolder;
    // The caption stored in an image file (IPTC, else the EXIF description); "" for none.
    std::function<std::string(const std::filesystem::path& image)> ImageCaption;
};
