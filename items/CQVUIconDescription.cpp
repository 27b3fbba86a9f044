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

// The button names the style sheets draw, in lower case, their classes and the character the
// site's style sheet draws for each (System.qvs, the icon legend).
struct LegendButton {
    std::string_view Name;
    std::string_view Class;
    std::string_view Glyph;
};

constexpr std::array<LegendButton, 20> ButtonClasses{{
    {"previous", "iconprev", "\u25C0"},
    {"next", "iconnext", "\u25B6"},
    {"up", "iconup", "\u25B2"},
    {"down", "icondown", "\u25BC"},
    {"fast rewind", "iconfrev", "\u23EA"},
    {"fast forward", "iconffwd", "\u23E9"},
    {"play", "iconplay", "\u25B6"},
    {"pause", "iconpause", "\u23F8"},
    {"left", "iconleft", "\u2190"},
    {"right", "iconright", "\u2192"},
    {"stop", "iconstop", "\u25A0"},
    {"record", "iconrecord", "\u25CF"},
    {"close extended", "iconclosex", "\u2716"},
    {"close", "iconclose", "\u2715"},
    {"plus", "iconplus", "+"},
    {"minus", "iconminus", "\u2212"},
    {"open", "iconopen", "\u25B8"},
    {"link", "iconlink", "\U0001F517"},
    {"list open", "iconlistopen", "\u25BE"},
    {"list close", "iconlistclose", "\u25B4"},
}};

std::string FileNameOnly(const std::string& path) {
    const auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace

std::string CQVUIconDescription::GetButtonClass(const std::string& name) {
    const std::string lower = Ascii::Lower(name);
    for (const LegendButton& button : ButtonClasses)
        if (lower == button.Name)
            return "iconlegend " + std::string(button.Class);
    return "iconlegend ";
}

std::string CQVUIconDescription::GetButtonGlyph(const std::string& name) {
    const std::string lower = Ascii::Lower(name);
    for (const LegendButton& button : ButtonClasses)
        if (lower == button.Name)
            return std::string(button.Glyph);
    return {};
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
