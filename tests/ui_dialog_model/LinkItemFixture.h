#pragma once

#include "sitedef/XmlDoc.h"

#include <string>

// One link item in a small values document, as the window hands it to a dialog: a working
// copy whose parent does not matter and that carries "root-item".
inline XmlDoc LinkItemDocument(const std::string& itemXml) {
    return XmlDoc::FromString("<working-copy>" + itemXml + "</working-copy>", "test");
}

inline XmlNode LinkItem(const XmlDoc& document) {
    return document.Root().FirstChildElement("item");
}
