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
// site's HTML dialect. A hot spot keeps its alt, shape and coords and its other attributes
// (target, title and the like) in their order, names in lower case. Map HTML comes from TMG
// data that anybody may have written, so values are written escaped, the href only when it
// is relative or a web address (http, https), and attributes that run script, style the page
// or load an address (event handlers, style, ping, ...) are dropped.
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
    // Whether a hot spot may carry an attribute of this (lower-case) name besides its href,
    // alt, shape and coords.
    static bool IsPlainAttribute(std::string_view name);

    Services m_services;
    std::string m_tagClose;
};
