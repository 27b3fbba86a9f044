/*
 * Draws one chart item as HTML: lines of descent from one progenitor to the item's members, laid
 * out in a grid of cells. MakeChart runs the steps in a fixed order: collect the lines, build the
 * grid, attach events and test results to its cells, compact, lay out, then write connectors,
 * boxes and tooltip texts. The cells carry everything between the steps. The person and event
 * loaders are shared cursors, so what is needed from a record is taken before the next lookup. The
 * legends use counts and colours gathered while the boxes were written, so they are asked for
 * after rendering.
 */
#include "charts/CChartDNA.h"

#include "charts/CChartDNALines.h"
#include "charts/CQVAccentClass.h"
#include "charts/CQVChartItem.h"
#include "charts/CQVChartTable.h"
#include "charts/ChartLegends.h"
#include "charts/GenderBoxClass.h"
#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/SettingsNumber.h"
#include "foundation/Utility.h"
#include "foundation/XML_Utilities.h"
#include "pages/CQVNameLifespan.h"
#include "platform/base/Ascii.h"
#include "platform/base/QVError.h"
#include "templating/CScriptPage.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGPersonLoader.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The show-name context of the boxes.
constexpr int32_t BoxContext = 7;

// The semicolon is part of the result, so style properties can be chained without separators.
std::string Px(int32_t value) {
    return std::to_string(value) + "px;";
}

// Half of a whole number, to the nearest whole number, a half to the even one.
int32_t HalfToEven(int32_t twice) {
    // Division in C++ cuts toward zero, so a negative number is lowered by one first to get the
    // floor: -3 gives -2, not -1.
    const int32_t down = twice >= 0 ? twice / 2 : (twice - 1) / 2;
    if (twice % 2 == 0)
        return down;
    // Only odd input gets here: 5 stands for 2.5 and gives 2, 7 stands for 3.5 and gives 4.
    return down % 2 == 0 ? down : down + 1;
}

// The top comes as text because one kind of connector needs a half pixel; the other measures are
// whole numbers.
std::string Connector(std::string_view cls, int32_t left, const std::string& top, int32_t height,
                      int32_t width) {
    return "<div class=\"" + std::string(cls) + "\" style=\"left:" + Px(left) + "top:" + top +
           "px;height:" + Px(height) + "width:" + Px(width) + "\"></div>\r\n";
}

} // namespace

CChartDNA::CChartDNA(Services services) : m_svc(std::move(services)) {}

// Defined here, where CQVNameLifespan is a complete type; the header only declares it, and the
// unique_ptr member could not be destroyed there.
CChartDNA::~CChartDNA() = default;

// To be called before Render. Without a chart item the metrics keep their defaults, the title is
// empty, no accents are drawn and there is no legend.
void CChartDNA::SetChartItem(std::shared_ptr<CQVChartItem> chartItem) {
    m_chartItem = std::move(chartItem);
}

std::string CChartDNA::Title() const {
    return m_chartItem ? m_chartItem->Title() : std::string();
}

CChartDNAGrid::Metrics CChartDNA::LoadSettings() const {
    CChartDNAGrid::Metrics m;
    if (!m_chartItem)
        return m;
    const CQVChartItem& item = *m_chartItem;
    // E is twice the item's box extra, one share for each side. It is what a box takes up beyond
    // its set width or height, and the connector sums add it to W and H.
    m.E = 2 * item.BoxExtra;
    m.H = item.BoxHeight;
    m.W = item.BoxWidth;
    m.RL = item.RowLeading;
    m.CO = item.ConnectorOffset;
    m.CW = item.ConnectorWidth;
    return m;
}

std::string CChartDNA::Render(XmlNode item, int32_t) {
    return MakeChart(item);
}

