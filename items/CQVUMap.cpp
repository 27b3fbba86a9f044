/*
 * Turns one map item into the HTML of its frame and the script that fills the map in the browser.
 * GetSubPageContent picks the map service, writes the frame and lets AddMapScript build the script
 * in a fixed order around the markers. Each events entry is handled in two steps: a walk over the
 * place table collects the places with at least one accepted event, then the collected places are
 * sorted and written as an optional line and as markers. The walk moves the place, event, person
 * and name loaders of the people list's context, so code that runs during it must not count on
 * their current records.
 */
#include "items/CQVUMap.h"

#include "foundation/CSetLong.h"
#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/HtmlLinks.h"
#include "foundation/Utility.h"
#include "items/CQVUMapEvents.h"
#include "items/CQVUMapServices.h"
#include "items/PeopleListServices.h"
#include "media/CQVMapBing.h"
#include "media/CQVMapGoogle.h"
#include "media/CQVUMapEvent.h"
#include "media/CQVUMapPlace.h"
#include "narrative/CQVFlagFilterFromXML.h"
#include "narrative/FlagLabels.h"
#include "platform/base/Ascii.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGLatLong.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGTagTypes.h"

#include <charconv>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A size of the site file as a whole number; 0 when it is none.
int32_t WholeNumber(const std::string& text) {
    // The whole text must be a number: "400" gives 400, while "400px", an empty text and a number
    // too big for 32 bits give 0. A minus sign is accepted.
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The place loader's place-format settings, put back however the markers end.
class PlaceFormatScope {
public:
    // Saves both settings before changing them. "Use place subfields" turns both off, "Use short
    // place" turns both on, and any other text, the empty one included, gives place styles without
    // the short place. Case does not matter.
    PlaceFormatScope(CTMGPlaceLoader& places, const std::string& format)
        : m_places(places), m_styles(places.UsePlaceStyles), m_short(places.UseShortPlace) {
        const std::string lower = Ascii::Lower(format);
        m_places.UsePlaceStyles = lower != "use place subfields";
        m_places.UseShortPlace = lower == "use short place";
    }
    ~PlaceFormatScope() {
        m_places.UsePlaceStyles = m_styles;
        m_places.UseShortPlace = m_short;
    }
    // A copy would put the settings back a second time, possibly after someone else had changed
    // them.
    PlaceFormatScope(const PlaceFormatScope&) = delete;
    PlaceFormatScope& operator=(const PlaceFormatScope&) = delete;

private:
    CTMGPlaceLoader& m_places;
    bool m_styles;
    bool m_short;
};

} // namespace

std::string CQVUMap::NumberedIcon(std::size_t k) {
    // The 30th marker keeps its own number; the remainder counts from the 31st on, so 45 gives
    // "full-15" and 65 gives "full-05".
    const std::size_t number = k <= 30 ? k : k % 30;
    return std::string("full-") + (number < 10 ? "0" : "") + std::to_string(number);
}

CQVUMap::CQVUMap(UserItemServices services) : m_services(std::move(services)) {}

std::unique_ptr<IMapService> CQVUMap::NewService(XmlNode item) const {
    const auto key = [this](const char* property) {
        // Without a site there are no properties to search, and the service is made with an empty
        // key.
        return m_services.Site
                   ? IMapService::SiteProperty(m_services.Site->Documents().Values(), property)
                   : std::string();
    };
    if (XmlDoc::ChildText(item, "map-service") == "Bing")
        return std::make_unique<CQVMapBing>(key(CQVMapBing::KeyProperty));
    return std::make_unique<CQVMapGoogle>(key(CQVMapGoogle::KeyProperty),
                                          m_services.Maps ? m_services.Maps->CultureCode : "");
}

