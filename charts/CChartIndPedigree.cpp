/*
 * Writes a person's ancestors as nested HTML lists, the parents in a list inside their child's
 * item. GetHtml sets up the chart and writes the subject; WriteParents then calls itself one
 * generation further for each parent that GetParents returns and WritePerson does not report as a
 * repeat. m_path holds the people from the subject to the current entry with their anchors, so
 * that a loop in the data ends. m_html points to a builder local to GetHtml and is usable only
 * while that runs. The legends use what the drawing recorded and so come after it.
 */
#include "charts/CChartIndPedigree.h"

#include "charts/CQVChartBuild.h"
#include "charts/CQVChartItem.h"
#include "charts/CQVChartTable.h"
#include "charts/ChartLegends.h"
#include "charts/ChartRepeatLimit.h"
#include "charts/DescendView.h"
#include "charts/DuplicateUpButton.h"
#include "charts/UnknownPersonEntry.h"
#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/HtmlLinks.h"
#include "foundation/XML_Utilities.h"
#include "narrative/CQVPeopleFilter.h"
#include "pages/CQVNameLifespan.h"
#include "pages/IBuildContext.h"
#include "sitedef/CQVDFile.h"
#include "templating/CScriptPage.h"
#include "tmg/CTMGParentChildLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTagTypes.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr std::size_t ChartChunk = 16384;
// Where a parent's life dates are written, and where the subject's are.
constexpr int32_t ParentLifeContext = 5;
constexpr int32_t ChildLifeContext = 7;

// Written out as ranges because isalnum depends on the locale and is undefined for negative char
// values.
bool IsAsciiIdChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

} // namespace

CChartIndPedigree::CChartIndPedigree(CQVChartBuild& charts) : m_charts(charts) {
    if (m_charts.Svc().NewNameLifespan)
        m_names = m_charts.Svc().NewNameLifespan();
    // The entry writes the tooltip itself, on its span.
    if (m_names)
        m_names->TipInMarkup = false;
}

CChartIndPedigree::~CChartIndPedigree() = default;

std::string CChartIndPedigree::SafeId(std::string_view id) {
    std::string safe;
    // Other characters are dropped, not replaced: "c 1.2" becomes "c12". The result goes into the
    // markup without HTMLText.
    std::copy_if(id.begin(), id.end(), std::back_inserter(safe), IsAsciiIdChar);
    return safe;
}

void CChartIndPedigree::SetChartItem(std::shared_ptr<CQVChartItem> chartItem) {
    m_chartItem = std::move(chartItem);
}

void CChartIndPedigree::LoadSettings() {
    if (!m_chartItem)
        return;
    m_chartNumber = m_chartItem->Number;
    m_continueExcluded = m_chartItem->ContinueExcludedLines;
    m_dupSuppress = m_chartItem->SuppressDuplicates;
}

std::string CChartIndPedigree::GetHtml(XmlNode userItem, int32_t subject) {
    m_item = userItem;
    if (m_names)
        m_names->SetChartOptions(userItem);
    m_accents.Load(userItem);
    m_colours = ChartBoxColours();
    m_subject = subject;
    LoadSettings();
    m_colored = XML_Utilities::XML_GetText(userItem, "use-chart-colors", "0") == "1";
    m_primaryOnly = XML_Utilities::XML_GetText(userItem, "non-primary-parents", "0") != "1";
    // "Unlimited" ends where the other charts end: the chart build's generation limit.
    m_generations = m_chartItem && m_chartItem->Generations > 0 ? m_chartItem->Generations
                                                                : m_charts.ChartGenerationLimit - 1;
    m_itemId = SafeId(userItem.Attribute("id").value_or(""));
    m_peopleCount = 0;
    m_path.clear();

    const CStrings strings;
    const CQVDFile& site = m_charts.Build().Site();
    CStringBuilder html;
    html.ChunkSize(ChartChunk);
    m_html = &html;
    html.Append("<div id=\"c" + m_itemId + "\" class=\"cf chartindped" +
                (m_colored ? " iccolored" : "") + "\">\r\n");
    html.Append("<div id=\"tc" + m_itemId + "\" class=\"iccontrols iccontrols-top\">");
    html.Append("<button class=\"iccollapse\">" +
                strings.HTMLText(site.Item("Chart Strings.Collapse All")) + "</button>");
    html.Append("<button class=\"icexpand\">" +
                strings.HTMLText(site.Item("Chart Strings.Expand All")) + "</button>");
    html.Append("</div>\r\n");
    html.Append("<ul id=\"r" + m_itemId + "\" class=\"icroot\">");
    // Taken before WritePerson, which moves the counter on; the path needs the anchor the
    // subject's item got.
    const int32_t subjectAnchor = m_anchorCounter;
    if (WritePerson(false, 0, subject, subject) && subject > 0) {
        m_path.emplace_back(subject, subjectAnchor);
        WriteParents(0, subject);
        m_path.pop_back();
    }
    html.Append("</li></ul>\r\n");
    html.Append("<!-- " + std::to_string(m_peopleCount) + " people -->\r\n");
    html.Append("</div>\r\n");
    m_html = nullptr;
    return html.Text();
}

