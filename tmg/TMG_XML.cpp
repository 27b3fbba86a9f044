/*
 * Writes an exhibit as one XML element from the record the loader already holds; nothing is loaded
 * or moved here. ExhibitXML builds the attributes, opens the element, lets WriteValues add the
 * child values if the mode asks for them, then adds the inner text and closes.
 */
#include "tmg/TMG_XML.h"

#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/XML_Utilities.h"
#include "tmg/CTMGExtExhibitLoader.h"

#include <string>

namespace TMG_XML {

namespace {

std::string Flag(bool on) {
    return on ? "1" : "0";
}

void WriteValues(const CTMGExtExhibitLoader& loader, CStringBuilder& builder) {
    using XML_Utilities::XML_WriteValue;
    XML_WriteValue(builder, "type", loader.GetTypeName());
    XML_WriteValue(builder, "name", loader.XName);
    XML_WriteValue(builder, "caption", loader.Caption);
    XML_WriteValue(builder, "description", loader.Descript);
    XML_WriteValue(builder, "filename", loader.FilePath);
    if (loader.ExhType == CTMGExtExhibitLoader::TypeImage) {
        // Both sizes must be known, since one alone would give no usable proportions.
        if (loader.Width > 0 && loader.Height > 0) {
            XML_WriteValue(builder, "width", std::to_string(loader.Width));
            XML_WriteValue(builder, "height", std::to_string(loader.Height));
        }
        // The map's HTML is written only along with the name it goes by.
        if (!loader.MapName.empty()) {
            XML_WriteValue(builder, "mapname", loader.MapName);
            XML_WriteValue(builder, "maphtml", loader.MapHTML);
        }
    }
    XML_WriteValue(builder, "htmldoc", loader.LinkDocument);
}

} // namespace

void ExhibitXML(const CTMGExtExhibitLoader& loader, CStringBuilder& builder, int32_t mode,
                std::string_view extraAttributes, std::string_view innerText) {
    using XML_Utilities::XML_Attribute;
    // The names below carry a leading blank to part them from what stands before. With no extra
    // attributes the first blank is surplus, hence the trim.
    std::string attributes(extraAttributes);
    attributes += XML_Attribute(" p", Flag(loader.Primary));
    attributes += XML_Attribute(" id", std::to_string(loader.RecNo));
    attributes += XML_Attribute(" isalt", Flag(loader.IsAlternate));
    attributes += XML_Attribute(" isdoc", Flag(loader.IsDocument));
    // The builder puts its own blank between the name and the attributes.
    const std::string_view text = CStrings::Trim(attributes);

    builder.OpenElement("exhibit", text);
    if (mode == 1 || mode == 2)
        WriteValues(loader, builder);
    // The inner text goes through XMLText, unlike extraAttributes, which the caller must supply as
    // finished XML.
    if ((mode == 0 || mode == 1) && !innerText.empty())
        builder.Append(CStrings().XMLText(innerText));
    builder.CloseElement("exhibit");
}

} // namespace TMG_XML