std::string CQVUMap::MapHtml(XmlNode item, const std::string& serviceCode) {
    CStrings strings;
    const std::string id = IMapService::ScriptId(item);
    // Reading the size as a number and writing it back keeps units and stray text out of the
    // style: "400px" becomes "0" and not "400pxpx".
    const std::string width = std::to_string(WholeNumber(XmlDoc::ChildText(item, "width", "0")));
    const std::string height = std::to_string(WholeNumber(XmlDoc::ChildText(item, "height", "0")));
    const std::string listPosition = XmlDoc::ChildText(item, "list-position");
    const bool list = listPosition == "Left" || listPosition == "Right";
    const std::string clear = Ascii::Lower(XmlDoc::ChildText(item, "clear", "None"));
    const std::string mapClass = XmlDoc::ChildText(item, "map-class");

    std::string classes = "smco";
    // The item's class is joined to the prefix without a hyphen, so "Wide" gives "smcowide"; the
    // service code below gets a hyphen.
    if (!mapClass.empty())
        classes += " smco" + Ascii::Lower(mapClass);
    classes += " smco-" + Ascii::Lower(serviceCode);
    // The box must hold the list beside the map: a map 400 wide with a list gives 400 + 180 + 10 =
    // 590, without one 400.
    const int32_t outerWidth = WholeNumber(width) + (list ? ListWidth + ListGap : 0);
    std::string html = "<div style=\"" +
                       strings.HTMLText(clear == "none" ? "" : "clear:" + clear + ";") +
                       "width:" + std::to_string(outerWidth) + "px;\" class=\"" +
                       strings.HTMLText(classes) + "\">";
    if (XmlDoc::ChildText(item, "show-title", "1") == "1")
        html += "<div class=\"smtitle\">" + strings.HTMLText(XmlDoc::ChildText(item, "title")) +
                "</div>";
    // The list may grow only to the height of the map; a longer one is limited by max-height.
    if (list)
        html += "<ul class=\"smil\" id=\"list" + id +
                "\" style=\"width:" + std::to_string(ListWidth) + "px;max-height:" + height +
                "px;float:" + Ascii::Lower(listPosition) + ";\"></ul>";
    html += "<div class=\"smmap\" id=\"map" + id + "\" style=\"width:" + width +
            "px;height:" + height + "px;\"></div>";
    const std::string caption = XmlDoc::ChildText(item, "caption");
    if (!caption.empty())
        html += "<div class=\"smcaption\">" + strings.HTMLText(caption) + "</div>";
    return html + "<div class=\"stretch\"></div></div>";
}

std::string CQVUMap::GetSubPageContent(XmlNode item, CScriptPage& page, const std::string&) {
    if (m_services.LogLine)
        m_services.LogLine("... Making map " + XmlDoc::ChildText(item, "title"));
    std::unique_ptr<IMapService> service = NewService(item);
    const std::string html = MapHtml(item, service->ServiceCode());
    AddMapScript(item, page, *service);
    return html;
}

void CQVUMap::AddMapScript(XmlNode item, CScriptPage& page, IMapService& service) {
    CStringBuilder sb;
    // Page properties remember what the page already has, so a second map on the same page does
    // not add the script file again.
    if (!page.BooleanProperty("HasMap")) {
        page.AddScriptFile(ScriptFile, false);
        page.SetBooleanProperty("HasMap", true);
    }
    // This flag is kept per service: a page with a Bing and a Google map needs the initialization
    // of both, but each only once.
    const std::string serviceFlag = "HasMap" + service.ServiceCode();
    if (!page.BooleanProperty(serviceFlag))
        service.PageInitialization(sb, item, page);
    // The order matters: the author's script and the markers stand between the opening and the
    // closing of the map, and the author's script comes before the markers. The marker lines reach
    // the map through a script variable named map.
    service.MapOpen(sb, item);
    // The site author's own script for this map.
    sb.AppendLine(XmlDoc::ChildText(item, "map-script"));
    AddEventMarkers(item, sb);
    service.MapClose(sb, item);
    service.AddScriptToPage(page, sb, item);
    // Set after AddScriptToPage, so this method leaves the flag unset during that call for the
    // first map of a service.
    page.SetBooleanProperty(serviceFlag, true);
}

void CQVUMap::AddEventMarkers(XmlNode item, CStringBuilder& sb) {
    const PeopleListServices* people = m_services.PeopleList.get();
    const CQVUMapServices* maps = m_services.Maps.get();
    if (!people || !maps || !people->Context.Places || !people->Context.Events ||
        !people->Context.TagTypes || !people->Context.Persons || !people->Context.Names)
        return; // outside a build: the frame alone
    // Lives until the end of the method, so it covers all entries, and it also restores the
    // settings when an unknown flag label throws.
    PlaceFormatScope format(*people->Context.Places, XmlDoc::ChildText(item, "place-format"));
    for (XmlNode entry : XmlDoc::Children(XmlDoc::FirstChild(item, "subitems"), "map-item"))
        if (CQVUMapEvents::IsEventsEntry(entry))
            AddEventsEntry(item, CQVUMapEvents(entry), sb);
}