void CChartIndPedigree::WriteParents(int32_t level, int32_t person) {
    // The subject is level 0, so with m_generations at 4 the levels 0 to 3 are written; at level 3
    // the test 3 + 1 >= 4 ends the line.
    if (level + 1 >= m_generations)
        return;
    // The parents are collected in full before one is written, because the calls further down seek
    // in the same m_links.
    const std::vector<int32_t> parents = GetParents(person);
    if (parents.empty())
        return;
    CStringBuilder& html = *m_html;
    if (level == 0)
        html.Append("<ul id=\"t" + m_itemId + "\" class=\"icodd\">");
    else
        html.Append(level % 2 == 1 ? "<ul class=\"iceven\">" : "<ul class=\"icodd\">");
    for (int32_t parent : parents) {
        const int32_t anchor = m_anchorCounter;
        if (WritePerson(true, level + 1, person, parent) && parent > 0) {
            // The parent is on the path only while his own ancestors are written. Left there, he
            // would make the same person on another line look like a loop.
            m_path.emplace_back(parent, anchor);
            WriteParents(level + 1, parent);
            m_path.pop_back();
        }
        html.Append("</li>");
    }
    html.Append("</ul>");
}

std::vector<int32_t> CChartIndPedigree::GetParents(int32_t person) {
    const CQVChartBuild::Services& svc = m_charts.Svc();
    if (!svc.Context.DB || !svc.Context.Persons || !svc.Context.Filter)
        return {};
    if (!m_links) {
        m_links = std::make_unique<CTMGParentChildLoader>();
        m_links->OpenTable(*svc.Context.DB);
    }
    const CQVPeopleFilter& filter = *svc.Context.Filter;
    CTMGPersonLoader& persons = *svc.Context.Persons;
    // The subject counts as included whatever the filter says. For anyone else the filter leaves
    // out, the parents are skipped below unless m_continueExcluded is set, so the line stops
    // there.
    const bool childIncluded = person == m_subject || filter.IsIncluded(person);

    std::vector<int32_t> parents;
    std::vector<std::string> keys;
    CTMGParentChildLoader& links = *m_links;
    links.SelectTag("ByChild");
    bool found = false;
    links.SeekKey(person, found);
    for (links.NextRow(found); found; links.NextRow(found)) {
        const int32_t parent = links.Parent;
        if (parent == 0)
            continue;
        if (!filter.ShowName(parent, CQVPeopleFilter::ParentName) ||
            !(childIncluded || m_continueExcluded))
            continue;
        if (m_primaryOnly && !links.Primary)
            continue;
        const bool loaded = persons.LoadPerson(parent);
        // Test gets the expression but no person, so the parent has to be loaded just before it.
        // With a filter set, a parent who cannot be loaded is left out.
        if (m_chartItem && m_chartItem->FlagFieldF4.IsValid() &&
            !(loaded && m_charts.FlagFilter.Test(m_chartItem->FlagFieldF4.TrimmedText())))
            continue;
        const std::string sex = loaded ? persons.Sex : std::string();
        parents.push_back(parent);
        // The letter is the role, F for father and M for mother, not the sex, so that fathers sort
        // first. A primary father, a primary mother and a further father get 0F, 0M and 1F and are
        // listed in that order; any other sex gives U and comes last in its group.
        keys.push_back(std::string(links.Primary ? "0" : "1") + (sex == "M"   ? "F"
                                                                 : sex == "F" ? "M"
                                                                              : "U"));
    }
    std::vector<std::size_t> order(parents.size());
    std::iota(order.begin(), order.end(), 0);
    // Positions are sorted because parents and keys are separate lists; parents with equal keys
    // keep the order in which they were read.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<int32_t> sorted;
    sorted.reserve(order.size());
    for (std::size_t i : order)
        sorted.push_back(parents[i]);
    return sorted;
}

