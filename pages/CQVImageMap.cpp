#include "pages/CQVImageMap.h"

#include "foundation/CStrings.h"
#include "foundation/Escape.h"
#include "foundation/HtmlLinks.h"
#include "foundation/HtmlTagScanner.h"
#include "foundation/TextToolkit.h"
#include "narrative/CTMGWitnessList.h"

#include <algorithm>
#include <set>

namespace {

constexpr int32_t PrincipalContext = 0;
constexpr int32_t WitnessContext = 3;

// Whether a hot spot may link href: a relative address, or one of the web (http, https). Other
// schemes ("javascript:", "data:") would run or show what the project's author wrote.
bool IsSafeHref(std::string_view href) {
    const std::string scheme = Preferences::AddressScheme(href);
    return scheme.empty() || scheme == "http" || scheme == "https";
}

} // namespace

CQVImageMap::CQVImageMap(Services services, std::string tagClose)
    : m_services(std::move(services)), m_tagClose(std::move(tagClose)) {}

std::string CQVImageMap::Exh_ImageMap(const std::string& mapHTML, const std::string& mapName,
                                      const CTMGWitnessList* witnesses) const {
    HtmlTagScanner scanner(mapHTML);
    while (!scanner.AtEnd() &&
           !(scanner.IsTag() && !scanner.IsEndTag() && scanner.TagName() == "map"))
        scanner.Next();
    if (scanner.AtEnd())
        return {};

    const CStrings strings;
    std::string out = "<map name=\"" + strings.HTMLText(mapName) + "\">\r\n";
    while (true) {
        scanner.Next();
        if (scanner.AtEnd())
            break;
        if (!scanner.IsTag())
            continue;
        if (scanner.IsEndTag() || scanner.TagName() != "area")
            break;
        AppendArea(scanner, witnesses, strings, out);
    }
    out += "</map>\r\n";
    return out;
}

void CQVImageMap::AppendArea(const HtmlTagScanner& area, const CTMGWitnessList* witnesses,
                             const CStrings& strings, std::string& out) const {
    std::string href(CStrings::Trim(area.AttributeValue("href")));
    if (href.size() >= 2 && Ascii::Lower(href[0]) == 'p' && href[1] == '#') {
        const int32_t ref = strings.LastInteger(href);
        if (ref >= 1) {
            const int32_t person = m_services.PerNoFromRefID(ref);
            if (m_services.IsExcluded(person)) {
                href.clear();
                if (!m_services.ShowName(person, NameContext(person, witnesses)))
                    return;
            } else {
                href = m_services.PersonPage_HREF(person);
            }
        }
    }

    const std::string decodedHref = Escape::DecodeReferences(href);
    out += "<area";
    if (!href.empty() && IsSafeHref(decodedHref))
        out += " href=\"" + strings.XMLEncode(decodedHref, true) + "\"";
    out += Attribute(strings, "alt", area.AttributeValue("alt"));
    for (const char* name : {"shape", "coords"}) {
        const std::string value = area.AttributeValue(name);
        if (!value.empty())
            out += Attribute(strings, name, value);
    }
    std::set<std::string, std::less<>> written;
    for (std::size_t i = 0; i < area.AttributeCount(); ++i) {
        const std::string name = Ascii::Lower(area.AttributeName(i));
        if (IsPlainAttribute(name) && written.insert(name).second)
            out += Attribute(strings, name, area.AttributeValue(i));
    }
    out += m_tagClose + "\r\n";
}

bool CQVImageMap::IsPlainAttribute(std::string_view name) {
    // Attributes a hot spot may carry that neither run script, style the page nor make the
    // browser load an address.
    static const std::set<std::string_view, std::less<>> plain = {
        "target",         "title", "id",       "class", "lang",  "dir",    "tabindex",
        "accesskey",      "rel",   "hreflang", "type",  "media", "nohref", "download",
        "referrerpolicy", "role",  "translate"};
    if (plain.contains(name))
        return true;
    // Data and accessibility attributes: inert text, under a plain name.
    for (std::string_view prefix : {"data-", "aria-"}) {
        if (name.size() > prefix.size() && name.starts_with(prefix))
            return name.substr(prefix.size())
                       .find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_.") ==
                   std::string_view::npos;
    }
    return false;
}

int32_t CQVImageMap::NameContext(int32_t person, const CTMGWitnessList* witnesses) {
    if (!witnesses)
        return PrincipalContext;
    const int32_t index = witnesses->IndexOf(person);
    return index >= 0 && witnesses->IsWitnessAt(index) ? WitnessContext : PrincipalContext;
}

std::string CQVImageMap::Attribute(const CStrings& strings, std::string_view name,
                                   std::string_view value) {
    return " " + std::string(name) + "=\"" + strings.HTMLText(value) + "\"";
}
