#pragma once

#include "platform/xml/XmlNode.h"

#include <string>

class CScriptPage;
class CStringBuilder;
class XmlDoc;

// What differs between the outside map libraries that draw a map item in the visitor's
// browser: which library the page loads, how the map object is made and how it is started.
// A service writes script only; the map item writes the map's box and list. Services keep no
// state: the map item makes a fresh one for every map it writes.
//
// Every value of the site file that a service writes into the page script goes in as a
// script string literal or as a checked number, so no setting can end the script early.
class IMapService {
public:
    virtual ~IMapService() = default;

    // The head of the start function "addmap" + id and the statement that makes the map.
    virtual void MapOpen(CStringBuilder& sb, XmlNode item) = 0;
    // The list refresh (when the item shows one), the end of the function and its start.
    virtual void MapClose(CStringBuilder& sb, XmlNode item) = 0;
    // Hands the script of one map to the page.
    virtual void AddScriptToPage(CScriptPage& page, const CStringBuilder& sb, XmlNode item) = 0;
    // Adds the service's library to the page; the map item calls it once per page.
    virtual void PageInitialization(CStringBuilder& sb, XmlNode item, CScriptPage& page) = 0;
    virtual std::string ServiceCode() const = 0;

    // The item's id as it stands in script names and element ids ("addmapui7", "mapui7"):
    // only ASCII letters, digits and "_" are kept, so the id is always a valid name part.
    static std::string ScriptId(XmlNode item);
    // A zoom level as a bare number when it is a whole number, else as a string literal.
    static std::string ZoomScript(XmlNode item);
    // The text of the first site property of that name, in any section; "" when there is none.
    static std::string SiteProperty(const XmlDoc& values, const std::string& name);
};