std::string CChartDNA::MakeChart(XmlNode item) {
    CStringBuilder html;
    html.ChunkSize(16384);
    // Made anew for each chart, so the options of one item do not reach the next. Without it the
    // boxes are drawn with no names.
    m_names = m_svc.NewNameLifespan ? m_svc.NewNameLifespan() : nullptr;
    if (m_names)
        m_names->SetChartOptions(item);
    CQVAccentClass accents;
    accents.Load(m_chartItem ? m_chartItem->UserItem : item);
    m_m = LoadSettings();
    m_itemId = item.Attribute("id").value_or("");
    // The counts and colours start again for each chart, as the legend speaks of this chart alone.
    // The anchor number is not reset: it runs on from SetFirstAnchor or from the chart before.
    m_maleCount = 0;
    m_femaleCount = 0;
    m_colours = ChartBoxColours();

    const bool dna = item.Attribute("st").value_or("") == "DNA";
    // Results and signatures depend on the subtype: an item that is not "DNA" ignores both
    // settings, and a signature is derived only when results are included.
    m_followMother = !dna;
    m_includeResults = dna && XML_Utilities::XML_GetText(item, "include-results", "") == "1";
    m_deriveSignature =
        m_includeResults && XML_Utilities::XML_GetText(item, "derive-signature", "") == "1";
    m_results.reset();
    if (m_includeResults) {
        m_results = std::make_unique<CChartDNAResults>(m_grid, m_svc.HaplogroupHeader);
        m_results->SetLineBreak(m_svc.LineBreak);
        m_results->SetAlphabeticDisplay(XML_Utilities::XML_GetText(item, "marker-display", "") ==
                                        "Alphabetic");
    }
    // No line left means no chart at all, not an empty container.
    if (GetLines(item) == 0)
        return {};
    // GetLines has put the lines in order before this step, and the grid is built from what this
    // step leaves in them.
    CChartDNALines::ClearSharedPrefixes(m_lines);
    m_grid.Build(m_lines, m_members);
    // Events are written into grid cells, so the grid must be built first; they also mark cells to
    // keep, so they must come before Compact.
    LoadEvents(item);
    // A chart whose test the catalogue does not hold (or that names none) is the item's
    // error: it is drawn without results, and the site goes on.
    const std::string testId = XML_Utilities::XML_GetText(item, "test-id", "");
    if (m_results && !m_results->LoadResults(Database, DnaFolder / "dna-tests.xml", testId)) {
        if (m_svc.LogError)
            m_svc.LogError("Chart \"" + Title() +
                           "\" shows no DNA results: the DNA test "
                           "catalogue has no test \"" +
                           testId + "\".");
        // With the results gone, the signature step below is skipped and the chart is drawn as if
        // none had been asked for.
        m_results.reset();
    }
    if (m_chartItem && m_chartItem->OptimizeSpace > 0)
        m_grid.Compact();
    if (m_results)
        m_results->MakeSignatures(m_deriveSignature);
    m_topToBottom =
        Ascii::Lower(XML_Utilities::XML_GetText(item, "direction", "")) == "top to bottom";
    // Positions and the total size are known only from here on; the container and everything in it
    // read them.
    m_grid.Layout(m_topToBottom, m_m);

    const CStrings strings;
    const std::string cls =
        std::string("cf chartdna") + (m_topToBottom ? " chartdnatb" : " chartdnalr");
    html.Append("<div id=\"" + strings.HTMLText(m_itemId) + "\" class=\"" + cls +
                "\" style=\"width:" + Px(m_grid.Width()) + "height:" + Px(m_grid.Height()) +
                "\">\r\n");
    // Connectors come first: among positioned elements of equal stacking order the later one is
    // painted on top, so the boxes cover the line ends.
    WriteConnectors(html);
    WriteBoxes(html, accents);
    WriteTipContent(html);
    return html.Text() + "</div>\r\n";
}

