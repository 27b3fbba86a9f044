/*
 * Works in two halves that meet in the chart item's stored values. ImportChart finds the exported
 * picture and map beside the chart file, copies the picture and writes title, size and members
 * into the item. GetChartHtml later needs just those values, not the chart file or its exports,
 * and turns each member with usable coordinates into a positioned link. Anchors are stored
 * relative to the chart and become page-wide numbers through AnchorBase, which the caller sets
 * before and reads after the call.
 */
#include "charts/CQVVcfImport.h"

#include "charts/CQVChartTable.h"
#include "foundation/CStrings.h"
#include "foundation/FileFunctions.h"
#include "foundation/HtmlTagScanner.h"
#include "foundation/SettingsNumber.h"
#include "foundation/XML_Utilities.h"
#include "platform/base/Ascii.h"
#include "platform/base/QVError.h"
#include "platform/base/WholeFile.h"
#include "platform/base/Windows1252.h"
#include "platform/image/ImageInfoReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

namespace {

constexpr std::string_view PropertiesMarker = "[START VCF PROPERTIES]";
constexpr std::string_view ProjectProperty = "BuildDatabaseName";
constexpr int64_t PropertyStep = 500;

// A whole number written with an optional sign and blanks around it.
std::optional<int64_t> WholeNumber(std::string_view text) {
    // Text that is empty or all blanks is no number.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // std::from_chars accepts a minus sign but no plus sign, so the plus is taken off first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // Parsing into 32 bits makes a larger number fail. The result is handed back in 64 bits, so
    // differences between two such numbers, as in CoordsToStyle, cannot overflow.
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The person number in an area's link: its digits, when they make a number that fits.
std::string DigitsOf(std::string_view href) {
    // All digits of the link are joined and leading zeros are lost: "p007.htm" gives "7". No
    // digits, or a number beyond 32 bits, gives "0", which GetChartHtml treats as no person.
    std::string digits;
    for (const char c : href)
        if (c >= '0' && c <= '9')
            digits += c;
    const std::optional<int64_t> number = WholeNumber(digits);
    return number ? std::to_string(*number) : std::string("0");
}

// The image name inside url('...'): quotes, brackets, backslashes, "&" and controls become CSS
// escapes, so the name can neither end the string nor bring a character reference into the
// attribute.
std::string CssString(std::string_view text) {
    static constexpr std::string_view Special = "'\"()\\&<>";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || Special.find(c) != std::string_view::npos) {
            // The blank after the hex digits ends the CSS escape; without it a following letter
            // such as "a" would be read as part of the number. An opening bracket becomes "\28 ".
            // The longest result is four characters and the closing zero, so eight bytes are
            // enough.
            std::array<char, 8> hex{};
            std::snprintf(hex.data(), hex.size(), "\\%x ", byte);
            out += hex.data();
        } else {
            out += c;
        }
    }
    return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           Ascii::Lower(std::string(text.substr(0, prefix.size()))) ==
               Ascii::Lower(std::string(prefix));
}

} // namespace

// A chart file that is missing or too short is no error here: the block and the project both come
// out empty. ImportChart makes its own check and raises the error.
void CQVVcfImport::SetChartFile(const std::string& path) {
    m_chartFile = path;
    m_project = ReadProperties(ReadPropertyBlock(path));
}

std::string CQVVcfImport::SafeFileName(std::string_view path) {
    const CStrings strings;
    const std::string name = strings.FileName(path);
    std::string base = strings.FileBaseName(name);
    // Full stops are erased from the base alone; the one before the extension is put back below.
    std::erase_if(base, [](char c) { return c == '.' || c == ' '; });
    const std::string extension = strings.FileExtension(name);
    return strings.LowerCase(extension.empty() ? base : base + "." + extension);
}

