#pragma once

#include "sitedef/XmlDoc.h"

#include <string>

// One link item in a small values document, as the window hands it to a dialog: a working
// copy whose parent does not matter and that carries "root-item".
inline XmlDoc LinkItemDocument(const std::string& itemXml) {
    return XmlDoc::FromString("<working-copy>" + itemXml + "</working-copy>", "test");
}

// A new item, as the window and the sub-item lists hand it to a dialog: the root element of
// a document of its own.
inline XmlDoc NewItemDocument(const std::string& itemXml) {
    return XmlDoc::FromString(itemXml, "test");
}

// The item of either document.
inline XmlNode LinkItem(const XmlDoc& document) {
    const XmlNode root = document.Root();
    return root.Name() == "working-copy" ? root.FirstChildElement("item") : root;
}
