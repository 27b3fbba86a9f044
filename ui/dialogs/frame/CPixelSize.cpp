/*
 * Builds the two element names from one prefix, so "thumb" reads and writes "thumb-width" and
 * "thumb-height".
 */
#include "ui/dialogs/frame/CPixelSize.h"

namespace {

void LoadText(XmlNode item, const std::string& name, std::string& value) {
    // A present but empty child still overwrites the value with "".
    if (const XmlNode child = item.FirstChildElement(name))
        value = child.Text();
}

} // namespace

void CPixelSize::Load(XmlNode item, std::string_view name) {
    LoadText(item, std::string(name) + "-width", Width);
    LoadText(item, std::string(name) + "-height", Height);
}

void CPixelSize::Save(XmlNode item, std::string_view name) const {
    item.AddElement(std::string(name) + "-width", Width);
    item.AddElement(std::string(name) + "-height", Height);
}
