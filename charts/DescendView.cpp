/*
 * Queues the script calls and style sheets that fold an indented chart's lists. Two flags kept on
 * the page let the shared part go in once however many charts it holds, while the binding call is
 * added for every chart.
 */
#include "charts/DescendView.h"

#include "templating/CScriptPage.h"

namespace DescendView {

void AddToPage(CScriptPage& page, const std::string& id, bool collapsed) {
    if (!page.BooleanProperty("HasDescendView")) {
        page.SetBooleanProperty("HasDescendView", true);
        page.AddStyleSheet("descendview/descendview.css");
        page.AddStyleSheetConditional("lte IE 7", "descendview/descendview-ie7.css");
        page.AddScriptFile("descendview/jquery.descendview.min.js", false);
        page.AddReadyScriptFirst("var windowUri=parseUri(window.location.href);");
        page.AddReadyScriptLast(
            "if(windowUri.anchor!=''){qv.openDescendViewAnchor('#'+windowUri.anchor);};");
    }
    // Has a flag of its own, so this script goes in whether or not the fold script is already
    // there.
    if (!page.BooleanProperty("HasChartUpLinks")) {
        page.SetBooleanProperty("HasChartUpLinks", true);
        page.AddReadyScriptLast("qv.initUpLinks('button.iciconup');");
    }
    page.AddReadyScript("$('#t" + id + "').descendView({animated:'fast'," +
                        (collapsed ? "collapse:true," : "") + "control:'#tc" + id + "'});");
}

} // namespace DescendView
