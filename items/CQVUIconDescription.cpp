#include "items/CQVUIconDescription.h"

#include "foundation/CStrings.h"
#include "foundation/HtmlLinks.h"
#include "media/CImageUtility.h"
#include "platform/base/Ascii.h"
#include "sitedef/XmlDoc.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

// The button names the style sheets draw, in lower case, and their classes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> ButtonClasses{{
    {"previous", "iconprev"},
    {"next", "iconnext"},
    {"up", "iconup"},
    {"down", "icondown"},
    {"fast rewind", "iconfrev"},
    {"fast forward", "iconffwd"},
    {"play", "iconplay"},
    {"pause", "iconpause"},
    {"left", "iconleft"},
    {"right", "iconright"},
    {"stop", "iconstop"},
    {"record", "iconrecord"},
    {"close extended", "iconclosex"},
    {"close", "iconclose"},
    {"plus", "iconplus"},
    {"minus", "iconminus"},
    {"open", "iconopen"},
    {"link", "iconlink"},
    {"list open", "iconlistopen"},
    {"list close", "iconlistclose"},
}};

std::string FileNameOnly(const std::string& path) {
    const auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace

std::string CQVUIconDescription::GetButtonClass(const std::string& name) {
    const std::string lower = Ascii::Lower(name);
    for (const auto& [button, cls] : ButtonClasses)
        if (lower == button)
            return "iconlegend " + std::string(cls);
    return "iconlegend ";
}

std::string CQVUIconDescription::GetSubPageContent(XmlNode item, CScriptPage&, const std::string&) {
    XmlNode typeNode = item.FirstChildElement("type");
    const std::string type = typeNode ? typeNode.Text() : std::string("Image");
    const std::string title = XmlDoc::ChildText(item, "title");
    // A button icon is drawn as the pages' own buttons are, but it is a picture of one: it
    // does nothing, so it is no button, and a screen reader names it by its title.
    const std::string icon = type == "Image" ? ImageIcon(title)
                                             : "<span class=\"" + GetButtonClass(title) +
                                                   "\" role=\"img\" aria-label=\"" +
                                                   CStrings().HTMLText(title) + "\"></span>";
    return "<tr><td class=\"icondesc-icon\">" + icon + "</td><td>" + TextCrLf(item, "description") +
           "</td></tr>\r\n";
}

std::string CQVUIconDescription::ImageIcon(const std::string& graphicName) const {
    if (graphicName.empty() || Ascii::Lower(graphicName) == "none" || !m_services.GraphicPath ||
        !m_services.Images)
        return {};
    const std::string path = m_services.GraphicPath(graphicName);
    int32_t width = 0;
    int32_t height = 0;
    if (path.empty() || !m_services.Images->GetImageSize(path, width, height))
        return {};
    LinkSettings settings;
    settings.tagClose = m_services.TagClose;
    return Preferences::ImgTag(CStrings().HTMLText(FileNameOnly(path)),
                               "class=\"icon\" width=\"" + std::to_string(width) + "\" height=\"" +
                                   std::to_string(height) + "\"",
                               settings);
}
