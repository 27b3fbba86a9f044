/*
 * Brings a Visual Chartform chart into a chart item and turns a QVError on the way into a report
 * and a false result. The confirmed quality is stored first, then the importer reads the chart
 * file, whose project is compared with the open one before the picture and values are imported.
 * Callbacks in the request do all the talking to the user, and each may be left unset.
 */
#include "charts/VcfChartImport.h"

#include "charts/CQVVcfImport.h"
#include "foundation/CStrings.h"
#include "foundation/SettingsNumber.h"
#include "foundation/XML_Utilities.h"
#include "platform/base/QVError.h"
#include "platform/files/PathResolver.h"

#include <optional>

namespace {

const std::string ImportSource = "Chart_ImportVCF";

// Removing the old element first keeps a second one from being added beside it.
void ReplaceQuality(XmlNode item, int32_t quality) {
    XML_Utilities::XML_RemoveNode(item, "quality");
    XML_Utilities::XML_AddElement(item, "quality", std::to_string(quality));
}

// The project file path without its last five characters ("__.pjc" leaves the project's
// base name and one underscore), as chart files name their project; nothing when the path is
// too short to be a project's.
std::optional<std::string> ShortenedProject(const std::string& path) {
    std::size_t end = path.size();
    for (int removed = 0; removed < 5; ++removed) {
        if (end == 0)
            return std::nullopt;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) to a character's first byte, so five
        // characters go, not five bytes: "smith__.pjc" gives "smith_".
        do
            --end;
        while (end > 0 && (static_cast<unsigned char>(path[end]) & 0xC0) == 0x80);
    }
    return path.substr(0, end);
}

// False when the user stops because the chart was built from another project.
bool ProjectMatches(const VcfChartImport::Request& request, const std::string& chartProject) {
    std::string path = request.ProjectPath;
    // A path that cannot be resolved is compared as it stands; an empty one ends in the error
    // below.
    if (!path.empty())
        if (const auto found = PathResolver().Resolve(path, request.SiteFolder))
            path = found->string();
    const std::optional<std::string> project = ShortenedProject(path);
    if (!project)
        throw QVError(-1,
                      "No TMG project is open: the chart's project cannot be checked. Open the "
                      "project the chart was built from, then import the chart again.",
                      ImportSource);
    const CStrings strings;
    // Case is ignored, and without a question callback a mismatch is accepted.
    if (strings.LowerCase(chartProject) == strings.LowerCase(*project) || !request.AskOkCancel)
        return true;
    return request.AskOkCancel(
        request.ChartPath + " was built from \r\n\r\n" + chartProject +
            "\r\n\r\nbut the current project is \r\n\r\n" + *project +
            "\r\n\r\nClick OK to continue, or Cancel to stop importing the chart.",
        "Chart Data Mismatch");
}

} // namespace

namespace VcfChartImport {

int32_t StoredQuality(XmlNode item) {
    const std::string text = XML_Utilities::XML_GetText(item, "quality", "80");
    const std::optional<int32_t> quality = SettingsNumber::ParseLong(text);
    if (!quality)
        throw QVError(13, "Type mismatch", ImportSource);
    return *quality;
}

bool Chart_ImportVCF(XmlNode item, const Request& request) {
    if (request.ChartPath.empty())
        return false;
    try {
        ReplaceQuality(item, request.Quality);
        CQVVcfImport importer;
        importer.InputFolder = request.InputFolder;
        importer.ReportError = request.ReportError;
        importer.SetChartFile(request.ChartPath);
        // The chart's project is known only after SetChartFile, and the check must precede
        // ImportChart, which changes the item.
        if (!ProjectMatches(request, importer.Project()))
            return false;
        importer.Quality = request.Quality;
        if (!importer.ImportChart(item))
            return false;
        // Written again so that the item ends with the confirmed quality whatever the import left
        // there.
        ReplaceQuality(item, request.Quality);
        if (request.Inform)
            request.Inform("Imported VCF Chart\r\n" + request.ChartPath + "\r\n",
                           "Import Successful");
        return true;
    } catch (const QVError& error) {
        if (request.ReportError)
            request.ReportError(error);
        return false;
    }
}

} // namespace VcfChartImport