// The block is searched for in the last n + 1 bytes of the file for n = 500, 1000, ... while n
// is below the file's length; the first of these tails that holds the marker gives the text
// from its first marker on. The file's tail is read once: the marker nearest the end decides
// which tail that is.
std::string CQVVcfImport::ReadPropertyBlock(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    in.seekg(0, std::ios::end);
    const int64_t length = in.tellg();
    if (length <= PropertyStep)
        return {};
    // The largest multiple of 500 below the length. A file of 1200 bytes gives 1000, so its last
    // 1001 bytes are read from offset 199. Since the multiple is below the length, the seek offset
    // is never negative.
    const int64_t largest = (length - 1) / PropertyStep * PropertyStep;
    std::string raw(static_cast<std::size_t>(largest + 1), '\0');
    in.seekg(length - largest - 1);
    in.read(raw.data(), static_cast<std::streamsize>(raw.size()));
    if (!in)
        return {};
    std::string text;
    // Zero bytes are dropped so that the marker is also found where they stand between its
    // characters. For each kept character rawOffset holds its place in the raw bytes, since the
    // tail sizes count raw bytes and not kept ones.
    std::vector<std::size_t> rawOffset;
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (raw[i] != '\0') {
            text += raw[i];
            rawOffset.push_back(i);
        }
    const std::size_t last = text.rfind(PropertiesMarker);
    if (last == std::string::npos)
        return {};
    // Bytes from the last marker to the end of the file. The tail that first holds it has the
    // smallest n with n + 1 at least this large: 501 gives n = 500, 700 gives n = 1000. It cannot
    // exceed the part already read.
    const auto needed = static_cast<int64_t>(raw.size() - rawOffset[last]);
    const int64_t n =
        std::max(PropertyStep, (needed - 1 + PropertyStep - 1) / PropertyStep * PropertyStep);
    const auto windowStart = static_cast<std::size_t>(static_cast<int64_t>(raw.size()) - n - 1);
    // Turns the tail's raw start into a position in the filtered text. The search from there
    // always succeeds, because the last marker lies in the tail, but an earlier marker in the same
    // tail is taken first.
    const auto from = static_cast<std::size_t>(
        std::lower_bound(rawOffset.begin(), rawOffset.end(), windowStart) - rawOffset.begin());
    return Windows1252::ToUtf8(std::string_view(text).substr(text.find(PropertiesMarker, from)));
}

// Splits the block at "|" and lets a later match overwrite an earlier one. "[START VCF
// PROPERTIES]|BuildDatabaseName=Smith|" gives "Smith".
std::string CQVVcfImport::ReadProperties(std::string_view block) {
    std::string project;
    std::size_t start = 0;
    while (start <= block.size()) {
        std::size_t end = block.find('|', start);
        if (end == std::string_view::npos)
            end = block.size();
        std::string_view part = block.substr(start, end - start);
        if (StartsWithNoCase(part, ProjectProperty)) {
            // The name and one separator character.
            std::size_t at = ProjectProperty.size();
            if (at < part.size())
                ++at;
            // The block is UTF-8 by now, so a separator outside ASCII takes several bytes. Its
            // continuation bytes are skipped too, or the project name would begin in the middle of
            // a character.
            while (at < part.size() && (static_cast<unsigned char>(part[at]) & 0xC0) == 0x80)
                ++at;
            project = std::string(part.substr(at));
        }
        start = end + 1;
    }
    return project;
}

std::string CQVVcfImport::ReadMapTitle(std::string_view html) {
    std::string title;
    for (HtmlTagScanner scanner(html); !scanner.AtEnd();) {
        // Tested before Next moves the scanner on. The title is the text directly after the start
        // tag; an empty title element is passed over and the search goes on.
        const bool titleTag =
            scanner.IsTag() && !scanner.IsEndTag() && scanner.TagName() == "title";
        scanner.Next();
        if (titleTag && !scanner.AtEnd() && !scanner.IsTag()) {
            title = std::string(scanner.Text());
            break;
        }
    }
    std::replace(title.begin(), title.end(), '_', ' ');
    return CStrings().FileBaseName(title);
}

// Every area directly after the map tag is a member, whatever text lies between two areas;
// the first other tag ends the map.
void CQVVcfImport::ParseImageMap(std::string_view html, XmlNode item) {
    HtmlTagScanner scanner(html);
    while (!scanner.AtEnd() &&
           !(scanner.IsTag() && !scanner.IsEndTag() && scanner.TagName() == "map"))
        scanner.Next();
    // Without a map element the item gets no members.
    if (scanner.AtEnd())
        return;
    int32_t anchor = 1;
    for (scanner.Next(); !scanner.AtEnd(); scanner.Next()) {
        // Text and closing area tags are stepped over, so both "<area>" and "<area></area>" are
        // read.
        if (!scanner.IsTag() || (scanner.IsEndTag() && scanner.TagName() == "area"))
            continue;
        if (scanner.IsEndTag() || scanner.TagName() != "area")
            break;
        // The "alt" text is preferred and "title" stands in when it is empty.
        std::string text = scanner.AttributeValue("alt");
        if (text.empty())
            text = scanner.AttributeValue("title");
        XmlNode member = XML_Utilities::XML_AddElement(item, "member", text);
        member.SetAttribute("id", DigitsOf(scanner.AttributeValue("href")));
        // Numbers run from 1 within the chart, whatever page it lands on; GetChartHtml adds the
        // page's base to them.
        member.SetAttribute("anchor", std::to_string(anchor++));
        member.SetAttribute("coords", scanner.AttributeValue("coords"));
    }
}

