/*
 * Turns a stored map item into the values a dialog edits and back again, and makes HTML pages from
 * those values. LoadItem fills m_map, the frame's title and enabled flag, the point and a working
 * copy of the entries; SaveItem writes all of these out. PageText runs SaveItem on a scratch copy,
 * so a page shows the current edits before they are stored. Text coming back from the editor page
 * goes through ParseMapDetails first and reaches m_map through ApplyMapDetails.
 */
#include "ui/dialogs/maps/CMapDialogModel.h"

#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/CTextLines.h"
#include "foundation/TextToolkit.h"
#include "media/CQVMapGoogle.h"
#include "platform/base/Ascii.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/QVError.h"
#include "platform/base/WholeFile.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace {

// The number has to fill the whole text: "12" and "-5" parse, while "", " 12", "12px" and a value
// too large for 32 bits give nothing. Callers that allow blanks trim them first.
std::optional<int32_t> WholeNumber(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

// Digits only, as the size boxes take them; "0" for anything else.
std::string PixelSize(const std::string& text) {
    const std::optional<int32_t> value = WholeNumber(text);
    // Rebuilding the text from the number means just digits reach the page's style attribute:
    // "640" stays, "007" becomes "7", and "-5" or "50%" becomes "0".
    return std::to_string(value && *value > 0 ? *value : 0);
}

[[noreturn]] void Fail(const std::error_code& error, const std::string& detail,
                       const char* source) {
    // An error value of 0 is replaced by 1, so the exception carries a nonzero code even if the
    // failed call set no error.
    throw QVError(error.value() ? error.value() : 1, error.message() + detail, source);
}

// The bytes are returned as read, without conversion. The optional gives no reason for a failure,
// so a failed read is reported with the no_such_file_or_directory code.
std::string ReadUtf8(const std::filesystem::path& path) {
    std::optional<std::string> bytes = WholeFile::Read(path);
    if (!bytes)
        Fail(std::make_error_code(std::errc::no_such_file_or_directory),
             " reading " + path.string(), "GetFileContents");
    return std::move(*bytes);
}

} // namespace

// Language names match in upper or lower case, so "dutch" gives zoom 7; an unlisted or empty
// language gets the last view, at zoom 3. Center points to a string literal and stays valid after
// the call.
CMapDialogModel::LanguageView CMapDialogModel::DefaultView(std::string_view siteLanguage) {
    static constexpr struct {
        const char* Language;
        LanguageView View;
    } views[] = {
        {"DUTCH", {"52.133488,5.29541", 7}},       {"ENGLISHUK", {"54.952386,-4.394531", 5}},
        {"FRENCH", {"46.225453,2.197266", 5}},     {"GERMAN", {"51.179343,10.458984", 6}},
        {"NORWEGIAN", {"64.129784,18.369141", 4}},
    };
    for (const auto& entry : views)
        if (Ascii::EqualsNoCase(siteLanguage, entry.Language))
            return entry.View;
    return {"37.160317,-95.625", 3};
}

CMapDialogModel::CMapDialogModel(const ItemDialogContext& context,
                                 modSubItems::SubItemMaker newEntry)
    : CItemDialogModel(context), m_entries(std::move(newEntry)),
      m_alignments(SplitChoices(AlignmentChoices)), m_services(SplitChoices(ServiceChoices)),
      m_styles(SplitChoices(StyleChoices)), m_listPositions(SplitChoices(ListPositionChoices)),
      m_placeFormats(SplitChoices(PlaceFormatChoices)) {}

std::string CMapDialogModel::SiteValue(const char* name) const {
    // The context may come without a SiteValue function. The empty result then leads to the
    // fallback view in DefaultView and to a page without a key in PageText.
    return Context().SiteValue ? Context().SiteValue(name) : std::string();
}

// LoadItem keeps this centre and zoom when the item has no readable point or zoom, so this has to
// run before it.
void CMapDialogModel::SetupMode() {
    const LanguageView view = DefaultView(SiteValue(LanguageProperty));
    m_map.Center = view.Center;
    m_map.Zoom = view.Zoom;
}