bool CChartIndPedigree::WritePerson(bool isParent, int32_t generation, int32_t child,
                                    int32_t person) {
    CStringBuilder& html = *m_html;
    // GetParents drops parent 0, so this is the entry of a subject of 0. It is counted but gets no
    // anchor and no table row.
    if (person == 0) {
        html.Append(UnknownPersonEntry(m_charts.Build().Site()));
        ++m_peopleCount;
        return true;
    }
    const CQVChartBuild::Services& svc = m_charts.Svc();
    CTMGPersonLoader& persons = *svc.Context.Persons;
    persons.LoadPerson(person);
    const std::string sex = persons.Sex;

    bool duplicate = false;
    int32_t firstAnchor = 0;
    // With the setting off, repeats are written in full until the chart has ChartRepeatLimit
    // entries; from then on they are cut too, which curbs the growth from ancestors reached by
    // several lines. The look-up comes before AddRow, so that the person does not find his own
    // row.
    if (m_dupSuppress || m_peopleCount >= ChartRepeatLimit) {
        if (const CQVChartTable::Row* row = m_charts.Table.FindRow(m_chartNumber, person)) {
            duplicate = true;
            firstAnchor = row->AnchorNumber;
        }
    }
    // Among his own descendants on this line: the loop ends at this entry.
    const auto onPath = std::find_if(m_path.begin(), m_path.end(),
                                     [person](const auto& entry) { return entry.first == person; });
    // This test applies with the setting off too, and the false returned for a repeat is what
    // stops the recursion. If person 5 is on the path with anchor 12 and comes up again, his new
    // entry points back to 12.
    if (!duplicate && onPath != m_path.end()) {
        duplicate = true;
        firstAnchor = onPath->second;
    }
    if (duplicate)
        m_duplicateSeen = true;

    m_charts.Table.AddRow(person, 0, m_anchorCounter, m_anchorCounter, 0, "", true, {});
    std::string accent;
    if (!duplicate && m_chartItem && m_chartItem->AccentFlagF4.IsValid())
        accent = m_chartItem->AccentFlagF4.TrimmedText();

    const std::string kind = !isParent    ? "icsubject"
                             : sex == "F" ? "icmother"
                             : sex == "M" ? "icfather"
                                          : "icunknown";
    m_unknownSeen = m_unknownSeen || kind == "icunknown";
    const std::string accentClass =
        accent.empty() ? std::string() : m_accents.GetClass(" accent", accent);
    m_colours.Drew(kind, accentClass);
    html.Append("<li id=\"a" + std::to_string(m_anchorCounter) + "\"><span class=\"icbase " + kind);
    if (duplicate)
        html.Append(" icduplicate");
    // Loading the child replaces the parent in the shared loader, which is why the sex was copied
    // out above; Father and Mother here are the child's. m_links exists by now because parents are
    // reached only through GetParents.
    if (isParent && !m_primaryOnly && persons.LoadPerson(child) && person != persons.Father &&
        person != persons.Mother) {
        html.Append(" icnonprimary");
        int32_t pType = -1;
        m_links->GetRelationshipType(person, child, pType);
        const std::string label =
            svc.Context.TagTypes && pType >= 0 ? svc.Context.TagTypes->GetLabel(pType) : "";
        // Added before GetBoxHtml builds the entry; ClearTexts at the end keeps it from carrying
        // over to the next person.
        if (m_names)
            m_names->TextAfterName +=
                "<span class=\"iclabel\"> (" + CStrings().HTMLText(label) + ")</span>";
    }
    ++m_anchorCounter;
    const CQVChartItem* item = m_chartItem.get();
    // The generation number adds the item's offset, the class below does not: with an offset of 2,
    // a person at level 3 is numbered 5 and gets icg3.
    if (m_names && item)
        m_names->GenerationNumber(item->GenerationPosition, item->GenerationOffset + generation,
                                  false);
    html.Append(" icg" + std::to_string(generation) + accentClass);
    html.Append("\"");

    int32_t context = isParent ? ParentLifeContext : ChildLifeContext;
    // The contents are made first although the title is written ahead of them, because TipText is
    // read only after this call while the span tag is still open.
    const std::string box = m_names ? m_names->GetBoxHtml(person, context) : std::string();
    if (m_names && !m_names->TipText.empty())
        html.Append(modQuorvel::HTMLAttribute("title", m_names->TipText, true));
    html.Append(">" + box);
    if (duplicate && firstAnchor != 0)
        html.Append(DuplicateUpButton("iciconup", firstAnchor,
                                      m_chartItem ? m_chartItem->DescDuplicate : std::string(),
                                      box));
    html.Append("</span>");
    ++m_peopleCount;
    if (m_names)
        m_names->ClearTexts();
    return !duplicate;
}

std::string CChartIndPedigree::GetLegendTop() {
    return Legend("top", "top");
}

std::string CChartIndPedigree::GetLegendBottom() {
    return Legend("bottom", "bottom");
}

std::string CChartIndPedigree::Legend(std::string_view position, std::string_view legendClass) {
    LoadSettings();
    if (!m_chartItem)
        return {};
    const CQVChartItem& item = *m_chartItem;
    ChartLegends::Entries entries;
    if (m_colored) {
        entries = {{item.DescSubject, "icsubject"},
                   {item.DescFemale, "icmother"},
                   {item.DescMale, "icfather"}};
        if (m_unknownSeen)
            entries.emplace_back(item.DescUnknown, "icunknown");
    }
    // A repeat is marked also without the duplicate setting when a parent loop ends at it, so
    // the legend explains every repeat shown.
    if (m_duplicateSeen)
        entries.emplace_back(item.DescDuplicate, "icduplicate");
    // Shown works from what Drew was told in WritePerson, so the top legend too is asked for after
    // the chart is written.
    return ChartLegends::Legends(item, position,
                                 std::string(legendClass) + (m_colored ? " iccolored" : ""),
                                 m_colours.Shown(entries), "icbase ");
}

void CChartIndPedigree::AddScripts(XmlNode userItem, CScriptPage& page) const {
    // The id is derived again from the item, so this does not depend on GetHtml having run; going
    // through SafeId keeps it equal to the one in the markup.
    DescendView::AddToPage(page, SafeId(userItem.Attribute("id").value_or("")),
                           XML_Utilities::XML_GetText(userItem, "open-collapsed", "") ==
                               "Collapsed");
}
