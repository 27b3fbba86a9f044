#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"

#include <filesystem>
#include <string>
#include <vector>

class XmlDoc;

// "Set Flag Icon": the dialog of the Icon Flag item. It edits which TMG flag puts an icon
// beside names, where (person, child or index name) and on which side, and lists the icon files
// of the chosen flag in the site's input folder with a title and a link each. Titles and links
// are site values (the Icons list of the values document), not part of the item: they are
// kept here while the dialog is open and written on OK, like every other field, which then
// counts as a change of the document; Cancel leaves them as they were.
class CFlagIconDialogModel : public CItemDialogModel {
public:
    struct Flag {
        std::string Label;
        std::string Values; // the flag's value list, as TMG shows it
    };
    struct Icon {
        std::string File;
        std::string Title;
        std::string HRef;
    };
    static constexpr const char* LocationChoices = "Person Name||Child Name||Index Name";
    static constexpr const char* PositionChoices = "After Name||Before Name";

    // flags: the TMG project's flags; inputFolder: where the icon files are; values: the
    // site's values document (none: no titles or links are read or written).
    CFlagIconDialogModel(const ItemDialogContext& context, std::vector<Flag> flags,
                         std::filesystem::path inputFolder, XmlDoc* values);

    std::string Caption() const override { return "Set Flag Icon"; }
    std::string HelpPage() const override { return "setflagicon.htm"; }
    std::string Missing() const override { return FlagIndex >= 0 ? "" : "Choose a flag."; }

    const std::vector<Flag>& Flags() const { return m_flags; }
    const std::vector<std::string>& Locations() const { return m_locations; }
    const std::vector<std::string>& Positions() const { return m_positions; }
    const std::filesystem::path& InputFolder() const { return m_inputFolder; }

    // Chooses a flag (-1: none) and lists its icons again.
    void SelectFlag(int32_t index);
    int32_t FlagIndex = -1;
    std::string Location;
    std::string Position;

    // The chosen flag's icon file prefix and its icons.
    const std::string& FilePrefix() const { return m_prefix; }
    const std::vector<Icon>& Icons() const { return m_icons; }
    void SetIconTitle(std::size_t index, const std::string& title);
    void SetIconHRef(std::size_t index, const std::string& href);
    // The flag value an icon file stands for: "?" for "qm", else upper case; "" without one.
    std::string ValueFromFileName(const std::string& fileName) const;
    // Lists the chosen flag's icon files again (after files were added or deleted). A folder
    // that cannot be listed raises.
    void ReloadIcons();
    // Whether OK changed the site's values (titles or links).
    bool ValuesChanged() const { return m_valuesChanged; }

    // The name an added icon file gets: the prefix, the value ("qm" for "?") and the input
    // file's extension in lower case; "" when the value is not one of a-z, 0-9, "?" and "-".
    static std::string IconFileName(const std::string& prefix, const std::string& value,
                                    const std::string& inputFile);

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;
    // The icon titles and links edited while the dialog was open.
    void SaveSiteValues() const override;

private:
    std::string TitleText() const;

    std::vector<Flag> m_flags;
    std::filesystem::path m_inputFolder;
    XmlDoc* m_values;
    std::vector<std::string> m_locations;
    std::vector<std::string> m_positions;
    std::string m_prefix;
    std::vector<Icon> m_icons;
    // Icons whose title or link the user edited, by file name.
    std::vector<Icon> m_edited;
    mutable bool m_valuesChanged = false;
};