// Every stored value loads, also for an item with an empty title; one a list does not offer
// is written back as it was unless the user chooses another.
// A stored map shows what the map writer reads: "1" ticks a box, and a map without a size
// or an alignment has none.
void CMapDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    // XML parsing delivers line ends as a bare LF, so the CR LF that Caption holds is restored
    // here.
    m_map.Caption = CrLf(Text(item, "caption"));
    m_map.ShowTitle = Text(item, "show-title", "1") == "1";
    Frame().Enabled = StoredCheck(item, "enabled", true);
    // The starting 640 by 480 and "Left" are meant for new maps. Without this reset, a stored map
    // lacking those elements would gain them on the next save.
    if (!IsNew()) {
        m_map.Width = m_map.Height = "0";
        m_map.Alignment.clear();
    }
    m_map.Width = Text(item, "width", m_map.Width);
    m_map.Height = Text(item, "height", m_map.Height);
    LoadChoice(item, "map-class", m_alignments, m_map.Alignment);
    LoadChoice(item, "clear", ClearList(), m_map.Clear);
    LoadChoice(item, "map-service", m_services, m_map.Service);
    LoadChoice(item, "map-style", m_styles, m_map.Style);
    // A number outside the range is pulled to the nearest limit: " 25 " gives 20 and "0" gives 1.
    // Missing or unreadable text leaves the zoom as it was.
    if (const std::optional<int32_t> zoom =
            WholeNumber(std::string(Text::TrimBlanksAndTabs(Text(item, "zoom")))))
        m_map.Zoom = std::clamp(*zoom, MinZoom, MaxZoom);
    // Starting from a fresh point keeps nothing of a previously loaded item. The centre changes
    // only if the item's point can be read.
    m_point = CQVMapPoint();
    if (m_point.ReadFrom(item))
        m_map.Center = m_point.Coordinates();
    LoadChoice(item, "list-position", m_listPositions, m_map.ListPosition);
    m_map.MapScript = Text(item, "map-script");
    // The working copy must be loaded before the list is filled, because the list is built from
    // its root. SaveItem later writes this copy back.
    m_workingEntries.Load(item);
    m_entries.FillList(m_workingEntries.Root());
    LoadChoice(item, "place-format", m_placeFormats, m_map.PlaceFormat);
}

// Nothing is removed from the item here, which is why PageText empties its copy before calling
// this. The model stays unchanged, so it can be called for a preview as well as for OK.
void CMapDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    AddElement(item, "show-title", m_map.ShowTitle ? "1" : "0");
    AddElement(item, "caption", m_map.Caption);
    AddElement(item, "enabled", Frame().Enabled ? "1" : "0");
    AddElement(item, "width", m_map.Width);
    AddElement(item, "height", m_map.Height);
    AddElement(item, "map-class", m_map.Alignment);
    AddElement(item, "clear", m_map.Clear);
    AddElement(item, "map-service", m_map.Service);
    AddElement(item, "map-style", m_map.Style);
    AddElement(item, "zoom", std::to_string(m_map.Zoom));
    AddElement(item, "list-position", m_map.ListPosition);
    AddElement(item, "place-format", m_map.PlaceFormat);
    // This method is const, so the new centre goes into a copy of the loaded point.
    CQVMapPoint point = m_point;
    point.SetCoordinates(m_map.Center);
    point.WriteTo(item);
    AddElement(item, "map-script", m_map.MapScript);
    m_workingEntries.AppendTo(item);
}

// Reports one gap at a time, the title first; an empty string means that nothing is missing.
std::string CMapDialogModel::Missing() const {
    if (IsBlank(Frame().Title))
        return "Enter a title.";
    if (IsBlank(m_map.Center))
        return "Enter the map's centre.";
    return {};
}

