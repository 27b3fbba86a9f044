#include "pages/LightboxTips.h"

#include "foundation/HtmlLinks.h"
#include "sitedef/CQVDFile.h"

LightboxTips LightboxTips::From(const CQVDFile& site) {
    return {site.GetValue("Image Exhibit Strings.Open Image Tooltip"),
            site.GetValue("Image Exhibit Strings.Go to Page Tooltip")};
}

std::string LightboxTips::ExhibitLights(std::string_view owners) const {
    return "qv.addExhibitLights('" + std::string(owners) + "'," +
           modQuorvel::ScriptString(OpenImage) + "," + modQuorvel::ScriptString(GoToPage) + ");";
}
