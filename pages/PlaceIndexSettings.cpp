#include "pages/PlaceIndexSettings.h"

#include "sitedef/XmlDoc.h"

namespace {

bool Flag(XmlNode item, const char* child, const char* missing) {
    return XmlDoc::ChildText(item, child, missing) == "1";
}

} // namespace

int PlaceIndexSettings::WantedParts() const {
    int count = 0;
    for (bool wanted : Levels)
        count += wanted ? 1 : 0;
    return count;
}

PlaceIndexSettings PlaceIndexSettings::Read(XmlNode item) {
    PlaceIndexSettings s;
    s.Title = XmlDoc::ChildText(item, "title");
    s.Enabled = XmlDoc::ChildText(item, "enabled");
    s.Url = XmlDoc::ChildText(item, "url");
    s.Menu = XmlDoc::ChildText(item, "menu");
    s.Image = XmlDoc::ChildText(item, "image");
    s.Description = XmlDoc::ChildText(item, "description");
    for (int k = 0; k < PartCount; ++k)
        s.Levels[static_cast<std::size_t>(k)] = Flag(item, ("l" + std::to_string(k)).c_str(), "");
    s.MasterFormat = XmlDoc::ChildText(item, "master-format");
    s.StaticIndent = Flag(item, "static-indent", "0");
    s.ShowInfo = Flag(item, "show-info", "0");
    s.InfoOnly = Flag(item, "info-only", "0");
    s.ShowExcluded = Flag(item, "show-excluded", "0");
    s.UsePlaceStyle = Flag(item, "use-place-style", "1");
    s.IndexPageMapLinks = Flag(item, "index-page-map-links", "1");
    s.InfoPageMapLinks = Flag(item, "info-page-map-links", "1");
    s.OnlyWithLatLong = Flag(item, "only-with-latlong", "1");
    s.UseIconForLinks = Flag(item, "use-icon-for-links", "1");
    for (XmlNode sites : XmlDoc::Children(item, "sites"))
        for (XmlNode choice : XmlDoc::Children(sites, "choice"))
            s.Sites.push_back(XmlDoc::Text(choice));
    return s;
}