// Reads the settings lines, then takes the rest as script. After the header, the lines "Center:
// 52.1,5.2", "Zoom: 7" and "draw();" give that centre, zoom 7 and the script "draw();" with CR LF;
// Style stays unset. Bad values are collected in Problems instead of ending the parse, so they can
// all be reported together.
std::optional<CMapDialogModel::MapDetails> CMapDialogModel::ParseMapDetails(std::string_view text) {
    CTextLines lines;
    lines.SetText(text);
    if (lines.AtEnd() || lines.ReadLine() != DetailsHeader)
        return std::nullopt;
    MapDetails details;
    const std::vector<std::string> styles = SplitChoices(StyleChoices);
    bool settings = true;
    while (!lines.AtEnd()) {
        const std::string line = lines.ReadLine();
        // The first colon splits the line, so a value may contain more of them. A line without a
        // colon is all name and has an empty value.
        const std::size_t colon = line.find(':');
        const std::string name = std::string(Text::TrimBlanksAndTabs(line.substr(0, colon)));
        const std::string value =
            colon == std::string::npos
                ? std::string()
                : std::string(Text::TrimBlanksAndTabs(line.substr(colon + 1)));
        // Once false, this stays false: the first line with another name, even a blank one, starts
        // the script. A later script line such as "Zoom: 5" is therefore kept as script and not
        // read as a setting.
        settings = settings && (name == "Center" || name == "Type" || name == "Zoom");
        if (!settings) {
            // The line goes in untrimmed, so the script keeps its indentation.
            details.Script += line + "\r\n";
        } else if (name == "Center") {
            details.Center = value;
            if (IsBlank(value))
                details.Problems.push_back("The center point is empty.");
        } else if (name == "Type") {
            const int32_t index = ChoiceIndex(styles, value);
            if (index >= 0)
                details.Style = styles[static_cast<std::size_t>(index)];
            else
                details.Problems.push_back("The map type \"" + value + "\" is not a map style.");
        } else {
            const std::optional<int32_t> zoom = WholeNumber(value);
            // Unlike LoadItem, this does not clamp: "21" is recorded as a problem, and
            // ApplyMapDetails then refuses the details.
            if (zoom && *zoom >= MinZoom && *zoom <= MaxZoom)
                details.Zoom = *zoom;
            else
                details.Problems.push_back("The zoom level \"" + value +
                                           "\" is not a whole number from 1 to 20.");
        }
    }
    return details;
}

// A setting the text did not name is left out, matching ApplyMapDetails, which leaves it alone.
// The script is mentioned even when empty, because applying the details replaces it either way.
std::string CMapDialogModel::DescribeMapDetails(const MapDetails& details) {
    std::string text;
    if (details.Center)
        text += "Center Point: " + *details.Center + "\n";
    if (details.Style)
        text += "Map Style: " + *details.Style + "\n";
    if (details.Zoom)
        text += "Zoom Level: " + std::to_string(*details.Zoom) + "\n";
    text += details.Script.empty() ? "Map script: (none)\n" : "Map script:\n" + details.Script;
    return text;
}

bool CMapDialogModel::ApplyMapDetails(const MapDetails& details) {
    // Checked before the first assignment, so details with a problem change nothing at all.
    if (!details.Problems.empty())
        return false;
    if (details.Center)
        m_map.Center = *details.Center;
    if (details.Style)
        m_map.Style = *details.Style;
    if (details.Zoom)
        m_map.Zoom = *details.Zoom;
    // Assigned without a condition: details without script lines clear the map's present script.
    m_map.MapScript = details.Script;
    return true;
}

std::filesystem::path CMapDialogModel::EditorFolder() const {
    return Context().ProgramFolder / "Scripts" / "MapEditor";
}

// The map's function with the Google service whatever service the dialog names: the editor
// pages draw with it. No events markers are added.
std::string CMapDialogModel::MapScriptOf(XmlNode copy) const {
    CStringBuilder sb;
    CQVMapGoogle google("", "");
    google.MapOpen(sb, copy);
    // The map script has to sit between the opening and closing calls so that it becomes part of
    // the function they write.
    sb.Append(m_map.MapScript);
    google.MapClose(sb, copy);
    return sb.Text();
}