int32_t CChartDNA::GetLines(XmlNode item) {
    const std::string subject = XML_Utilities::XML_GetText(item, "subjectid", "");
    // The leading "0" turns an empty subject into the number 0 and leaves the value of "12"
    // unchanged.
    const std::optional<int32_t> id = SettingsNumber::ParseLong("0" + subject);
    if (!id || !m_svc.Persons || !m_svc.Persons->LoadPersonByID(*id))
        throw QVError(-1, "Progenitor not found in \"" + Title() + "\"",
                      Utility::ErrorSourceText("CChartDNA", "GetLines", ""));
    // The ID in the item and the loader's Per_No are different keys; the lines, the grid and
    // LoadPerson use Per_No. It is copied now because the member lookups below move the loader on.
    const int32_t progenitor = m_svc.Persons->Per_No;
    m_members.assign(1, progenitor);
    m_lines.clear();
    const std::vector<XmlNode> nodes = item.SelectNodes(".//dna-member/subjectid");
    for (XmlNode node : nodes) {
        std::vector<int32_t> line = GetLine(progenitor, node.Text());
        if (!line.empty())
            m_lines.push_back(std::move(line));
    }
    // An item that lists no members is not logged; only one whose members were all left out.
    if (!nodes.empty() && m_lines.empty() && m_svc.LogError)
        m_svc.LogError("No member of chart \"" + Title() +
                       "\" could be drawn; the chart is left empty.");
    if (m_lines.size() > 1)
        CChartDNALines::OrderLines(m_lines);
    return static_cast<int32_t>(m_lines.size());
}

std::vector<int32_t> CChartDNA::GetLine(int32_t progenitor, const std::string& memberText) {
    CTMGPersonLoader& persons = *m_svc.Persons;
    const std::string shown = std::string(CStrings::Trim(memberText));
    const std::optional<int32_t> id = SettingsNumber::ParseLong("0" + shown);
    // A member who is not in the project, or not a descendant along the lines the chart
    // follows, is left out; the rest of the chart is still drawn.
    if (!id || !persons.LoadPersonByID(*id)) {
        if (m_svc.LogError)
            m_svc.LogError("Member not found: ID " + shown + " in \"" + Title() +
                           "\"; the member was left out.");
        return {};
    }
    // Copied before the search, whose callback loads other people through the same loader.
    const int32_t member = persons.Per_No;
    // A member listed twice is entered once. Members are entered before their line is looked for,
    // so one without a line to the progenitor is in the list too.
    if (std::find(m_members.begin(), m_members.end(), member) == m_members.end())
        m_members.push_back(member);
    // The search asks for a person's parents through this callback; false tells it that the person
    // could not be loaded.
    CChartDNALines search(
        [&persons](int32_t person, int32_t& father, int32_t& mother) {
            if (!persons.LoadPerson(person))
                return false;
            father = persons.Father;
            mother = persons.Mother;
            return true;
        },
        true, m_followMother);
    search.SetChartTitle(Title());
    std::vector<int32_t> line = search.FindLine(progenitor, member);
    if (line.empty() && m_svc.LogError)
        m_svc.LogError("Progenitor not ancestor of " + shown + " in \"" + Title() +
                       "\"; the member was left out.");
    return line;
}

