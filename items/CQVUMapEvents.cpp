/*
 * Reads the settings of one events entry from its XML element into plain fields when constructed.
 */
#include "items/CQVUMapEvents.h"

#include "platform/base/Ascii.h"
#include "sitedef/XmlDoc.h"

CQVUMapEvents::CQVUMapEvents(XmlNode entry) : PlaceFilter(entry), m_entry(entry) {
    Title = XmlDoc::ChildText(entry, "title");
    Icon = XmlDoc::ChildText(entry, "icon");
    // Case is ignored, and Icon keeps the text as it was written.
    Numbered = Ascii::Lower(Icon) == "numbered";
    // Missing switches take the given default, but a present one counts as on only for "1"; "true"
    // turns it off.
    ShowLabel = XmlDoc::ChildText(entry, "show-label", "1") == "1";
    ShowCoordinates = XmlDoc::ChildText(entry, "show-coordinates", "1") == "1";
    ShowComment = XmlDoc::ChildText(entry, "show-comment", "0") == "1";
    PrimaryOnly = XmlDoc::ChildText(entry, "primary-only", "0") == "1";
    AddLine = XmlDoc::ChildText(entry, "add-line") == "1";
    LineColor = XmlDoc::ChildText(entry, "line-color");
    LineWidth = XmlDoc::ChildText(entry, "line-width");
    FlagLabel = XmlDoc::ChildText(entry, "flag-label");
}

bool CQVUMapEvents::IsEventsEntry(XmlNode element) {
    return XmlDoc::Name(element) == "map-item" && XmlDoc::Attr(element, "t") == "events";
}
