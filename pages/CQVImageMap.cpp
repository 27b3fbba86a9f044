#include "pages/CQVImageMap.h"

#include "foundation/CStrings.h"
#include "foundation/HtmlTagScanner.h"
#include "narrative/CTMGWitnessList.h"

#include <algorithm>

namespace {

constexpr int32_t PrincipalContext = 0;
constexpr int32_t WitnessContext = 3;

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerText(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return lower;
}

// Attribute names come from TMG data that anybody may have written; only plain names are
// written back, so a name cannot break out of the tag.
bool IsPlainName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == ':';
    });
}

bool IsWrittenApart(std::string_view lowerName) {
    return lowerName == "shape" || lowerName == "coords" || lowerName == "href" ||
           lowerName == "alt" || lowerName == "/";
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
    if (href.size() >= 2 && Lower(href[0]) == 'p' && href[1] == '#') {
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

    out += "<area";
    if (!href.empty())
        out += Attribute(strings, "href", href);
    out += Attribute(strings, "alt", area.AttributeValue("alt"));
    for (const char* name : {"shape", "coords"}) {
        const std::string value = area.AttributeValue(name);
        if (!value.empty())
            out += Attribute(strings, name, value);
    }
    for (std::size_t i = 0; i < area.AttributeCount(); ++i) {
        const std::string name = LowerText(area.AttributeName(i));
        if (IsPlainName(name) && !IsWrittenApart(name))
            out += Attribute(strings, name, area.AttributeValue(i));
    }
    out += m_tagClose + "\r\n";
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
