// The procedures of Utility that read user items of the Site Definition File and build the
// chart legends.
#include "foundation/CStrings.h"
#include "foundation/Utility.h"
#include "platform/base/Utf8.h"

namespace Utility {

std::string ClearStyle(XmlNode itemNode) {
    const CStrings strings;
    // A missing "clear" value takes the default "None", which lower-cases to "none" and so adds no
    // style; "Left" gives "clear:left;".
    const std::string value =
        strings.LowerCase(XML_Utilities::XML_GetText(itemNode, "clear", "None"));
    if (value == "none")
        return {};
    return "clear:" + value + ";";
}

std::string PathBelowInputFolder(std::string_view path, std::string_view inputFolder) {
    const CStrings strings;
    // The head is cut by characters, not bytes, because lower-casing can change a character's byte
    // length. The rest comes from the original path with its letter case kept: folder "C:\Site\"
    // and path "c:\site\Img\a.jpg" give "Img\a.jpg".
    const std::size_t folderChars = Utf8::Length(inputFolder);
    const std::string_view head = Utf8::Substr(path, 0, folderChars);
    if (Utf8::Length(head) != folderChars ||
        strings.LowerCase(head) != strings.LowerCase(inputFolder))
        return {};
    return std::string(path.substr(head.size()));
}

std::string RelativeURL(std::string_view path, std::string_view inputFolder) {
    const CStrings strings;
    const std::string below = PathBelowInputFolder(path, inputFolder);
    // Empty means either a file elsewhere or a path equal to the folder; both fall through to the
    // bare file name.
    if (!below.empty())
        return strings.Replace(below, "\\", "/");
    return strings.FileName(path);
}

std::string DescribePropertyNode(XmlNode node) {
    const std::string title = XML_Utilities::XML_GetText(node, "title", "");
    std::string lastName;
    // Climbs from the node itself to the nearest "p" element, while the title stays that of the
    // starting node. Without a "p", lastName ends as the outermost element's name.
    for (XmlNode at = node; at && at.NodeType() == XmlNode::ElementNode; at = at.Parent()) {
        lastName = at.Name();
        if (lastName == "p")
            return XML_Utilities::XML_GetText(at, "n", "") +
                   (title.empty() ? " property " : " entry ") + title;
    }
    return lastName + title;
}

std::string LegendHTML(std::string_view legendClass, std::span<const std::string> labels,
                       std::span<const std::string> classes, std::string_view boxPrefix) {
    std::string html = "<div class=\"legend legend" + std::string(legendClass) + "\">";
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // The labels set the number of boxes; a label beyond the end of classes gets the prefix
        // alone.
        const std::string& cls = i < classes.size() ? classes[i] : std::string();
        html +=
            "<div class=\"" + std::string(boxPrefix) + cls + " legendbox\">" + labels[i] + "</div>";
    }
    html += "<div class=\"stretch\"></div></div>\r\n";
    return html;
}

std::string EventFilterMode(XmlNode itemNode) {
    const CStrings strings;
    // Lower-cased because GetEventTypeFilter compares the result with lower-case words.
    return strings.LowerCase(XML_Utilities::XML_GetText(itemNode, "event-filter", "selected"));
}

} // namespace Utility