// A missing size counts as 0: width "640" without a height gives "width:640px;height:0px;".
std::string CMapDialogModel::MapDiv(XmlNode copy) {
    return "<div id=\"map\" style=\"width:" + PixelSize(XmlDoc::ChildText(copy, "width", "0")) +
           "px;height:" + PixelSize(XmlDoc::ChildText(copy, "height", "0")) + "px;\"></div>";
}

std::string CMapDialogModel::PageText(std::string_view pageTemplate, bool editor) const {
    // The page's map is the dialog's current values under the plain names "map" and "addmap".
    XmlDoc scratch = XmlDoc::WithRoot("page");
    // The copy keeps the item's attributes, but its children are dropped and rebuilt from the
    // dialog's values. The stored item is not touched.
    XmlNode copy = XmlDoc::AppendCopy(scratch.Root(), Item());
    for (XmlNode child : XmlDoc::ChildNodes(copy))
        XmlDoc::Remove(child);
    SaveItem(copy);
    XmlDoc::SetAttr(copy, "id", "");

    const CStrings strings;
    std::string page(pageTemplate);
    const std::string key = SiteValue(KeyProperty);
    const std::string library = "libraries=drawing";
    // The key is URL-encoded for the query and joined with "&amp;" because the address stands in
    // HTML. This runs before the placeholders are filled, so the search sees template text and not
    // the user's script. Without a key, or without the library text, the page stays as it is.
    if (const std::size_t at = page.find(library); at != std::string::npos && !key.empty())
        page.insert(at + library.size(), "&amp;key=" + strings.URLEncode(key));

    std::string headTags;
    // The names are relative and rely on WritePage putting the scripts beside the page. jQuery
    // comes first because jQuery UI needs it when it loads.
    for (const char* file : {"jquery.min.js", "jquery-ui.min.js", "scripts.js", "map-view.js"})
        headTags += std::string(" <script src=\"") + file + "\"></script>\r\n";
    if (editor)
        headTags += " <script src=\"map-edit.js\"></script>\r\n";
    page = strings.Replace(page, "%%HEAD-TAGS%%", headTags);
    page = strings.Replace(page, "%%MAP-SCRIPT%%", MapScriptOf(copy));
    page = strings.Replace(page, "%%MAP-DIV%%", MapDiv(copy));
    return strings.Replace(
        page, "%%MAP-EXPORT%%",
        editor ? "<button id=\"export\">OK</button><button id=\"cancel\">Cancel</button>"
               : "<button id=\"cancel\">Close</button>");
}

std::filesystem::path CMapDialogModel::WritePage(const std::filesystem::path& folder,
                                                 bool editor) const {
    namespace fs = std::filesystem;
    const char* name = editor ? EditorPage : PreviewPage;
    // The page is built from the program folder's template before any copying, so an unreadable
    // template throws while the target folder is still untouched.
    const std::string page = PageText(ReadUtf8(EditorFolder() / name), editor);

    std::error_code error;
    const fs::path scripts = Context().ProgramFolder / "Scripts";
    // Existing files are overwritten, so the same folder can be used for page after page.
    fs::copy(EditorFolder(), folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error)
        Fail(error, " copying " + EditorFolder().string() + " to " + folder.string(),
             "CopyMapEditor");
    for (const fs::directory_entry& entry : fs::directory_iterator(scripts, error)) {
        // Subfolders of Scripts are skipped; the contents of MapEditor were already copied above.
        if (!entry.is_regular_file())
            continue;
        if (!WholeFile::Copy(entry.path(), folder / entry.path().filename(), true, error))
            Fail(error, " copying " + entry.path().string() + " to " + folder.string(),
                 "CopyMapEditor");
    }
    // If the Scripts folder cannot be opened, the loop has no entries to visit and the error is
    // reported here.
    if (error)
        Fail(error, " copying " + scripts.string() + " to " + folder.string(), "CopyMapEditor");

    const fs::path target = folder / name;
    // This has to come last: the folder copy above also brought the raw template under the same
    // name, and this write replaces it with the finished page.
    AtomicFile::Write(target, page);
    return target;
}
