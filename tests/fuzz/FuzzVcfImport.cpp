// A Visual Chartform export is read from the user's disk, and what an import stored comes back
// from the site file, which may have been edited by hand: whatever the exported image map or the
// stored chart holds, reading it never crashes, and the chart's markup holds only its own
// elements with every attribute closed.
//
// The first byte chooses what the rest is: even, the exported ".htm" (and a chart file's
// property block); odd, a chart item as the site file stores it.
#include "charts/CQVChartTable.h"
#include "charts/CQVVcfImport.h"
#include "platform/base/QVError.h"
#include "platform/xml/XmlDocument.h"

#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

void CheckChartMarkup(std::string_view html) {
    for (std::size_t at = html.find('<'); at != std::string_view::npos;
         at = html.find('<', at + 1)) {
        const std::string_view tag = html.substr(at);
        if (!StartsWith(tag, "<div class=\"cf\"") && !StartsWith(tag, "</div>") &&
            !StartsWith(tag, "<a class=\"vcfa\"") && !StartsWith(tag, "</a>"))
            std::abort();
    }
    if (std::count(html.begin(), html.end(), '"') % 2 != 0)
        std::abort();
}

void DrawTwice(XmlNode item) {
    CQVVcfImport chart;
    chart.ReportError = [](const QVError&) {};
    chart.PersonPage_HREF = [](int32_t person) { return "p" + std::to_string(person) + ".htm"; };
    CQVChartTable table;
    CheckChartMarkup(chart.GetChartHtml(table, item));
    CheckChartMarkup(chart.GetChartHtml(table, item)); // a second chart of the same page
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        CQVVcfImport::ReadProperties(text);
        CQVVcfImport::ReadMapTitle(text);
        XmlDocument document = XmlDocument::LoadText("<item/>");
        CQVVcfImport::ParseImageMap(text, document.Root());
        DrawTwice(document.Root());
        return 0;
    }
    try {
        XmlLoadOptions options;
        options.prohibitDtd = true;
        XmlDocument document = XmlDocument::LoadText(text, options);
        if (XmlNode item = document.Root())
            DrawTwice(item);
    } catch (const std::exception&) {
        // Not XML: the site file would not have loaded.
    }
    xmlResetLastError();
    return 0;
}
