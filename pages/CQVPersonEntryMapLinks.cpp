#include "pages/CQVPersonEntryMapLinks.h"

#include "foundation/CFileChoice.h"
#include "foundation/CStrings.h"

#include <string_view>

namespace {

// The settings are switches that only "0" turns off: an empty or missing value counts as on.
bool IsOn(const std::string& value) {
    return value != "0";
}

} // namespace

CQVPersonEntryMapLinks::CQVPersonEntryMapLinks(const SiteValue& site,
                                               CFileChoice& programSettings) {
    // Both before the services are added: adding keeps a link target only on framed sites.
    m_links.SiteIsFramed = CStrings().LowerCase(site("Default Layout.Frames")) != "none";
    m_links.SetCssClass("msvlink");
    const std::string choices = programSettings.GetChoices("WebMap");
    std::string_view rest = choices;
    for (int count = 0; count < MaxServices && !rest.empty(); ++count) {
        const std::size_t bars = rest.find("||");
        const std::string name(rest.substr(0, bars));
        rest = bars == std::string_view::npos ? std::string_view() : rest.substr(bars + 2);
        if (!name.empty() && IsOn(site("Places." + name)))
            m_links.AddSite(programSettings, name);
    }
    NeedLatLong = IsOn(site("Places.Only Places with LatLong"));
    m_useIcon = IsOn(site("Places.Use Icon for Links"));
    m_links.UseLinkIcon = m_useIcon;
}

std::string CQVPersonEntryMapLinks::GetMapLinks(CTMGPlaceLoader& places) {
    const std::string links = m_links.GetLinks(places, NeedLatLong, ",");
    if (m_useIcon || links.empty())
        return links;
    return "<sup class=\"msvlinks\">" + links + "</sup>";
}