namespace {

// The flag test of an entry; none when the entry names no flag. A label that is no flag of
// the project ends the item with an error naming the map and the entry.
std::optional<CQVFlagFilterFromXML> FlagFilter(XmlNode item, const CQVUMapEvents& entry,
                                               const PeopleListServices& people) {
    std::optional<CQVFlagFilterFromXML> flag;
    if (entry.FlagLabel.empty())
        return flag;
    // Checked before the filter is built, so a mistyped label stops the item instead of quietly
    // giving a map without the flag test. A missing database counts as not found too.
    if (!people.Context.DB ||
        FlagLabels::Flag_ConvertLabelToField(*people.Context.DB, entry.FlagLabel, false).empty())
        throw QVError(-1,
                      "Flag Label '" + entry.FlagLabel + "' not found for Map '" +
                          XmlDoc::ChildText(item, "title") + "' and Events entry '" + entry.Title +
                          "'",
                      "CQVUMap.GetFlagFilter");
    flag.emplace(*people.Context.DB);
    // When the filter reports that it has nothing to test, the result is empty and the caller lets
    // events through as if no flag were named.
    if (!flag->GetFlagFilter(entry.Entry(), *people.Context.Persons))
        flag.reset();
    return flag;
}

} // namespace

// Relies on AddEventMarkers having checked the services and loaders that are dereferenced here. An
// entry that finds no place adds nothing to the script.
void CQVUMap::AddEventsEntry(XmlNode item, const CQVUMapEvents& entry, CStringBuilder& sb) {
    const PeopleListServices& people = *m_services.PeopleList;
    CTMGPlaceLoader& places = *people.Context.Places;
    CTMGEventLoader& events = *people.Context.Events;
    CTMGPersonLoader& persons = *people.Context.Persons;
    const CTMGTagTypes& tagTypes = *people.Context.TagTypes;
    if (!entry.PlaceFilter.Empty() && m_services.LogLine)
        m_services.LogLine("... PlaceFilter=" + entry.PlaceFilter.Describe());
    const CSetLong types = Utility::GetEventTypeFilter(entry.Entry(), tagTypes);
    // Either switch is enough; an entry cannot turn off the setting that holds for all items.
    const bool primaryOnly = m_services.PrimaryTagsOnly || entry.PrimaryOnly;
    std::optional<CQVFlagFilterFromXML> flag = FlagFilter(item, entry, people);

    // A principal passes the flag test only when his record can be read and his flag passes.
    const auto flagPasses = [&](int32_t person) {
        // The order of the tests matters: the person must be loaded before the flag of the current
        // person is tested. Callers must check first that there is a flag filter.
        return person > 0 && persons.LoadPerson(person) && flag->TestCurrentPerson();
    };
    const auto isTaken = [&](const CQVUMapEvent& event, int32_t type) {
        // A type filter decides alone: a type it names is taken even if the tag types exclude it.
        // Only an empty filter falls back to the general exclusions.
        if (types.Count() > 0 ? !types.Contains(type) : tagTypes.IsExcluded(type))
            return false;
        if (people.IncludeEvent && !people.IncludeEvent(0))
            return false;
        // One passing principal is enough. An event without principals fails as soon as a flag
        // filter is set.
        if (flag && !flagPasses(event.Per1) && !flagPasses(event.Per2))
            return false;
        // Stricter than the flag test: every principal present must pass, so one failing person of
        // a couple drops the event. Missing principals are skipped, and an event with none passes.
        if (primaryOnly)
            for (int32_t person : {event.Per1, event.Per2})
                if (person > 0 && !events.IsPrincipal(person, event.GRecNo))
                    return false;
        return true;
    };

    CStrings strings;
    const auto principalLink = [&](int32_t person, int32_t eventNo) -> std::string {
        if (!persons.LoadPerson(person))
            return {};
        // Prefers the name chosen for this event, for example a married name, and falls back to
        // the primary name when the event has none.
        if (!people.Context.Names->LoadNameForEvent(person, eventNo))
            people.Context.Names->LoadPrimaryName(person);
        // Escaped before it is put into the link, because the link takes its caption as HTML and
        // the result goes into the popup's markup.
        const std::string name = strings.HTMLText(people.Context.Names->FormatName(0));
        return people.PersonPageLink ? people.PersonPageLink(person, name) : name;
    };

    std::vector<CQVUMapPlace> found;
    CTMGLatLong latLong;
    // Formats against the place loader's current record, so one function serves the filter for
    // every place of the walk.
    const auto partText = [&places](const std::string& token) {
        return places.FormatByTemplate(token);
    };
    for (bool more = places.MoveFirst() && places.MoveNext(); more; more = places.MoveNext()) {
        // The coordinates are read first; a place without usable ones cannot be drawn and never
        // reaches the place filter.
        if (!latLong.Parse(places.GetRawPart(CTMGPlaceLoader::PartLatLong)) ||
            !entry.PlaceFilter.Passes(partText))
            continue;
        std::vector<CQVUMapEvent> taken;
        events.SeekEvents("PlaceNum", places.RecNo);
        while (events.NextEvent()) {
            CQVUMapEvent event;
            event.GRecNo = events.GRecNo;
            event.EventDate = events.EDate;
            event.SortDate = events.SrtDate;
            event.Per1 = events.Per1;
            event.Per2 = events.Per2;
            // The label stays empty when the entry hides labels.
            if (entry.ShowLabel)
                event.Label = tagTypes.GetName(events.EType);
            if (isTaken(event, events.EType))
                taken.push_back(std::move(event));
        }
        // A place whose events were all rejected gets no marker and is no point of the line.
        if (taken.empty())
            continue;
        CQVUMapPlace place;
        place.Name = places.FormatPlace();
        place.Point = latLong.JSPoint();
        // The date of the first event the table gave, which orders the connecting line.
        place.SortDate = taken.front().SortDate;
        // The memo formatter returns HTML, which is used as it is; without a formatter the comment
        // is plain text and must be escaped.
        if (entry.ShowComment && !places.Comment.empty())
            place.Text = "<div class=\"place-comment\">" +
                         (m_services.FormatMemo ? m_services.FormatMemo(places.Comment)
                                                : strings.HTMLText(places.Comment)) +
                         "</div>";
        place.Text += "<ul>";
        // Sorting yields indexes and leaves the events themselves in table order.
        for (std::size_t i : CQVUMapEvent::SortOrder(taken)) {
            const std::string date =
                people.PersonDate ? people.PersonDate->FormatTemplate(taken[i].EventDate) : "";
            place.Text += "<li>" + taken[i].PopupText(date, principalLink) + "</li>";
        }
        place.Text += "</ul>";
        found.push_back(std::move(place));
    }
    if (found.empty())
        return;

    // One order serves both the line and the markers, so with a line and numbered icons marker 1
    // stands at the line's first point, marker 2 at its second.
    const std::vector<std::size_t> order = CQVUMapPlace::SortOrder(found, !entry.AddLine);
    // A line needs two points; with a single place only the marker is written.
    if (entry.AddLine && found.size() >= 2) {
        std::string points;
        for (std::size_t i : order)
            points += (points.empty() ? "" : ",") + found[i].Point;
        sb.AppendLine("map.mapItems.addPolyline({'inItemList':false,'lineColor':" +
                      modQuorvel::ScriptString(entry.LineColor) + ",'lineWidth':" +
                      modQuorvel::ScriptString(entry.LineWidth) + ",'points':[" + points + "]});");
    }
    // Counts from 1 because NumberedIcon does, hence k - 1 as index. ScriptString supplies the
    // quotes of each text, while the point goes in bare. The coordinates option is written only to
    // turn them off.
    for (std::size_t k = 1; k <= order.size(); ++k) {
        const CQVUMapPlace& place = found[order[k - 1]];
        sb.AppendLine("map.mapItems.addMarker({'name':" + modQuorvel::ScriptString(place.Name) +
                      ", 'points':[" + place.Point + "],'iconName':" +
                      modQuorvel::ScriptString(entry.Numbered ? NumberedIcon(k) : entry.Icon) +
                      "," + (entry.ShowCoordinates ? "" : "'showCoordinates':false,") +
                      "'text':" + modQuorvel::ScriptString(place.Text) + "});");
    }
}
