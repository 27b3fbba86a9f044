#include "pages/CQVPlaceLinks.h"

#include "narrative/CTMGSentenceFormat.h"
#include "narrative/NarrativeText.h"
#include "pages/CQVSiteSearch.h"
#include "tmg/CTMGPlaceIndex.h"
#include "tmg/CTMGPlaceLoader.h"

#include <string_view>

std::string CQVPlaceLinks::PlaceFormatWithLink(CTMGPlaceLoader& places, bool addComma,
                                               bool addMarker) {
    const std::string formatted = places.FormatPlace();
    // Escaped before the printer codes become markup, as the sentences do it.
    std::string text = NarrativeText::EscapeText(formatted);
    if (Formatter)
        text = Formatter->FormatText(text);
    if (!text.empty() && text.back() == ',')
        text.pop_back();
    if (text.empty())
        return {};
    const bool hasComma = text.find(',') != std::string::npos;
    CTMGPlaceIndex* index = PlaceIndex ? PlaceIndex() : nullptr;
    if (index && index->FindPlaceID(places.RecNo) && index->Selected()) {
        text = "<a href=\"" + m_settings.URLPrefix + "pd" + std::to_string(index->Page) +
               m_settings.PageSuffix + "#i" + std::to_string(index->IndexID) + "\">" + text +
               "</a>";
    }
    text += RememberedMapLinks(places, formatted);
    if (addMarker)
        text += '\x01';
    if (addComma && hasComma)
        text += ',';
    return text;
}

void CQVPlaceLinks::SetMapLinks(MapLinkMaker mapLinks) {
    m_makeMapLinks = std::move(mapLinks);
    m_mapLinks.Clear();
}

const std::string& CQVPlaceLinks::RememberedMapLinks(CTMGPlaceLoader& places,
                                                     const std::string& formatted) {
    // The form is part of the slot's choice: "full, then short" writes a place both ways.
    const std::size_t key =
        std::hash<std::string_view>{}(formatted) ^ static_cast<uint32_t>(places.RecNo);
    MapLinksOfPlace& slot = m_mapLinks.SlotFor(key);
    if (slot.Loader != &places || slot.RecNo != places.RecNo || slot.Formatted != formatted)
        slot = {&places, places.RecNo, formatted, GetPersonEntryMapLinks(places)};
    return slot.Links;
}

std::string CQVPlaceLinks::GetPersonEntryMapLinks(CTMGPlaceLoader& places) {
    return m_makeMapLinks ? m_makeMapLinks(places) : std::string();
}

void CQVPlaceLinks::PlaceReference(int32_t placeNumber) {
    if (!Search || !Search->Places() || !SearchPlaceLoader)
        return;
    // The search data's "show excluded place data" needs no switch here: place parts keep a
    // leading dash as part of their name ("-am-Main"), so no place text is excluded data and
    // the search lists each place as the pages show it.
    if (SearchPlaceLoader->LoadPlace(placeNumber))
        Search->AddPlace(*SearchPlaceLoader);
}