void CChartDNA::LoadEvents(XmlNode item) {
    // Skipped unless the item asks for events, the project has at least one of the two tag types
    // and there is an event loader.
    if (XML_Utilities::XML_GetText(item, "include-events", "") != "1" ||
        (SummaryTagType == 0 && DetailTagType == 0) || !m_svc.Events)
        return;
    // Row i of the grid belongs to m_lines[i]. Each line is walked to its own length, since lines
    // may differ in length.
    for (int32_t i = 0; i < m_grid.LineCount(); ++i)
        for (int32_t g = 0; g < static_cast<int32_t>(m_lines[static_cast<std::size_t>(i)].size());
             ++g) {
            CChartDNAGrid::Cell& cell = m_grid.At(i, g);
            if (cell.PersonNo <= 0)
                continue;
            if (SummaryTagType > 0) {
                // An event with an empty memo still counts as found, so its cell is kept; only a
                // missing event gives no value.
                if (std::optional<std::string> memo = EventMemo(cell.PersonNo, SummaryTagType)) {
                    cell.SummaryHtml = m_svc.FormatUserText ? m_svc.FormatUserText(*memo) : *memo;
                    cell.Keep = true;
                }
            }
            if (DetailTagType > 0) {
                if (std::optional<std::string> memo = EventMemo(cell.PersonNo, DetailTagType)) {
                    // The formatter gets the loader itself, which still stands on the event that
                    // EventMemo found. Another lookup in between would hand it the wrong event.
                    cell.DetailHtml =
                        m_svc.FormatEventMemo
                            ? m_svc.FormatEventMemo(cell.PersonNo, *m_svc.Events, *memo)
                            : *memo;
                    cell.Keep = true;
                }
            }
        }
}

std::optional<std::string> CChartDNA::EventMemo(int32_t person, int32_t tagType) {
    if (!m_svc.Events->FindEventByType(person, -1, tagType, true))
        return std::nullopt;
    // A memo's second part ("||") is for the other reports; the chart shows the first.
    std::vector<std::string> parts(2);
    // "A || B" gives "A"; a memo without "||" is shown whole.
    CStrings().SplitTrimmed(m_svc.Events->WitMemo, parts, "||", 2);
    return parts[0];
}

void CChartDNA::WriteConnectors(CStringBuilder& html) const {
    const CChartDNAGrid& grid = m_grid;
    for (int32_t i = 0; i < grid.LineCount(); ++i)
        for (int32_t g = 0; g < grid.Generations(); ++g) {
            const CChartDNAGrid::Cell& cell = grid.At(i, g);
            // Nothing to connect: the cell is empty or has no parent line.
            if (cell.PersonNo == 0 || cell.ParentLine == -1)
                continue;
            // A parent line equal to the cell's own row means the line goes straight on from an
            // earlier box; another row means it branches off from that row at this generation.
            const int32_t k = cell.ParentLine;
            if (m_topToBottom && k == i) {
                const CChartDNAGrid::Cell& above = grid.At(i, grid.FindPreviousGeneration(i, g));
                // The gap between the two boxes. With tops at 0 and 80, H 40 and E 10, h is 30 and
                // the connector runs from 50 down to 80.
                const int32_t h = cell.Top - above.Top - m_m.H - m_m.E;
                // The middle of the box, doubled so that it stays a whole number until it is
                // rounded: W 101, E 10 and Left 0 give 121, which becomes 60.
                const int32_t x = HalfToEven(m_m.W + 2 * (cell.Left + m_m.E));
                html.Append(Connector("ccl", x, std::to_string(cell.Top - h), h, 1));
            } else if (m_topToBottom) {
                // A branch starts at the box of the same generation in the parent row: a bar from
                // the middle of that box to the middle of this one, ending at this box's top edge.
                const CChartDNAGrid::Cell& from = grid.At(k, g);
                const int32_t x = HalfToEven(m_m.W + 2 * (from.Left + m_m.E));
                html.Append(Connector("cctr", x, std::to_string(cell.Top - m_m.CW), m_m.CW,
                                      cell.Left - from.Left));
            } else if (k == i) {
                const CChartDNAGrid::Cell& before = grid.At(i, grid.FindPreviousGeneration(i, g));
                // The right edge of the earlier box with its extra; the line fills the space from
                // there to this box.
                const int32_t x0 = before.Left + m_m.W + m_m.E;
                // The line runs through the middle of the box, on a half pixel for an odd
                // height.
                const std::string top =
                    std::to_string(cell.Top + m_m.H / 2) + (m_m.H % 2 != 0 ? ".5" : "");
                html.Append(Connector("cct", x0, top, 1, cell.Left - x0));
            } else {
                const CChartDNAGrid::Cell& from = grid.At(k, g);
                // From the middle height of the parent row's box, down by the distance between the
                // two tops, just left of this box. H 41 and Top 100 give 241, which becomes 120.
                const int32_t y = HalfToEven(m_m.H + 2 * from.Top);
                html.Append(Connector("cclb", cell.Left - m_m.CW, std::to_string(y),
                                      cell.Top - from.Top, m_m.CW));
            }
        }
}

