#pragma once

#include "platform/xml/XmlNode.h"

#include <string>

class CScriptPage;

// Turns a "Web Font" item into its family in the page's web-font request.
class CQVWebFont {
public:
    // The item's family: its "code", then ":" and the "code" attributes of its "variant"
    // children joined by "," when it has any ("Lobster", "Open+Sans:400,700italic").
    static std::string FamilyRequest(XmlNode item);
    // Adds the item's family to the page's web fonts.
    static void AddToPage(XmlNode item, CScriptPage& page);
};
