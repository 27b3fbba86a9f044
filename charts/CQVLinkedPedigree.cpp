/*
 * Builds an ancestor chart in two stages: a depth-first walk fills a chart object with boxes and
 * the shared work table with matching rows, then the chart object makes the HTML. Render picks the
 * layout, runs the walk from the subject and either writes a page or returns a title block. The
 * members m_names, m_path and m_expanded serve one chart at a time, so PrepareWalk has to run
 * before Pedigree_AddAncestors, also when another class drives the walk.
 */
#include "charts/CQVLinkedPedigree.h"

#include "charts/CChartPedigreeComp.h"
#include "charts/CChartPedigreeWide.h"
#include "charts/CQVChartBuild.h"
#include "charts/CQVChartItem.h"
#include "charts/CQVCharts.h"
#include "charts/CTMGTreeSortKey.h"
#include "charts/ChartOptions.h"
#include "charts/MiddleInitialsKeeper.h"
#include "foundation/TextToolkit.h"
#include "narrative/CQVPeopleFilter.h"
#include "pages/CQVNameLifespan.h"
#include "pages/CitationContext.h"
#include "pages/IBuildContext.h"
#include "platform/base/Ascii.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"

#include <algorithm>

namespace {

// Where a parent's name is written, and where a box's life dates are.
constexpr int32_t ParentNameContext = 4;
constexpr int32_t ParentLifeContext = 5;

} // namespace

CQVLinkedPedigree::CQVLinkedPedigree(CQVChartBuild& charts, CQVCharts& frame)
    : m_charts(charts), m_frame(frame) {}

CQVLinkedPedigree::~CQVLinkedPedigree() = default;

std::string CQVLinkedPedigree::Chart_MakeLinkedPedigree(XmlNode item) {
    std::string result;
    {
        MiddleInitialsKeeper keeper(m_charts.Svc().Context.Names);
        if (const int32_t subject = m_frame.SubjectPerson(item); subject > 0)
            result = Render(item, subject, CQVCharts::IsPageItem(item));
    }
    m_charts.Build().CheckStop();
    return result;
}

std::string CQVLinkedPedigree::Render(XmlNode item, int32_t subject, bool pageItem) {
    std::unique_ptr<IPedigreeChart> chart;
    if (item.Attribute("st").value_or("") == "Pedigree (Comp)")
        chart = std::make_unique<CChartPedigreeComp>();
    else
        chart = std::make_unique<CChartPedigreeWide>();
    auto chartItem = std::make_shared<CQVChartItem>();
    ChartOptions::Chart_SetOptions(m_charts, chartItem, "lp", item);

    // Filled after the page has opened and held until Render returns, so it is still in force when
    // WriteChartPage runs; a content item opens none.
    std::optional<CitationContext> citations;
    if (pageItem) {
        if (!m_frame.OpenChartPage(*chartItem))
            return {};
        citations.emplace(m_charts.Svc().Context.Citations);
    }
    PrepareWalk(item);
    chartItem->SubjectID = subject;
    chartItem->SetTitle(m_frame.FixSubjectReference(item, chartItem->Title(), "subjectid"));
    m_frame.ShowMaking(*chartItem);
    chart->SetChartItem(chartItem);
    m_charts.Table.ChartNo = chartItem->Number;
    m_charts.Table.ChartType = chartItem->ChartType;

    Pedigree_AddAncestors(*chart, 1, 0, subject, CTMGTreeSortKey::Subject, "");
    // A statement of its own, because C++ does not fix the order in which operands of + are
    // evaluated, and GetHtml is to run before both legend calls.
    const std::string html = chart->GetHtml(m_charts.Table);
    const std::string pageData = chart->GetLegendTop() + html + chart->GetLegendBottom();
    std::string result;
    if (pageItem) {
        m_charts.Build().CountPages(IBuildContext::ChartPages);
        m_frame.WriteChartPage(chartItem, pageData);
    } else {
        result = m_frame.Chart_TitleBlock(item, chart->Width(), chart->Height(), pageData);
    }
    chartItem->Data.clear();
    chart->Reset();
    return result;
}

void CQVLinkedPedigree::PrepareWalk(XmlNode item) {
    m_names = m_charts.Svc().NewNameLifespan();
    m_names->SetChartOptions(item);
    m_path.clear();
    m_expanded.clear();
}

// A shown child passes on a parent who is included or whose name may be shown. Past a hidden child
// the line goes on if the parent's name may be shown and ChartContinueExcluded is set; being
// included is not enough there.
int32_t CQVLinkedPedigree::FollowParent(int32_t parent, bool childShown) {
    if (parent <= 0)
        return 0;
    const CQVPeopleFilter& filter = *m_charts.Svc().Context.Filter;
    const bool included = filter.IsIncluded(parent);
    const bool nameShown = filter.ShowName(parent, ParentNameContext);
    if (!((childShown && (included || nameShown)) || (nameShown && m_charts.ChartContinueExcluded)))
        return 0;
    return parent;
}

