#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One flag of the site's TMG project: its label and the list of values it allows.
struct ItemDialogFlag {
    std::string Label;
    std::string Values;
};

class QDialog;
class XmlDoc;

// What the item dialogs ask of the main window. Every member may be left empty: a dialog then
// offers only "none" as button image, opens no help page, finds no person and proposes no
// page file name.
struct ItemDialogContext {
    using Flag = ItemDialogFlag;
    using FlagField = ItemDialogFlag;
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
    // The name of the person the last SearchByName chose; "" when none was chosen.
    std::function<std::string()> PickListName;
    // The name of the person with that ID in the site's TMG project; "" when the project has
    // no such person or cannot be read.
    std::function<std::string(int32_t id)> PersonName;
    // Whether the person descends from the ancestor through the parents the person records
    // name (the primary parents); nothing when the project cannot be read.
    std::function<std::optional<bool>(int32_t ancestor, int32_t person)> DescendsFrom;
    // A free page file name for a new page item ("ui" and two digits or more).
    std::function<std::string()> ProposeName;
    // The program's "||"-separated list of date formats (chart and list dialogs offer them).
    std::function<std::string()> DateFormats;
    // The names of the project's user tag types that an events column may list (no name,
    // parent or history types), sorted.
    std::function<std::vector<std::string>()> EventTagTypes;
    // The names of the user's tag types that tag groups may select (no parent tags).
    std::function<std::vector<std::string>()> UserTagTypes;
    // A "||"-separated choice list of the site file by its property name.
    std::function<std::string(const std::string& name)> ChoiceList;
    // A TMG date value in its long form with the site's date words ("before 5 March 1900").
    std::function<std::string(const std::string& value)> FormatDateLong;
    // The site file element whose attributes are settings that several items share, by its
    // path of element names ("/values/misc/search-index"); none when the site file lacks it.
    std::function<XmlNode(const std::string& path)> SharedSettings;
    // Writes such settings (the element made when missing, its children removed) and marks the
    // site file changed.
    std::function<void(const std::string& path, const std::map<std::string, std::string>&)>
        SaveSharedSettings;
    // The program folder (preview templates, "Themes").
    std::filesystem::path ProgramFolder;
    // The full path of a site graphic by its name; "" when there is none.
    std::function<std::string(const std::string& graphicName)> GraphicPath;
    // The "||"-separated names of the map web sites of quorvel.ini ("WebMap").
    std::function<std::string()> MapSiteChoices;
    // The TMG project's tag types: each type's name and number.
    std::function<std::vector<std::pair<std::string, int32_t>>()> TagTypes;
    // The flags of the site's TMG project in the project's order; none while the window has
    // not read them.
    std::function<std::vector<ItemDialogFlag>()> Flags;
    // The site file's values document (the Icon Flag dialog's icon list).
    std::function<XmlDoc*()> ValuesDocument;
    // Opens the window's editor for the field: the new text, or nothing when the user
    // cancelled or no editor opens for it.
    std::function<std::optional<std::string>(const EditorField& field)> OpenEditor;
    // The folder of the DNA test catalogue "dna-tests.xml" (the program folder's Scripts/DNA).
    std::filesystem::path DnaTestFolder;
    // The names of the sub-folders of the site's input folder.
    std::function<std::vector<std::string>()> InputSubFolders;
    // The site's input folder.
    std::function<std::filesystem::path()> InputFolder;
    // The caption stored in an image file (IPTC, else the EXIF description); "" for none.
    std::function<std::string(const std::filesystem::path& image)> ImageCaption;
    // Imports a Visual Chartform chart into the item again (asking for the chart file); true
    // when the item now holds the new chart.
    std::function<bool(XmlNode item)> ImportVcfChart;
    // A value of the site file by its full property name ("Language.Site Language").
    std::function<std::string(const std::string& name)> SiteValue;
    // Opens a page the program wrote in the user's browser; false when it could not be
    // handed over.
    std::function<bool(const std::filesystem::path& page)> OpenPage;
    // A private folder for such pages that lasts as long as the window, so the browser can
    // still read a page after its dialog has closed; a dialog uses its own folder without it.
    std::function<std::filesystem::path()> PageFolder;
    // Keeps a resizable dialog where the user left it, under its own key ("Edit Heading"):
    // places it now (in the middle of the screen when nothing is stored) and stores its
    // placement when it closes.
    std::function<void(QDialog& dialog, const std::string& windowKey)> KeepPlacement;
    // The folder icon files are first chosen from (quorvel.ini's icon library); "" for none.
    std::function<std::string()> IconLibraryFolder;
};