void CChartDNA::WriteBoxes(CStringBuilder& html, const CQVAccentClass& accents) {
    // Row by row, so anchor numbers rise along a line before they go on to the next one.
    for (int32_t i = 0; i < m_grid.LineCount(); ++i)
        for (int32_t g = 0; g < m_grid.Generations(); ++g)
            WriteBox(html, m_grid.At(i, g), accents);
}

void CChartDNA::WriteBox(CStringBuilder& html, const CChartDNAGrid::Cell& cell,
                         const CQVAccentClass& accents) {
    const std::string place = "left:" + Px(cell.Left) + "top:" + Px(cell.Top) +
                              "width:" + Px(m_m.W) + "height:" + Px(m_m.H);
    // Only a positive number is a person with a box. The strip and the skipped count below have
    // tests of their own.
    if (cell.PersonNo > 0) {
        std::string sex;
        std::string flag;
        // Sex and accent flag are taken from the record just loaded. If loading fails both stay
        // empty, and the box is still drawn.
        if (m_svc.Persons && m_svc.Persons->LoadPerson(cell.PersonNo)) {
            sex = m_svc.Persons->Sex;
            std::transform(sex.begin(), sex.end(), sex.begin(),
                           [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
            if (m_chartItem && m_chartItem->AccentFlagF4.IsValid())
                flag = m_chartItem->AccentFlagF4.TrimmedText();
        }
        std::string cls = GenderBoxClass(sex);
        // Each box drawn is counted, not each person. A class other than these two is not counted.
        if (cls == "cfb")
            ++m_femaleCount;
        else if (cls == "cmb")
            ++m_maleCount;
        const std::string accent = m_chartItem && m_chartItem->AccentFlagF4.IsValid()
                                       ? accents.GetClass(" accent", flag)
                                       : std::string();
        // Recorded before the accent is joined to the class, as the legend compares the two apart.
        m_colours.Drew(cls, accent);
        cls += accent;
        html.Append("<div class=\"cbp " + cls + "\" style=\"" + place + "\"");
        if (cell.ShowName) {
            // The table row and the box's id share one number. Starting at 5, three named boxes
            // get a5, a6 and a7, and NextAnchorNumber then gives 8.
            AddChartRow(cell.PersonNo, m_anchor);
            html.Append(" id=\"a" + std::to_string(m_anchor) + "\">");
            ++m_anchor;
            int32_t context = BoxContext;
            if (m_names)
                html.Append(m_names->GetBoxHtml(cell.PersonNo, context));
        } else {
            html.Append(">" + cell.BoxText);
        }
        html.Append("</div>");
    }
    // The strip sits one pixel below the box: Top 100, E 10 and H 40 put it at 151.
    if (!cell.DetailHtml.empty() || !cell.SummaryHtml.empty() || !cell.TipHtml.empty()) {
        html.Append("<div class=\"cbp dnasummary\" style=\"left:" + Px(cell.Left) +
                    "top:" + Px(cell.Top + m_m.E + m_m.H + 1) + "width:" + Px(m_m.W) +
                    "height:15px;\">" + cell.SummaryHtml);
        // The link's rel must match the id that WriteTipContent gives the text: item id, "t",
        // person number, such as "#C3t45". Change both together.
        if (!cell.TipHtml.empty() || !cell.DetailHtml.empty())
            html.Append("<a class=\"opentip\" rel=\"#" + CStrings().HTMLText(m_itemId) + "t" +
                        std::to_string(cell.PersonNo) + "\" href=\"#\"></a>");
        html.Append("</div>");
    }
    // An empty cell that stands for people left out shows their number in the place of a box.
    if (cell.PersonNo == 0 && cell.SkippedCount > 0)
        html.Append("<div class=\"dnaskipped\" style=\"" + place + "\">" +
                    std::to_string(cell.SkippedCount) + "&nbsp;</div>");
}

void CChartDNA::AddChartRow(int32_t person, int32_t anchor) {
    if (m_svc.Table)
        m_svc.Table->AddRow(person, 0, anchor, anchor, 0, "", true, "");
}

void CChartDNA::WriteTipContent(CStringBuilder& html) const {
    bool open = false;
    for (int32_t i = 0; i < m_grid.LineCount(); ++i)
        for (int32_t g = 0; g < m_grid.Generations(); ++g) {
            const CChartDNAGrid::Cell& cell = m_grid.At(i, g);
            // Cells without tooltip text are passed over, and the wrapper is opened at the first
            // one that has some, so a chart without tooltips gets no empty element.
            if (!((cell.PersonNo != 0 && !cell.DetailHtml.empty()) || !cell.TipHtml.empty()))
                continue;
            if (!open)
                html.Append("<div class=\"tipcontent\">");
            open = true;
            // Only the tip is formatted here; the detail text went through its formatter in
            // LoadEvents, and a second pass could alter its markup.
            const std::string tip =
                m_svc.FormatUserText ? m_svc.FormatUserText(cell.TipHtml) : cell.TipHtml;
            html.Append("<div id=\"" + CStrings().HTMLText(m_itemId) + "t" +
                        std::to_string(cell.PersonNo) + "\">" + cell.DetailHtml + tip + "</div>");
        }
    if (open)
        html.Append("</div>");
}

std::string CChartDNA::Legend(const std::string& position) const {
    if (!m_chartItem)
        return {};
    const CQVChartItem& item = *m_chartItem;
    ChartLegends::Entries entries;
    // A chart with boxes of one sex only names that sex. With both, or with neither counted, both
    // entries are offered.
    if (m_femaleCount >= 1 && m_maleCount == 0) {
        entries = {{item.DescFemale, "cfb"}};
    } else if (m_maleCount >= 1 && m_femaleCount == 0) {
        entries = {{item.DescMale, "cmb"}};
    } else {
        entries = {{item.DescMale, "cmb"}, {item.DescFemale, "cfb"}};
    }
    return ChartLegends::Legends(item, position, position, m_colours.Shown(entries), "cbp ");
}

void CChartDNA::AddPageScripts(CScriptPage& page) {
    // The flags live on the page, so several charts on one page add each resource once. Each
    // resource has its own flag, since another item may have added only some of them.
    if (!page.BooleanProperty("HasTipCss")) {
        page.SetBooleanProperty("HasTipCss", true);
        page.AddStyleSheet("cluetip.css");
    }
    if (!page.BooleanProperty("HasDnaCss")) {
        page.SetBooleanProperty("HasDnaCss", true);
        page.AddStyleSheet("dna.css");
    }
    if (!page.BooleanProperty("HasTipScript")) {
        page.SetBooleanProperty("HasTipScript", true);
        // The site's own tooltip script (Scripts/cluetip.js), copied with the site's scripts.
        page.AddScriptFile("cluetip.js", false);
        // The selector takes in every tooltip link of the page, so one script serves all its
        // charts. With local set, clueTip shows the page element that the link's rel names.
        page.AddReadyScript("$('a.opentip').show();"
                            "$('a.opentip').cluetip({local:true, activation: 'click',"
                            " dropShadow: false, sticky: true, closePosition: 'top',"
                            " closeText: '', waitImage: false,"
                            " showTitle: true, cursor: 'pointer', width: 600});");
    }
}
