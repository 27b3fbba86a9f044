/*
 * Builds the map links of a place from configured map sites. Loading a site stores its templates
 * and turns its condition into a script expression. For each place the code then decides whether
 * it gets links at all, tests each site's condition and fills the link template that suits the
 * place. The parsed position is shared state that belongs to the place being handled, so the link
 * builders are meaningful only after that place has passed the first check.
 */
#include "pages/CQVPlaceMapLinks.h"

#include "foundation/CFileChoice.h"
#include "foundation/CStrings.h"
#include "foundation/TextToolkit.h"
#include "platform/script/IScriptObject.h"
#include "platform/script/ScriptError.h"
#include "platform/script/ScriptHost.h"
#include "tmg/CTMGPlaceLoader.h"

#include <exception>

namespace {

// PrepareCondition writes this name into the expressions and AddSite registers the value object
// under it, so both must use the same text.
constexpr const char* ValuesName = "QVMapPlace";

// Calls each "[...]" group of text in turn with what precedes it; a "[" without a "]" after it
// is plain text. Text handed to the callbacks is never scanned again.
template <typename Plain, typename Group>
void ForEachGroup(const std::string& text, Plain plain, Group group) {
    // For "a[B]c" the calls are plain "a", group "[B]", plain "c"; the group keeps its brackets.
    // Two adjoining groups give an empty plain call between them, and "x[y" arrives whole as plain
    // text.
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('[', pos);
        const std::size_t close =
            open == std::string::npos ? std::string::npos : text.find(']', open + 1);
        if (close == std::string::npos) {
            plain(std::string_view(text).substr(pos));
            return;
        }
        plain(std::string_view(text).substr(pos, open - pos));
        group(text.substr(open, close - open + 1));
        pos = close + 1;
    }
}

} // namespace

// The place values a condition reads: QVMapPlace(i) is the place formatted with the i-th
// group of the condition.
class CQVPlaceMapLinks::PlaceValues : public IScriptObject {
public:
    std::string TypeName() const override { return "MapPlace"; }
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override {
        // Only the object's default member with exactly one argument is answered, which is the
        // form QVMapPlace(0) takes in a prepared expression.
        if (!name.empty() || args.size() != 1)
            throw ScriptError::Make(ScriptError::NoSuchMember);
        const int32_t index = args[0].ToLong();
        if (index < 0 || static_cast<std::size_t>(index) >= Values.size())
            throw ScriptError::Make(ScriptError::SubscriptOutOfRange);
        return ScriptVariant(Values[static_cast<std::size_t>(index)]);
    }
    // Refilled by ConditionHolds before each evaluation, in the order of the condition's groups,
    // so that position i here matches group i there.
    std::vector<std::string> Values;
};

CQVPlaceMapLinks::CQVPlaceMapLinks() {
    SetCssClass("maplink");
}

CQVPlaceMapLinks::~CQVPlaceMapLinks() = default;

void CQVPlaceMapLinks::SetCssClass(const std::string& cssClass) {
    // The leading space lets BuildLink put the attribute straight after "<a"; an empty class
    // leaves the attribute out altogether.
    m_classAttribute = cssClass.empty() ? std::string() : " class=\"" + cssClass + "\"";
}

