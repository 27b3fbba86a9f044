#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CStrings;
class CTMGWitnessList;
class HtmlTagScanner;

// Rewrites the image map of an exhibit for a site page: hot spots that point at a person
// ("p#" and the person's reference number) link that person's page, hot spots of people the
// site must not show lose their link or are left out, and the map is written again in the
// site's HTML dialect. Map HTML comes from TMG data that anybody may have written, so a hot
// spot keeps only its shape, coords, alt and title, written escaped, and an href that is
// relative or a web address (http, https); event handlers and other schemes are dropped.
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
    void AppendArea(const HtmlTagScanner& area, const CTMGWitnessList* witnesses,
                    const CStrings& strings, std::string& out) const;
    // The people filter's context for an excluded person of the map: as a witness when the
    // event's list names him as one, else as a principal.
    static int32_t NameContext(int32_t person, const CTMGWitnessList* witnesses);
    static std::string Attribute(const CStrings& strings, std::string_view name,
                                 std::string_view value);

    Services m_services;
    std::string m_tagClose;
};