// Has to be asked before the box's own row is added, or the table lookup could find the box
// itself. None is -1 because 0 is the subject's node. Without ChartSuppressDuplicates, a person
// drawn at generation 4 and reached again at 5 by another line is drawn anew with his ancestors.
int32_t CQVLinkedPedigree::EarlierBox(int32_t personNo, int16_t generation) const {
    if (m_charts.ChartSuppressDuplicates) {
        if (const CQVChartTable::Row* row = m_charts.Table.FindRow(m_charts.ChartNumber, personNo))
            return row->ItemNumber;
    }
    // A parent loop: the person is among his own descendants on this line.
    const auto onPath = std::find_if(m_path.begin(), m_path.end(), [personNo](const auto& entry) {
        return entry.first == personNo;
    });
    if (onPath != m_path.end())
        return onPath->second;
    // Pedigree collapse: his ancestors at this generation are drawn already.
    const auto expanded = m_expanded.find({personNo, generation});
    return expanded == m_expanded.end() ? -1 : expanded->second;
}

int32_t CQVLinkedPedigree::Pedigree_AddAncestors(IPedigreeChart& chart, int16_t generation,
                                                 int32_t subChart, int32_t personNo,
                                                 int32_t relation, const std::string& parentKey) {
    // The limit itself is not drawn: with a limit of 5 the boxes cover generations 1 to 4.
    if (generation >= m_charts.ChartGenerationLimit)
        return 0;
    CTMGPersonLoader& persons = *m_charts.Svc().Context.Persons;
    if (!persons.LoadPerson(personNo))
        return 0;
    const int32_t idx = chart.Add();
    const bool shown = generation == 1 || m_charts.Svc().Context.Filter->PersonPage(personNo) > 0;
    int32_t father = FollowParent(persons.Father, shown);
    int32_t mother = FollowParent(persons.Mother, shown);
    const CQVChartItem& chartItem = *chart.ChartItem();
    if (chartItem.FlagFieldF4.IsValid()) {
        // The flag test is given no person, so each parent is loaded first and judged as the
        // current one. A parent who fails it is dropped together with his line.
        for (int32_t* parent : {&father, &mother}) {
            if (*parent > 0 && persons.LoadPerson(*parent) &&
                !m_charts.FlagFilter.Test(chartItem.FlagFieldF4.TrimmedText()))
                *parent = 0;
        }
    }

    int16_t duplicate = 0;
    if (const int32_t earlier = EarlierBox(personNo, generation); earlier >= 0) {
        // 1 marks the box that is repeated, 2 the box repeating it.
        chart.Node(earlier).Duplicate = 1;
        duplicate = 2;
        father = 0;
        mother = 0;
    }

    if (!chartItem.SubCharts) {
        subChart = 0;
    } else {
        // With 4 generations per page the step is 3, so boxes at generations 1, 4 and 7 can start
        // a sub-chart. A box with no parents to follow does not, nor one in the last generation
        // drawn, ChartGenerationLimit - 1. The box's own row and those of its ancestors carry idx
        // until a later box takes over.
        const int32_t step = chartItem.GenerationsPerPage - 1;
        if (step > 0 && generation % step == 1 && (father > 0 || mother > 0) &&
            generation < m_charts.ChartGenerationLimit - 1)
            subChart = idx;
    }

    // The parents' tests made others current: the box is about this person.
    persons.LoadPerson(personNo);
    std::string accent;
    if (duplicate == 0 && chartItem.AccentFlagF4.IsValid())
        accent = std::string(Text::TrimBlanks(chartItem.AccentFlagF4.Text()));
    const std::string sex = persons.Sex;

    m_names->GenerationNumber(chartItem.GenerationPosition,
                              generation - 1 + chartItem.GenerationOffset, false);
    int32_t context = ParentLifeContext;
    std::string contents = m_names->GetBoxHtml(personNo, context);
    m_charts.Table.AddRow(personNo, subChart, idx, m_charts.ChartAnchorNumber, generation, accent,
                          true, std::move(contents));

    PedigreeNode& node = chart.Node(idx);
    node.ID = personNo;
    node.Gender = sex.empty() ? ' ' : sex[0];
    node.Generation = generation;
    node.Duplicate = duplicate;
    node.AnchorNumber = m_charts.ChartAnchorNumber++;
    const std::string key =
        CTMGTreeSortKey::MakeKey(generation, relation, parentKey).value_or(std::string());
    chart.SetSortKey(idx, key);

    if (duplicate != 0)
        return idx;
    m_expanded.emplace(std::make_pair(personNo, generation), idx);
    m_path.emplace_back(personNo, idx);
    if (father > 0) {
        const int32_t fatherIndex =
            Pedigree_AddAncestors(chart, static_cast<int16_t>(generation + 1), subChart, father,
                                  CTMGTreeSortKey::Father, key);
        // The node is asked for again by index, since the recursion has added nodes to the same
        // chart and the earlier reference need not have survived that.
        chart.Node(idx).FatherIndex = fatherIndex;
    }
    if (mother > 0) {
        const int32_t motherIndex =
            Pedigree_AddAncestors(chart, static_cast<int16_t>(generation + 1), subChart, mother,
                                  CTMGTreeSortKey::Mother, key);
        chart.Node(idx).MotherIndex = motherIndex;
    }
    // The person leaves the path once both parents' lines are done, so meeting him on a different
    // line is not taken for a parent loop.
    m_path.pop_back();
    return idx;
}