// A site without link text is dropped before either list grows. SiteIsFramed has to be set before
// sites are added, because the link target is kept or discarded here and not looked at again.
void CQVPlaceMapLinks::AddSite(CFileChoice& settings, const std::string& name) {
    const std::string section = "Map " + name;
    CQVPlaceMapSite site;
    site.LinkText = settings.GetString(section, "LinkText", "");
    if (site.LinkText.empty())
        return;
    site.Name = name;
    site.TitleText =
        std::string(Text::TrimBlanks(settings.GetString(section, "TitleText", site.LinkText)));
    const std::string target =
        std::string(Text::TrimBlanks(settings.GetString(section, "LinkTarget", "")));
    if (!target.empty() && SiteIsFramed)
        site.LinkTarget = " target=\"" + target + "\"";
    site.Condition = settings.GetString(section, "Condition", "");
    site.HRefLatLong = settings.GetString(section, "HRefLatLong", "");
    site.HRefPlace = settings.GetString(section, "HRefPlace", "");
    // Conditions and sites are added together and share an index, which GetLinks relies on when it
    // pairs them.
    m_conditions.push_back(PrepareCondition(site.Condition));
    m_sites.push_back(std::move(site));
    // The script host is created once, by the first site with a condition. ConditionHolds uses it
    // only for a non-empty expression, so it exists whenever it is needed.
    if (!m_conditions.back().Expression.empty() && !m_script) {
        m_script = std::make_unique<ScriptHost>();
        m_values = std::make_shared<PlaceValues>();
        m_script->AddObject(ValuesName, m_values);
    }
}

void CQVPlaceMapLinks::LoadSites(CFileChoice& settings, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        AddSite(settings, name);
}

// The condition's place groups become reads of bound values, so the expression text is the
// same for every place (compiled once) and no place text is ever read as script.
CQVPlaceMapLinks::PreparedCondition
CQVPlaceMapLinks::PrepareCondition(const std::string& condition) {
    PreparedCondition prepared;
    ForEachGroup(
        condition, [&](std::string_view text) { prepared.Expression += text; },
        [&](const std::string& group) {
            // A repeated group reuses its number: "[A] = [B] Or [A] = [C]" becomes "QVMapPlace(0)
            // = QVMapPlace(1) Or QVMapPlace(0) = QVMapPlace(2)" with three groups stored, so each
            // is formatted once per place.
            std::size_t index = 0;
            while (index < prepared.Groups.size() && prepared.Groups[index] != group)
                ++index;
            if (index == prepared.Groups.size())
                prepared.Groups.push_back(group);
            prepared.Expression += std::string(ValuesName) + "(" + std::to_string(index) + ")";
        });
    return prepared;
}

std::string CQVPlaceMapLinks::GetLinks(CTMGPlaceLoader& places, bool needLatLong,
                                       const std::string& separator) {
    // PlaceGetsLinks can accept a place without parsing a position; without this reset, BuildLink
    // would then use the position of the place before.
    m_position.Reset();
    if (!PlaceGetsLinks(places, needLatLong))
        return {};
    const std::string joining = UseLinkIcon ? std::string() : separator;
    const CStrings strings;
    std::string links;
    for (std::size_t i = 0; i < m_sites.size(); ++i) {
        if (!ConditionHolds(m_conditions[i], places))
            continue;
        const std::string link = BuildLink(m_sites[i], places);
        if (!link.empty())
            strings.AppendWithSeparator(links, link, joining);
    }
    return links;
}

// The order of the tests matters: suppression beats everything, and a place with HaveGeoPlace set
// passes before its coordinates are read, so its links come from HRefPlace. An unreadable position
// is reported but does not end the decision. AllowLinks lets a place through even when needLatLong
// is set.
bool CQVPlaceMapLinks::PlaceGetsLinks(CTMGPlaceLoader& places, bool needLatLong) {
    if (places.SuppressLinks)
        return false;
    if (places.HaveGeoPlace)
        return true;
    const std::string latLong = places.GetRawPart(CTMGPlaceLoader::PartLatLong);
    if (!m_position.Parse(latLong))
        WarnUnreadablePosition(places, latLong);
    if (m_position.IsValid() || places.AllowLinks)
        return true;
    if (needLatLong)
        return false;
    const auto empty = [&](int part) { return places.GetRawPart(part).empty(); };
    if (empty(CTMGPlaceLoader::PartState) && empty(CTMGPlaceLoader::PartCountry))
        return false;
    // With a state or country known, a detail also needs a city or county to be placed on a map.
    // State alone passes; state plus detail passes only if city or county is filled.
    return !(empty(CTMGPlaceLoader::PartCity) && empty(CTMGPlaceLoader::PartCounty) &&
             !empty(CTMGPlaceLoader::PartDetail));
}

