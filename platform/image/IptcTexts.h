#pragma once

#include <string>

// The IPTC texts of an image that the program shows: each is empty when the file has none.
// Values come from the IPTC record, or from the equivalent XMP property when the record
// lacks one (most current photo tools write both, some only XMP).
struct IptcTexts {
    std::string caption;             // Caption/Abstract
    std::string writer;              // Writer/Editor of the caption
    std::string byline;              // the first By-line (creator)
    std::string copyright;           // Copyright Notice
    std::string dateCreated;         // Date Created, as YYYY-MM-DD
    std::string specialInstructions; // Special Instructions
};
