#pragma once

#include <cstdint>
#include <string_view>

class CStringBuilder;
class CTMGExtExhibitLoader;

namespace TMG_XML {

// Appends one "exhibit" element for the exhibit the loader holds. mode 0: the inner text only;
// 1: the typed values, then the inner text; 2: the typed values only; any other mode: the
// attributes alone. extraAttributes go first, unchanged (for example ` type="image" pos="embed"`).
void ExhibitXML(const CTMGExtExhibitLoader& loader, CStringBuilder& builder, int32_t mode,
                std::string_view extraAttributes, std::string_view innerText);

} // namespace TMG_XML
