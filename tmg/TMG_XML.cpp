#include "tmg/TMG_XML.h"

namespace TMG_XML {

void ExhibitXML(const CTMGExtExhibitLoader&, CStringBuilder&, int32_t, std::string_view,
                std::string_view) {}

} // namespace TMG_XML
