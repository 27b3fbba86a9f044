#include "charts/CQVInteractivePedigree.h"

#include "foundation/CGroupFile.h"
#include "foundation/CStrings.h"
#include "pages/BuildSettings.h"
#include "pages/CitationContext.h"
#include "pages/IBuildContext.h"
#include "pages/PageLayoutParts.h"
#include "sitedef/CQVDFile.h"
#include "templating/CScriptPage.h"
#include "templating/PageSets.h"

namespace {

const std::string FileBase = "i-p";

// A site text inside a single-quoted script string of the page: JSEscape leaves the apostrophe
// as it is, which would end the string early.
std::string ScriptLabel(const CStrings& strings, const std::string& text) {
    std::string out;
    for (char c : strings.JSEscape(text)) {
        if (c == '\'')
            out += "\\x27";
        else
            out += c;
    }
    return out;
}

} // namespace

CQVInteractivePedigree::CQVInteractivePedigree(IBuildContext& build, PageWriterContext page,
                                               Services services)
    : m_build(build), m_page(std::move(page)), m_services(std::move(services)) {}

std::string CQVInteractivePedigree::PageData(const CQVDFile& site, const std::string& ext) {
    const CStrings strings;
    const std::string gen = strings.LowerCase(site.GetValue("Chart Strings.Generations"));
    const std::string children =
        ScriptLabel(strings, site.GetValue("Family Explorer Strings.Partners & Children Heading"));
    const std::string siblings =
        ScriptLabel(strings, site.GetValue("Family Explorer Strings.Siblings Heading"));
    const std::string pedigree =
        ScriptLabel(strings, site.GetValue("Interactive Pedigree Strings.Button Text"));
    std::string data;
    data += "<form class=\"gs-dpf\">";
    // The options say what they are; the list itself is named for a screen reader.
    data += "<select id=\"generations\" class=\"gs-dps\" aria-label=\"" +
            strings.HTMLText(site.GetValue("Chart Strings.Generations")) + "\">";
    data += "<option value=\"3\" selected>3 " + gen + "</option>";
    data += "<option value=\"4\">4 " + gen + "</option>";
    data += "<option value=\"5\">5 " + gen + "</option>";
    data += "</select>";
    data += "</form>";
    data += "<div id=\"dp\" class=\"cf\"></div>";
    data += "<script>$(function () {var options = {boxHeight:48,boxWidth:220,";
    data += "labelChildren:'" + children + "',";
    data += "labelSiblings:'" + siblings + "',";
    data += "labelPedigree:'" + pedigree + "',";
    data += "generations:4,";
    data += "groupPrefix:'',";
    data += "filetype:'" + ext + "'};";
    data += "(new DP_Controller(options));});</script>";
    data += "<script src=\"dynamic-pedigree.min.js\"></script>";
    data += "<script src=\"qvsearch_data.js\"></script>";
    return data;
}

void CQVInteractivePedigree::Chart_MakeDynPed() {
    CitationContext citations(m_page.Citations);
    CScriptPage& page = *m_page.Page;
    page.Reset();
    page.SetPageSet(PageSet::ChartPages);
    page.SetFileName(FileBase);
    page.AddStyleSheet("dynamic-pedigree.css");

    const BuildSettings& settings = m_build.Settings();
    // The log line keeps its double blank before the parenthesis; "Interactive" is spelt right.
    m_build.Status_Show(
        "Making Interactive Pedigree chart  (" + page.FileName() + settings.PageSuffix + ")", true);
    page.Title = settings.PedigreeButtonText;

    std::string ext = settings.PageSuffix;
    if (!ext.empty() && ext.front() == '.')
        ext.erase(0, 1);
    // The layout's scripts run before the page data goes in, so site text in the data is never
    // run as page script.
    const PageLayoutParts layout =
        PageLayoutParts::Expand(m_build, PageSet::ChartPages, m_page.Page);
    const std::string text = layout.Around(PageData(m_build.Site(), ext));
    if (m_services.PageFile) {
        m_services.PageFile->FileOut(page.FileSpec(), text);
    } else {
        CGroupFile file(m_build.OutputFolder());
        file.CopyEncodingOrUTF8(nullptr);
        file.FileOut(page.FileSpec(), text);
    }
}
