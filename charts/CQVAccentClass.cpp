/*
 * Turns a chart's accent elements into a lookup from flag value to accent number, and into the
 * labels a legend prints. Load fills one joined string of flag values and a parallel vector of
 * accent numbers; GetClass searches the string and reads the number at the position found. Named
 * accents are kept in a list of their own, since accents without a label take a number too.
 */
#include "charts/CQVAccentClass.h"

#include "foundation/CStrings.h"
#include "foundation/XML_Utilities.h"
#include "platform/base/Utf8.h"
#include "sitedef/XmlDoc.h"

void CQVAccentClass::Load(XmlNode chartItem, const LogError& logError) {
    m_joinedValues.clear();
    m_accentAt.clear();
    m_named.clear();
    // Too many values or labels must not end the build: the chart is still drawn with the
    // accents that fit, and the site's author learns which were left out.
    const auto report = [&logError](const std::string& text) {
        if (logError)
            logError(text);
    };
    int32_t accent = 0;
    for (XmlNode node : XmlDoc::Children(chartItem, "accent")) {
        // Counted before the empty check, so an accent without values still uses up its number and
        // later accents keep theirs.
        ++accent;
        const std::string values(CStrings::Trim(XML_Utilities::XML_GetInnerText(node, "v", "")));
        if (values.empty())
            continue;
        const std::string label = XML_Utilities::XML_GetInnerText(node, "n", "");
        if (!label.empty()) {
            if (m_named.size() < MaxNamedAccents)
                m_named.emplace_back(label, accent);
            else
                report("Too many named accents; accent " + std::to_string(accent) + " (" + label +
                       ") is left out of the legend");
        }
        // The limit counts characters: a flag value such as "É" is one, whatever its bytes.
        const std::size_t room = MaxFlagValues - Utf8::Length(m_joinedValues);
        const std::string kept(Utf8::Substr(values, 0, room));
        if (kept.size() < values.size())
            report("Too many flag values; accent " + std::to_string(accent) + " keeps \"" + kept +
                   "\" of \"" + values + "\"");
        m_joinedValues += kept;
        // One entry per byte, not per character, because GetClass indexes with the byte position
        // that find returns.
        m_accentAt.insert(m_accentAt.end(), kept.size(), static_cast<uint8_t>(accent));
    }
}

std::string CQVAccentClass::GetClass(std::string_view prefix, std::string_view flagValue) const {
    if (flagValue.empty())
        return "";
    // The first match wins: with the values "AB" and "BC" the string is "ABBC" with numbers 1, 1,
    // 2, 2, so "B" gives 1 and "C" gives 2.
    const std::size_t at = m_joinedValues.find(flagValue);
    if (at == std::string::npos)
        return "";
    return std::string(prefix) + std::to_string(m_accentAt[at]);
}

int32_t CQVAccentClass::NamedCount() const {
    return static_cast<int32_t>(m_named.size());
}

std::string CQVAccentClass::AccentName(int32_t i) const {
    if (i < 1 || i > NamedCount())
        return "";
    return m_named[static_cast<std::size_t>(i - 1)].first;
}

std::string CQVAccentClass::AccentNumber(int32_t i) const {
    if (i < 1 || i > NamedCount())
        return "";
    return std::to_string(m_named[static_cast<std::size_t>(i - 1)].second);
}