void CQVPlaceMapLinks::WarnUnreadablePosition(CTMGPlaceLoader& places, const std::string& text) {
    // An empty value is no position at all, and a leading "--" marks one set aside on purpose.
    if (!Warn || text.empty() || text.starts_with("--") ||
        !m_warnedPlaces.insert(places.RecNo).second)
        return;
    Warn("The latitude and longitude \"" + text + "\" of the place \"" + places.FormatPlace() +
         "\" (number " + std::to_string(places.RecNo) +
         ") cannot be read or lie outside the globe; the place is shown without its position.");
}

bool CQVPlaceMapLinks::ConditionHolds(const PreparedCondition& condition,
                                      const CTMGPlaceLoader& places) {
    // An empty condition holds for every place. A script error or a result that cannot be read as
    // a boolean counts as not met, so a faulty condition costs that site its link and the build
    // goes on.
    if (condition.Expression.empty())
        return true;
    m_values->Values.clear();
    for (const std::string& group : condition.Groups)
        m_values->Values.push_back(places.FormatByTemplate(group));
    const ScriptVariant value = m_script->Eval(condition.Expression);
    if (m_script->Error().Number != 0)
        return false;
    try {
        return value.ToBool();
    } catch (const std::exception&) {
        return false;
    }
}

std::string CQVPlaceMapLinks::BuildLink(const CQVPlaceMapSite& site,
                                        CTMGPlaceLoader& places) const {
    // There is no fallback between the templates: a place with a valid position gets no link from
    // a site that has only HRefPlace.
    const std::string& hrefTemplate = m_position.IsValid() ? site.HRefLatLong : site.HRefPlace;
    if (hrefTemplate.empty())
        return {};
    const CStrings strings;
    const std::string title = site.TitleText + ": " + places.FormatPlace();
    return "<a" + m_classAttribute + " title=\"" + strings.HTMLText(title) + "\" href=\"" +
           FillTemplate(hrefTemplate, places) + "\"" + site.LinkTarget + ">" +
           (UseLinkIcon ? std::string(IconLink) : site.LinkText) + "</a>";
}

// Plain template text goes into the address unchanged; only the values put in for groups are
// converted.
std::string CQVPlaceMapLinks::FillTemplate(const std::string& text,
                                           const CTMGPlaceLoader& places) const {
    std::string url;
    ForEachGroup(
        text, [&](std::string_view plain) { url += plain; },
        [&](const std::string& group) { url += PlaceholderValue(group, places); });
    return url;
}

std::string CQVPlaceMapLinks::PlaceholderValue(const std::string& group,
                                               const CTMGPlaceLoader& places) const {
    const CTMGLatLong& p = m_position;
    // Without a valid position the two decimal groups fall through to the place formatter at the
    // end, like any other group.
    if (p.IsValid()) {
        if (group == "[LATDEC]")
            return p.LatitudeText();
        if (group == "[LONGDEC]")
            return p.LongitudeText();
    }
    // These six are answered from the position's fields whether or not it is valid, so they do not
    // reach the place formatter. Names must match exactly, including case.
    const std::pair<const char*, int32_t> numbers[] = {
        {"[LATDEG]", p.LatDegrees},   {"[LATMIN]", p.LatMinutes},   {"[LATSEC]", p.LatSeconds},
        {"[LONGDEG]", p.LongDegrees}, {"[LONGMIN]", p.LongMinutes}, {"[LONGSEC]", p.LongSeconds},
    };
    for (const auto& [name, value] : numbers)
        if (group == name)
            return std::to_string(value);
    // Place text may hold spaces, commas or ampersands, which would break the address unless
    // encoded.
    return CStrings().URLEncode(places.FormatByTemplate(group));
}
