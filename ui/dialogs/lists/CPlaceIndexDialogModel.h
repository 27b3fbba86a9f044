#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"

#include <array>

// "Edit Place Index": the settings of the site's place index pages (the index levels, the
// master index's form, the place information pages and the map links) and the item's link.
class CPlaceIndexDialogModel : public CItemDialogModel {
public:
    static constexpr const char* MasterFormatChoices = "By Places||By Subfields";
    static constexpr const char* DefaultImage = "places";
    static constexpr std::size_t LevelCount = 10;
    static constexpr std::array<const char*, LevelCount> LevelCaptions = {
        "L1 - &Addressee", "L2 - &Detail", "L3 - &City",  "L4 - Cou&nty",  "L5 - &State",
        "L6 - Co&untry",   "L7 - &Postal", "L8 - P&hone", "L9 - &LatLong", "L10 - &Temple"};

    enum Option {
        StaticIndent,
        ShowInfo,
        InfoOnly,
        ShowExcluded,
        UsePlaceStyle,
        IndexPageMapLinks,
        InfoPageMapLinks,
        OnlyWithLatLong,
        UseIconForLinks,
        OptionCount
    };
    static constexpr std::array<const char*, OptionCount> OptionElements = {
        "static-indent",       "show-info",         "info-only",
        "show-excluded",       "use-place-style",   "index-page-map-links",
        "info-page-map-links", "only-with-latlong", "use-icon-for-links"};
    static constexpr std::array<const char*, OptionCount> OptionCaptions = {
        "Static Indentation",
        "Show Place &Information",
        "Only Places with Information",
        "Show E&xcluded Place Data",
        "Use Place Style on Place Information Page",
        "Index Page Map Links",
        "Information Page Map Links",
        "Only Places with LatLong",
        "Use Icon for Links"};

    struct MapSite {
        std::string Name;
        bool Ticked = false;
    };

    struct PlaceIndexState {
        // Lines end in CR LF.
        std::string Description;
        std::array<bool, LevelCount> Levels{};
        // A stored format the list does not offer is written back as it was.
        std::string MasterFormat = "By Places";
        std::array<bool, OptionCount> Options{};
        // The sites of quorvel.ini in its order.
        std::vector<MapSite> Sites;
        // Chosen sites that quorvel.ini does not name now: kept, so a site that is missing for
        // a while is not lost.
        std::vector<std::string> OtherSites;
    };

    explicit CPlaceIndexDialogModel(const ItemDialogContext& context);

    PlaceIndexState& PlaceIndex() { return m_state; }
    const PlaceIndexState& PlaceIndex() const { return m_state; }
    const std::vector<std::string>& MasterFormatList() const { return m_formats; }

    std::string Caption() const override { return "Edit Place Index"; }
    std::string HelpPage() const override { return "placeindex.htm"; }
    // The title and the file name both hold more than blanks.
    std::string Missing() const override;

    // Options that only apply when another one is ticked.
    bool OptionEnabled(Option option) const;
    // The list of sites goes with the two map options that follow the links.
    bool SitesEnabled() const { return OptionEnabled(OnlyWithLatLong); }

protected:
    bool ProposesFileName() const override { return true; }
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    void LoadLevelsAndOptions(XmlNode item);

    PlaceIndexState m_state;
    std::vector<std::string> m_formats;
};
