#pragma once

#include "pages/CQVPlaceMapSite.h"
#include "tmg/CTMGLatLong.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class CFileChoice;
class CTMGPlaceLoader;
class ScriptHost;

// The links from one TMG place to the map web sites that the program's settings file
// describes. A caller names the sites it wants, then asks for the links of each place.
//
// Place text never becomes script or template source: a site's condition sees the place's
// values as bound values, and the address templates are filled in one pass, so text from the
// project that looks like a placeholder ("[L3]") or like markup stays plain text; values put
// into addresses are URL-encoded and the title is escaped.
class CQVPlaceMapLinks {
public:
    static constexpr const char* IconLink = "<img class=\"mlicon\" src=\"ml.png\" alt=\"\">";

    CQVPlaceMapLinks();
    ~CQVPlaceMapLinks();
    CQVPlaceMapLinks(const CQVPlaceMapLinks&) = delete;
    CQVPlaceMapLinks& operator=(const CQVPlaceMapLinks&) = delete;

    // Reads the section "Map " + name; a site without link text is not added. Set
    // SiteIsFramed first: it decides whether the site keeps its link target.
    void AddSite(CFileChoice& settings, const std::string& name);
    void LoadSites(CFileChoice& settings, const std::vector<std::string>& names);
    int32_t SiteCount() const { return static_cast<int32_t>(m_sites.size()); }
    const CQVPlaceMapSite& Site(int32_t index) const {
        return m_sites.at(static_cast<std::size_t>(index));
    }

    // The links of the current place of places joined by separator (by nothing when the links
    // show the icon); "" when the place gets none. With needLatLong only places with a known
    // position, the map-link code or a geographic place get links.
    std::string GetLinks(CTMGPlaceLoader& places, bool needLatLong, const std::string& separator);

    void SetCssClass(const std::string& cssClass);
    bool UseLinkIcon = false;
    bool SiteIsFramed = false;
    // Hears, once per place, of a LatLong value that cannot be read (the text names the place).
    std::function<void(const std::string&)> Warn;

private:
    struct PreparedCondition {
        std::string Expression; // the condition with each place group as a bound value
        std::vector<std::string> Groups;
    };
    class PlaceValues;

    bool PlaceGetsLinks(CTMGPlaceLoader& places, bool needLatLong);
    void WarnUnreadablePosition(CTMGPlaceLoader& places, const std::string& text);
    bool ConditionHolds(const PreparedCondition& condition, const CTMGPlaceLoader& places);
    std::string BuildLink(const CQVPlaceMapSite& site, CTMGPlaceLoader& places) const;
    std::string FillTemplate(const std::string& text, const CTMGPlaceLoader& places) const;
    std::string PlaceholderValue(const std::string& group, const CTMGPlaceLoader& places) const;
    static PreparedCondition PrepareCondition(const std::string& condition);

    std::vector<CQVPlaceMapSite> m_sites;
    std::vector<PreparedCondition> m_conditions;
    std::string m_classAttribute;
    CTMGLatLong m_position;
    std::unordered_set<int32_t> m_warnedPlaces;
    // Made when the first site with a condition is added.
    std::unique_ptr<ScriptHost> m_script;
    std::shared_ptr<PlaceValues> m_values;
};