std::optional<std::string> CQVVcfImport::CoordsToStyle(std::string_view coords) {
    std::array<int64_t, 4> value{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        std::size_t end = coords.find(',', start);
        // A comma must follow each of the first three numbers and none may follow the fourth, so
        // "1,2,3" fails at the third number and "1,2,3,4,5" at the fourth.
        if ((end == std::string_view::npos) != (i == value.size() - 1))
            return std::nullopt;
        if (end == std::string_view::npos)
            end = coords.size();
        const std::optional<int64_t> number = WholeNumber(coords.substr(start, end - start));
        if (!number)
            return std::nullopt;
        value[i] = *number;
        start = end + 1;
    }
    // Both corners belong to the area, hence the + 1: "10,20,109,49" gives left 10, top 20, width
    // 100 and height 30.
    return "left:" + std::to_string(value[0]) + "px;top:" + std::to_string(value[1]) +
           "px;width:" + std::to_string(value[2] - value[0] + 1) +
           "px;height:" + std::to_string(value[3] - value[1] + 1) + "px;";
}

// The names must match what ImportChart and ParseImageMap write. A new stored value has to be
// added here as well, or a second import would leave the old one beside the new.
void CQVVcfImport::RemoveChartData(XmlNode item) {
    for (const std::string_view name :
         {"title", "chart-image", "chart-width", "chart-height", "member"})
        for (XmlNode child : item.SelectNodes(name))
            item.RemoveChild(child);
}

void CQVVcfImport::Report(const std::string& description) const {
    if (ReportError)
        ReportError(
            QVError(-1, description, QVError::SourceText("CQVVcfImport", "ImportChart", "")));
}

// The folder is searched rather than the name tried, so that "Tree.vc2" finds "TREE.JPG" where the
// file system tells letter case apart. A folder that cannot be opened gives an empty path, and a
// chart path without a folder means the current one.
std::filesystem::path CQVVcfImport::ExportedFile(std::string_view extension) const {
    const std::filesystem::path chart(m_chartFile);
    const std::string wanted = Ascii::Lower(chart.stem().string() + std::string(extension));
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(
             chart.has_parent_path() ? chart.parent_path() : ".", error))
        if (entry.is_regular_file(error) &&
            Ascii::Lower(entry.path().filename().string()) == wanted)
            return entry.path();
    return {};
}

// Every step that can make the import return false comes before RemoveChartData, so a reported
// failure leaves the item's earlier values as they were. A missing file name or chart file raises
// an error instead, also before any change.
bool CQVVcfImport::ImportChart(XmlNode item) {
    const std::string source = QVError::SourceText("CQVVcfImport", "ImportChart", "");
    if (m_chartFile.empty())
        throw QVError(-1, "No filename specified", source);
    if (!std::filesystem::is_regular_file(m_chartFile))
        throw QVError(-1, "File " + m_chartFile + " does not exist", source);

    const std::filesystem::path exportedPicture = ExportedFile(".jpg");
    const std::filesystem::path exportedMap = ExportedFile(".htm");
    const std::string base = std::filesystem::path(m_chartFile).stem().string();
    // When both exports are missing, the message names the picture.
    if (exportedPicture.empty() || exportedMap.empty()) {
        Report("The chart " + m_chartFile + " has no exported " +
               (exportedPicture.empty() ? base + ".jpg (picture)" : base + ".htm (image map)") +
               " beside it. Export the chart as a JPEG image map with Visual Chartform, then "
               "import it again.");
        return false;
    }
    const std::string html =
        FileFunctions::ReadTextFileBom(exportedMap.string(), FileFunctions::TextFormat::Ansi);
    // The exported picture can already be this very file, when the chart lies in the input folder
    // under a name that needs no change. The equivalence test below then skips the copy of the
    // file onto itself; if the target does not exist yet, the test is false and the copy is made.
    const std::filesystem::path picture = InputFolder / SafeFileName(base + ".jpg");
    std::error_code error;
    // The copy replaces only an earlier import's copy; the user's own picture stays.
    if (!std::filesystem::equivalent(exportedPicture, picture, error) &&
        !WholeFile::Copy(exportedPicture, picture, true, error)) {
        Report("The picture " + exportedPicture.string() + " could not be copied to " +
               picture.string() + ": " + error.message());
        return false;
    }

    // A title already in the item wins over the map's. It has to be read here, because
    // RemoveChartData deletes it and it is then written again.
    std::string title = XML_Utilities::XML_GetInnerText(item, "title", "");
    if (title.empty())
        title = ReadMapTitle(html);
    RemoveChartData(item);
    if (!title.empty())
        XML_Utilities::XML_AddElement(item, "title", title);
    int32_t width = 0;
    int32_t height = 0;
    // A picture whose size cannot be read does not fail the import; width and height are stored as
    // 0.
    if (!ImageInfoReader().ReadSize(picture.string(), width, height))
        width = height = 0;
    XML_Utilities::XML_AddElement(item, "chart-image", picture.filename().string());
    XML_Utilities::XML_AddElement(item, "chart-width", std::to_string(width));
    XML_Utilities::XML_AddElement(item, "chart-height", std::to_string(height));
    ParseImageMap(html, item);
    return true;
}

