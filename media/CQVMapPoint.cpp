/*
 * Carries a map centre between the item's XML and the page's script. ReadFrom keeps the coordinate
 * text as one string and also splits it into Latitude and Longitude; WriteTo saves the string,
 * while JSPoint uses the two parts.
 */
#include "media/CQVMapPoint.h"

#include "foundation/TextToolkit.h"
#include "sitedef/XmlDoc.h"

#include <cctype>
#include <string_view>

namespace {

// A decimal number as a person types it: an optional sign, digits and at most one point.
bool IsPlainNumber(std::string_view text) {
    // One sign may lead; a second one fails in the loop. "5." and ".5" pass, while "-" and "."
    // fail for want of a digit.
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    bool digit = false, point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

std::string ScriptNumber(const std::string& text) {
    const std::string value = std::string(Text::TrimBlanks(text));
    return IsPlainNumber(value) ? value : "null";
}

// Line feeds as CR LF, as the map dialog shows the texts.
std::string MultilineText(XmlNode element, const char* child) {
    const std::string text = XmlDoc::ChildText(element, child);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A line feed that already follows a carriage return is left alone, so text with CR LF
        // does not gain a second CR.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

} // namespace

// Replaces the text that WriteTo saves; Latitude and Longitude keep their values until ReadFrom
// runs.
void CQVMapPoint::SetCoordinates(const std::string& coordinates) {
    m_coordinates = coordinates;
}

XmlNode CQVMapPoint::ReadFrom(XmlNode element) {
    XmlNode point = XmlDoc::FirstChild(element, "point");
    if (!point)
        return {};
    m_coordinates = XmlDoc::ChildText(point, "coord");
    for (char& c : m_coordinates)
        if (c == '~')
            c = ',';
    // Commas and blanks both separate; the second part takes the rest of the text.
    std::string work;
    for (char c : m_coordinates) {
        // Runs of commas and blanks shrink to one blank: "41.9~ 12.5" has become "41.9, 12.5" and
        // now gives "41.9 12.5", so the first blank is the boundary between the parts.
        const char blankOrChar = c == ',' ? ' ' : c;
        if (blankOrChar != ' ' || (!work.empty() && work.back() != ' '))
            work += blankOrChar;
    }
    work = std::string(Text::TrimBlanks(work));
    const std::size_t gap = work.find(' ');
    // A single part is no position, so both values are cleared and JSPoint writes null for each.
    if (gap == std::string::npos) {
        Latitude.clear();
        Longitude.clear();
    } else {
        Latitude = work.substr(0, gap);
        Longitude = work.substr(gap + 1);
    }
    Title = MultilineText(point, "title");
    Description = MultilineText(point, "description");
    Icon = XmlDoc::ChildText(point, "icon");
    return point;
}

void CQVMapPoint::WriteTo(XmlNode element) const {
    XmlNode point = XmlDoc::AppendElement(element, "point");
    const std::pair<const char*, const std::string*> children[] = {{"coord", &m_coordinates},
                                                                   {"title", &Title},
                                                                   {"description", &Description},
                                                                   {"icon", &Icon}};
    for (const auto& [name, value] : children)
        if (!value->empty())
            XmlDoc::AppendElement(point, name, *value);
}

std::string CQVMapPoint::JSPoint() const {
    return "{'y':" + ScriptNumber(Latitude) + ",'x':" + ScriptNumber(Longitude) + "}";
}
