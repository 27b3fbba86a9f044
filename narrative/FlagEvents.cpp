/*
 * Turns the enabled flag event items of the site definition into virtual tag types and into loaded
 * events. Labels and events come from the same selection, so for an unchanged document the label
 * and the event at one position belong to the same item.
 */
#include "narrative/FlagEvents.h"

#include "foundation/XML_Utilities.h"
#include "platform/xml/XmlNode.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTagTypes.h"

namespace {

const char* const ItemsPath = "//s[n='Flags']/p[n='Flag Events']/item[enabled='1']";

} // namespace

namespace FlagEvents {

std::vector<std::string> Flags_EventLabels(CQVDFile& sdf) {
    std::vector<std::string> labels;
    for (const XmlNode& item : sdf.Documents().Values().Select(XmlNode(), ItemsPath))
        labels.push_back(XML_Utilities::XML_GetMultilineText(item, "label", ""));
    return labels;
}

void Flags_AddVirtualTagTypes(CQVDFile& sdf, CTMGTagTypes& tagTypes) {
    // The old virtual types go first, so a repeated call replaces them and does not pile them up.
    tagTypes.RemoveVirtualTagTypes();
    for (const std::string& label : Flags_EventLabels(sdf))
        tagTypes.AddVirtualTagType(CTMGTagTypes::GroupOther, label, label);
}

std::vector<std::unique_ptr<CQVFlagEvent>> Flags_LoadEvents(CQVDFile& sdf, CTMGDB& db,
                                                            CTMGPersonLoader& persons,
                                                            const CTMGTagTypes& tagTypes) {
    std::vector<std::unique_ptr<CQVFlagEvent>> events;
    for (const XmlNode& item : sdf.Documents().Values().Select(XmlNode(), ItemsPath)) {
        // Each event is loaded before it joins the list, so an error in Load leaves the caller no
        // partial list.
        auto event = std::make_unique<CQVFlagEvent>(db);
        event->Load(item, persons, tagTypes);
        events.push_back(std::move(event));
    }
    return events;
}

} // namespace FlagEvents
