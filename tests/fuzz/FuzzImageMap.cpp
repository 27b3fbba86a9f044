// An exhibit's image map comes from the project's exhibit description, which anybody may have
// written: whatever it holds, rewriting it never crashes, and the map written for the page holds
// only its own elements, each hot spot with nothing but shape, coords, alt, title and a relative
// or web (http, https) address, every attribute quoted and closed.
//
// The first byte chooses the page's tag style and whether the hot spots are judged against an
// event's witness list.
#include "narrative/CTMGWitnessList.h"
#include "pages/CQVImageMap.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

CQVImageMap Map(const std::string& tagClose) {
    CQVImageMap::Services services;
    services.PerNoFromRefID = [](int32_t ref) { return ref % 7; };
    services.IsExcluded = [](int32_t person) { return person == 0 || person >= 4; };
    services.ShowName = [](int32_t person, int32_t context) { return person == 4 || context > 0; };
    services.PersonPage_HREF = [](int32_t person) { return "p1.htm#i" + std::to_string(person); };
    return CQVImageMap(std::move(services), tagClose);
}

// The character a reference stands for, as far as an address's scheme is concerned: ASCII as
// itself, anything else as a byte no scheme holds. Escaping writes only the four named
// references; any other is a finding, since browsers decode it (e.g. "&colon;").
char ReferenceCharacter(std::string_view reference) {
    if (reference == "&amp;")
        return '&';
    if (reference == "&quot;")
        return '"';
    if (reference == "&lt;")
        return '<';
    if (reference == "&gt;")
        return '>';
    if (reference.size() < 4 || reference[1] != '#')
        std::abort();
    const bool hex = reference[2] == 'x' || reference[2] == 'X';
    const std::string digits(reference.substr(hex ? 3 : 2, reference.size() - (hex ? 4 : 3)));
    const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
    if (digits.empty() || digits.find_first_not_of(allowed) != std::string::npos)
        std::abort();
    const unsigned long code =
        digits.size() > 8 ? 0x110000 : std::stoul(digits, nullptr, hex ? 16 : 10);
    return code > 0 && code < 0x80 ? static_cast<char>(code) : '\x80';
}

// An address as a browser reads the attribute: references decoded, tabs and line breaks
// dropped, leading blanks and controls ignored.
std::string BrowserAddress(std::string_view value) {
    std::string decoded;
    for (std::size_t at = 0; at < value.size(); ++at) {
        char next = value[at];
        if (next == '&') {
            const std::size_t end = value.find(';', at);
            if (end == std::string_view::npos)
                std::abort(); // a bare "&" is never written
            next = ReferenceCharacter(value.substr(at, end + 1 - at));
            at = end;
        }
        if (next != '\t' && next != '\n' && next != '\r')
            decoded += static_cast<char>(std::tolower(static_cast<unsigned char>(next)));
    }
    std::size_t start = 0;
    while (start < decoded.size() && static_cast<unsigned char>(decoded[start]) <= 0x20)
        ++start;
    return decoded.substr(start);
}

void CheckAddress(std::string_view value) {
    const std::string address = BrowserAddress(value);
    const std::size_t colon = address.find(':');
    if (colon == std::string::npos || address.find_first_of("/?#") < colon)
        return;
    const std::string scheme = address.substr(0, colon);
    if (scheme == "http" || scheme == "https")
        return;
    // Browsers read a scheme only as a letter followed by letters, digits, "+", "-" or ".";
    // anything else before the colon makes the address a relative path.
    const bool validScheme =
        !scheme.empty() && std::isalpha(static_cast<unsigned char>(scheme[0])) &&
        scheme.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789+-.") == std::string::npos;
    if (validScheme)
        std::abort();
}

// A hot spot keeps plain attributes under lower-case names; never an event handler, a style or
// an attribute that makes the browser load an address other than its checked href.
bool MayCarry(std::string_view name) {
    if (name.empty() ||
        name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_.") != std::string_view::npos)
        return false;
    if (name.starts_with("on"))
        return false;
    for (std::string_view loads : {"style", "src", "srcset", "ping", "action", "formaction",
                                   "background", "poster", "codebase", "longdesc"})
        if (name == loads)
            return false;
    return true;
}

// Reads the attributes of one <area> up to its close; aborts on any the map may not carry.
std::size_t CheckArea(std::string_view html, std::size_t at, std::string_view tagClose) {
    at += 5; // "<area"
    while (true) {
        if (html.substr(at, tagClose.size()) == tagClose)
            return at + tagClose.size();
        if (at >= html.size() || html[at] != ' ')
            std::abort();
        const std::size_t equals = html.find("=\"", at);
        if (equals == std::string_view::npos)
            std::abort();
        const std::string_view name = html.substr(at + 1, equals - at - 1);
        if (!MayCarry(name))
            std::abort();
        const std::size_t close = html.find('"', equals + 2);
        if (close == std::string_view::npos)
            std::abort();
        const std::string_view value = html.substr(equals + 2, close - equals - 2);
        if (value.find_first_of("<>") != std::string_view::npos)
            std::abort();
        if (name == "href")
            CheckAddress(value);
        at = close + 1;
    }
}

void CheckMap(std::string_view html, std::string_view tagClose) {
    if (html.empty())
        return;
    if (!StartsWith(html, "<map name=\"m&amp;&quot;\">\r\n"))
        std::abort();
    std::size_t at = html.find('\n') + 1;
    while (StartsWith(html.substr(at), "<area")) {
        at = CheckArea(html, at, tagClose);
        if (html.substr(at, 2) != "\r\n")
            std::abort();
        at += 2;
    }
    if (html.substr(at) != "</map>\r\n")
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string tagClose = data[0] & 1 ? " />" : ">";
    const std::string html(reinterpret_cast<const char*>(data) + 1, size - 1);
    CTMGWitnessList witnesses;
    witnesses.AddPerson(5, "WITNESS", true);
    witnesses.AddPerson(6, "GROOM", false);
    const CTMGWitnessList* list = data[0] & 2 ? &witnesses : nullptr;
    CheckMap(Map(tagClose).Exh_ImageMap(html, "m&\"", list), tagClose);
    return 0;
}
