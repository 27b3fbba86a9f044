#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CTMGWitnessList;

// Rewrites the image map of an exhibit for a site page: hot spots that point at a person
// ("p#" and the person's reference number) link that person's page, hot spots of people the
// site must not show lose their link or are left out, and the map is written again in the
// site's HTML dialect.
class CQVImageMap {
public:
    struct Services {
        std::function<int32_t(int32_t refId)> PerNoFromRefID;
        std::function<bool(int32_t person)> IsExcluded;
        std::function<bool(int32_t person, int32_t context)> ShowName;
        std::function<std::string(int32_t person)> PersonPage_HREF;
    };

    CQVImageMap(Services services, std::string tagClose);

    // The rewritten map, or "" when mapHTML holds no map element. witnesses: the people of the
    // exhibit's event, or none for exhibits of other owners.
    std::string Exh_ImageMap(const std::string& mapHTML, const std::string& mapName,
                             const CTMGWitnessList* witnesses) const;

private:
    Services m_services;
    std::string m_tagClose;
};
