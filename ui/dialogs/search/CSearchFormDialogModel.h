#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"

// "Edit Search": the dialog of a "Search" item (the person search form of a custom page). Besides
// the item's own options it edits the search settings that every Search item of the site
// shares ("/values/misc/search-index").
class CSearchFormDialogModel : public CItemDialogModel {
public:
    static constexpr const char* SharedSettingsPath = "/values/misc/search-index";
    static constexpr const char* MaxPagesChoices = "1||5||10";
    static constexpr const char* PerPageChoices = "10||25||50";
    static constexpr const char* MethodChoices = "Basic||Regular Expressions";
    static constexpr const char* SharedNote =
        "* Properties that are shared by all Search User Items.";

    struct SearchState {
        std::string MaxPages = "10";
        std::string PerPage = "50";
        std::string Method = "Basic";
        bool ShowMethod = true;
        bool MatchDiacritics = false;
        bool ShowPlaces = false;
        // Lines end in CR LF.
        std::string HelpText;
    };
    // The settings shared by all Search items.
    struct SharedState {
        bool NonPrimary = true;
        bool Spouses = true;
        bool Parents = true;
        bool Places = true;
        bool ShowExcludedPlaces = false;
    };

    explicit CSearchFormDialogModel(const ItemDialogContext& context);

    SearchState& Search() { return m_search; }
    const SearchState& Search() const { return m_search; }
    SharedState& Shared() { return m_shared; }
    const SharedState& Shared() const { return m_shared; }

    std::string Caption() const override { return "Edit Search"; }
    std::string HelpPage() const override { return "usersearch.htm"; }
    // Any title, blanks included.
    std::string Missing() const override { return Frame().Title.empty() ? "Enter a title." : ""; }
    // The place options count only while places are searched.
    bool PlaceOptionsEnabled() const { return m_shared.Places; }

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;
    void SaveSiteValues() const override;

private:
    void LoadSharedSettings();

    SearchState m_search;
    SharedState m_shared;
    // As loaded, to tell whether OK must write them.
    SharedState m_loadedShared;
};
