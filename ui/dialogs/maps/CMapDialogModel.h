#pragma once

#include "media/CQVMapPoint.h"
#include "sitedef/XmlDoc.h"
#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CWorkingSubItems.h"
#include "ui/dialogs/frame/modSubItems.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "Edit Map": the dialog of the map item: the map's box and settings, its events entries (the
// "map-item" children of "subitems", edited on a copy that OK puts back) and the map script
// that only the map editor page changes. The preview and editor pages are written from the
// program folder's templates into a folder the caller owns, with the site's own map key.
class CMapDialogModel : public CItemDialogModel {
public:
    static constexpr const char* AlignmentChoices = "Left||Center||Right";
    static constexpr const char* ServiceChoices = "Bing||Google";
    static constexpr const char* StyleChoices = "Road||Aerial||Hybrid||Terrain";
    static constexpr const char* ListPositionChoices = "None||Left||Right";
    static constexpr const char* PlaceFormatChoices =
        "Use Place SubFields||Use Place Style||Use Short Place";
    static constexpr const char* EntryElement = "map-item";
    static constexpr const char* EventsSubType = "events";
    static constexpr const char* LanguageProperty = "Language.Site Language";
    static constexpr const char* KeyProperty = "Media.Google API Key";
    static constexpr const char* PreviewPage = "map-view.htm";
    static constexpr const char* EditorPage = "map-edit.htm";
    static constexpr const char* DetailsHeader = "MAP-DETAILS";
    static constexpr int32_t MinZoom = 1;
    static constexpr int32_t MaxZoom = 20;
    static constexpr std::size_t SizeLength = 4;

    struct MapState {
        bool ShowTitle = true;
        // Lines end in CR LF.
        std::string Caption;
        std::string Width = "640";
        std::string Height = "480";
        std::string Alignment = "Left";
        std::string Clear = "None";
        std::string Service = "Google";
        std::string Style = "Road";
        int32_t Zoom = 3;
        std::string ListPosition = "None";
        std::string PlaceFormat = "Use Place Style";
        std::string Center;
        std::string MapScript;
    };

    // The centre and zoom of a new map by the site's language.
    struct LanguageView {
        const char* Center;
        int32_t Zoom;
    };
    static LanguageView DefaultView(std::string_view siteLanguage);

    // What the editor page put on the clipboard: the settings its first lines name and the
    // script lines after them. Problems lists what cannot be taken (a map style the list does
    // not offer, a zoom level that is no whole number from 1 to 20).
    struct MapDetails {
        std::optional<std::string> Center;
        std::optional<std::string> Style;
        std::optional<int32_t> Zoom;
        std::string Script;
        std::vector<std::string> Problems;
    };
    // Nothing when the text does not start with the line "MAP-DETAILS".
    static std::optional<MapDetails> ParseMapDetails(std::string_view text);
    // The details as the user confirms them before they are taken.
    static std::string DescribeMapDetails(const MapDetails& details);

    // newEntry makes the sub-item object of an entry kind ("t").
    CMapDialogModel(const ItemDialogContext& context, modSubItems::SubItemMaker newEntry);

    MapState& Map() { return m_map; }
    const MapState& Map() const { return m_map; }
    // The events entries: rows, selection and the list commands.
    modSubItems& Entries() { return m_entries; }
    const modSubItems& Entries() const { return m_entries; }

    const std::vector<std::string>& AlignmentList() const { return m_alignments; }
    const std::vector<std::string>& ServiceList() const { return m_services; }
    const std::vector<std::string>& StyleList() const { return m_styles; }
    const std::vector<std::string>& ListPositionList() const { return m_listPositions; }
    const std::vector<std::string>& PlaceFormatList() const { return m_placeFormats; }

    // Takes details without problems; false (nothing changed) otherwise.
    bool ApplyMapDetails(const MapDetails& details);

    // The preview ("map-view.htm") or editor ("map-edit.htm") page of the dialog's current
    // values from the program folder's template, with the editor's files beside it, written
    // into folder. Throws QVError when a file cannot be read, copied or written.
    std::filesystem::path WritePage(const std::filesystem::path& folder, bool editor) const;
    // The page text for a template.
    std::string PageText(std::string_view pageTemplate, bool editor) const;

    std::string Missing() const override;
    std::string Caption() const override { return "Edit Map"; }
    std::string HelpPage() const override { return "usermap.htm"; }

protected:
    void SetupMode() override;
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    std::string SiteValue(const char* name) const;
    std::filesystem::path EditorFolder() const;
    std::string MapScriptOf(XmlNode copy) const;
    static std::string MapDiv(XmlNode copy);

    MapState m_map;
    CQVMapPoint m_point;
    CWorkingSubItems m_workingEntries;
    modSubItems m_entries;
    std::vector<std::string> m_alignments;
    std::vector<std::string> m_services;
    std::vector<std::string> m_styles;
    std::vector<std::string> m_listPositions;
    std::vector<std::string> m_placeFormats;
};
