#pragma once

#include "sitedef/XmlDoc.h"
#include "ui/model/PropertyRow.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CQVDFile;

// The property panel's logic without widgets: the rows of a section from the property
// definitions and their values from the open document, the guard that keeps the change events
// of a panel being built from storing anything, the dependency rules that enable and disable
// rows, and the texts the section tree shows about a section.
class CQVPropertyPanel {
public:
    // A choice list keeps at most this many entries.
    static constexpr std::size_t MaxChoices = 256;

    // The lists that come from elsewhere: the site graphics of a style section's
    // "graphics:current" lists and the style sheet's font families. Either may be absent.
    struct Sources {
        std::function<std::string()> GraphicChoices;
        std::function<std::string()> FontFamilyChoices;
    };

    enum class ShowResult {
        Busy,    // a panel was being built: nothing was done
        Cleared, // "" or no such section: the panel was emptied and stays hidden
        Shown,   // the section's rows were built
    };

    explicit CQVPropertyPanel(CQVDFile& site, Sources sources = {});

    // Empties the panel (clear) and builds the named section's rows (fill) while the showing
    // flag is set. The flag is cleared however the call ends, also when fill throws, so a
    // failing section never blocks later sections and edits.
    ShowResult ShowSection(const std::string& name, const std::function<void()>& clear,
                           const std::function<void(const PanelSection&)>& fill);
    bool ShowingSection() const { return m_showing; }
    const std::string& CurrentSection() const { return m_currentSection; }

    // The rows of a section; none when no section bears the name.
    std::optional<PanelSection> Section(const std::string& name) const;

    // Recomputes the enabled flags of the current section's dependent properties. Does
    // nothing (false) while a panel is being built.
    bool ApplyDependencies();
    // A control is enabled unless the definition its key names is marked disabled.
    bool Enabled(const std::string& key) const;

    // The "fonts:current" list: "Inherit", the enabled web fonts, the style sheet's families.
    std::string WebFonts_GetChoices() const;

    // The section's "Description" value; none when the section has no such property.
    std::optional<std::string> SectionDescription(const std::string& name) const;

    // Shown under the Database button.
    std::string DataSetName;

    // A "||" list as a combo holds it: at most MaxChoices entries, an empty entry between two
    // separators, nothing for an empty list.
    static std::vector<std::string> SplitChoices(std::string_view list);

    // The gallery picture of a theme (its name without blanks and apostrophes, ".jpg" before
    // ".gif", the user data folder's gallery before the program's); empty when none exists.
    static std::filesystem::path Preview_ThemeFile(const std::string& theme,
                                                   const std::filesystem::path& programFolder,
                                                   const std::filesystem::path& userFolder);
    // The picture of a layout ("Inherit" meaning defaultLayout), named without blanks, or the
    // "na.gif" picture; empty when neither exists.
    static std::filesystem::path Preview_LayoutFile(const std::string& layout,
                                                    const std::string& defaultLayout,
                                                    const std::filesystem::path& programFolder);
    // The key of a colour property: it ends in "color", exact case.
    static bool IsColorKey(std::string_view key);

private:
    std::optional<PropertyRow> Row(const std::string& section, bool isStyle,
                                   XmlNode definition) const;

    CQVDFile& m_site;
    Sources m_sources;
    bool m_showing = false;
    std::string m_currentSection;
};