std::string CQVVcfImport::GetChartHtml(CQVChartTable& chartTable, XmlNode item) {
    const CStrings strings;
    // Kept apart from AnchorBase, which grows in the loop; adding each member's number to the
    // growing value would count the earlier ones twice. With a base of 20 and members 1 to 3 the
    // ids are a21 to a23.
    const int32_t first = AnchorBase;
    const std::string image = XML_Utilities::XML_GetText(item, "chart-image", "");
    // A missing or unreadable size counts as 0. Both values stay in the object for Width and
    // Height.
    m_width =
        SettingsNumber::ParseLong(XML_Utilities::XML_GetText(item, "chart-width", "0")).value_or(0);
    m_height = SettingsNumber::ParseLong(XML_Utilities::XML_GetText(item, "chart-height", "0"))
                   .value_or(0);
    std::string html;
    html.reserve(16384);
    // The image name is escaped twice: first for the CSS string, then, with the whole style, for
    // the HTML attribute around it.
    html += "<div class=\"cf\" style=\"" +
            strings.HTMLText("padding:0;width:" + std::to_string(m_width) +
                             "px;height:" + std::to_string(m_height) +
                             "px;background-repeat:no-repeat;background-image:url('" +
                             CssString(image) + "')") +
            "\">\r\n";
    for (XmlNode member : item.SelectNodes("member")) {
        const std::string coords = member.Attribute("coords").value_or("");
        const std::optional<std::string> style = CoordsToStyle(coords);
        if (!style) {
            if (ReportError)
                ReportError(QVError(-1,
                                    "Chart area \"" + member.Text() +
                                        "\" was left out: its coordinates \"" + coords +
                                        "\" are not four whole numbers.",
                                    QVError::SourceText("CQVVcfImport", "GetChartHtml", "")));
            continue;
        }
        const int32_t n =
            first + SettingsNumber::ParseLong(member.Attribute("anchor").value_or("0")).value_or(0);
        AnchorBase = std::max(AnchorBase, n);
        html += "\r\n<a class=\"vcfa\" id=\"a" + std::to_string(n) + "\" style=\"" + *style + "\"";
        const int32_t person =
            SettingsNumber::ParseLong(member.Attribute("id").value_or("0")).value_or(0);
        // A person number of 0, no callback or an empty address leaves the area without a link and
        // without a table row. The area keeps its id and its title text.
        const std::string href = person > 0 && PersonPage_HREF ? PersonPage_HREF(person) : "";
        if (!href.empty()) {
            chartTable.AddRow(person, 0, n, n, 0, "", true, "");
            html += " href=\"" + strings.HTMLText(href) + "\"";
        }
        const std::string text = member.Text();
        if (!text.empty())
            html += " title=\"" + strings.HTMLText(text) + "\"";
        html += "></a>\r\n";
    }
    html += "</div>";
    // Moves on from the highest id used: after a21 to a23 the base is 24, so the next chart's
    // first member becomes a25.
    ++AnchorBase;
    return html;
}
