#pragma once

#include "narrative/NarrativeText.h"

#include <cstdint>
#include <string>

// The build's services that the sentence engine's link and citation codes use: person page
// addresses and links, and the citation marks of the current footnote table.
class ITMGSentenceHost {
public:
    virtual ~ITMGSentenceHost() = default;
    // The person whose entry is being written.
    virtual int32_t PersonPage_CurrentPerson() = 0;
    // Address of a person's entry ("" when the person has no page).
    virtual std::string PersonPage_HREF(int32_t person) = 0;
    virtual std::string PersonPage_HREF_by_RefID(int32_t refId) = 0;
    // Link markup to a person's entry; caption is HTML (already escaped), "" for the name.
    virtual std::string PersonPage_PageLink(int32_t refId, const std::string& caption) = 0;
    virtual std::string PersonPage_PageLink_Current() = 0;
    // The caption (HTML) linked to a person's entry by person number; the caption alone when
    // the person has no page. Hosts that can link to an entry on the same page override this.
    virtual std::string PersonPage_Link(int32_t person, const std::string& caption) {
        std::string href = PersonPage_HREF(person);
        if (href.empty())
            return caption;
        return "<a href=\"" + NarrativeText::EscapeText(href) + "\">" + caption + "</a>";
    }
    // The citation mark of a source (number 0 for none) with a detail text.
    virtual std::string EmbeddedMarker(int32_t sourceNumber, const std::string& detail) = 0;
};
