#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// One flag of the site's TMG project: its label and the list of values it allows.
struct ItemDialogFlag {
    std::string Label;
    std::string Values;
};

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
    // The flags of the site's TMG project in the project's order; none while the window has
    // not read them.
    std::function<std::vector<ItemDialogFlag>()> Flags;
    // The program's "||"-separated date formats that chart dialogs offer.
    std::function<std::string()> DateFormatChoices;
    // Imports a Visual Chartform chart into the item again (asking for the chart file); true
    // when the item now holds the new chart.
    std::function<bool(XmlNode item)> ImportVcfChart;
};
