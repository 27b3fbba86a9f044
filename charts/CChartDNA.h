#pragma once

#include "charts/CChartDNAGrid.h"
#include "charts/CChartDNAResults.h"
#include "charts/ChartBoxColours.h"
#include "charts/IChartRenderer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CQVAccentClass;
class CQVChartItem;
class CQVChartTable;
class CQVNameLifespan;
class CStringBuilder;
class CTMGDB;
class CTMGEventLoader;
class CTMGPersonLoader;

// The DNA chart ("DNA": Y lines, fathers only) and the multiple-relationship chart (any other
// subtype: fathers and mothers, shortest line): one progenitor and the item's members, each
// member's line of descent drawn as absolutely placed boxes, lines that share ancestors
// sharing their boxes, with connectors, the members' Y-DNA summary and detail events under
// and behind the boxes, and the legends.
class CChartDNA : public IChartRenderer {
public:
    struct Services {
        CTMGPersonLoader* Persons = nullptr;
        CTMGEventLoader* Events = nullptr;
        CQVChartTable* Table = nullptr;
        std::function<std::unique_ptr<CQVNameLifespan>()> NewNameLifespan;
        // Text the user typed (the summary events and tooltip texts) as page text.
        std::function<std::string(const std::string&)> FormatUserText;
        // The memo of the event the loader stands on, for the person, as page text.
        std::function<std::string(int32_t, CTMGEventLoader&, const std::string&)> FormatEventMemo;
        // A member left out of the chart, and a chart left with no member: build-log errors.
        std::function<void(const std::string&)> LogError;
        // The site's "DNA Strings.Haplogroup Header" setting and line break element.
        std::string HaplogroupHeader;
        std::string LineBreak = "<br>";
    };

    explicit CChartDNA(Services services);
    ~CChartDNA() override;
    CChartDNA(const CChartDNA&) = delete;
    CChartDNA& operator=(const CChartDNA&) = delete;

    CTMGDB* Database = nullptr;
    // The DNA test catalogue's folder.
    std::filesystem::path DnaFolder;
    // The tag types labelled "Y-DNA Summary" and "Y-DNA Detail"; 0 when the project has none.
    int32_t SummaryTagType = 0;
    int32_t DetailTagType = 0;

    // The chart container with connectors, boxes and tooltip contents; "" when no line is
    // left. Raises error -1 when the progenitor is not in the project.
    std::string MakeChart(XmlNode item);
    // Style sheets and the tooltip script, once per page.
    static void AddPageScripts(CScriptPage& page);

    // IChartRenderer: the progenitor is the item's own; the frame's subject is not used.
    void SetFirstAnchor(int32_t anchorNumber) override { m_anchor = anchorNumber; }
    void SetChartItem(std::shared_ptr<CQVChartItem> chartItem) override;
    std::string Render(XmlNode item, int32_t subject) override;
    std::string GetLegendTop() override { return Legend("top"); }
    std::string GetLegendBottom() override { return Legend("bottom"); }
    void AddToPage(CScriptPage& page) override { AddPageScripts(page); }
    int32_t Width() const override { return m_grid.Width(); }
    int32_t Height() const override { return m_grid.Height(); }
    int32_t NextAnchorNumber() const override { return m_anchor; }

private:
    CChartDNAGrid::Metrics LoadSettings() const;
    std::string Title() const;
    // The lines of the item's members; the number kept.
    int32_t GetLines(XmlNode item);
    std::vector<int32_t> GetLine(int32_t progenitor, const std::string& memberText);
    void LoadEvents(XmlNode item);
    // The first part of the memo of the person's principal event of the type; none without one.
    std::optional<std::string> EventMemo(int32_t person, int32_t tagType);
    void WriteConnectors(CStringBuilder& html) const;
    void WriteBoxes(CStringBuilder& html, const CQVAccentClass& accents);
    void WriteBox(CStringBuilder& html, const CChartDNAGrid::Cell& cell,
                  const CQVAccentClass& accents);
    void WriteTipContent(CStringBuilder& html) const;
    void AddChartRow(int32_t person, int32_t anchor);
    std::string Legend(const std::string& position) const;

    Services m_svc;
    std::shared_ptr<CQVChartItem> m_chartItem;
    std::unique_ptr<CQVNameLifespan> m_names;
    CChartDNAGrid::Metrics m_m;
    std::string m_itemId;
    bool m_topToBottom = false;
    bool m_followMother = true;
    bool m_includeResults = false;
    bool m_deriveSignature = false;
    // The progenitor and every member found.
    std::vector<int32_t> m_members;
    std::vector<std::vector<int32_t>> m_lines;
    CChartDNAGrid m_grid;
    std::unique_ptr<CChartDNAResults> m_results;
    int32_t m_maleCount = 0;
    int32_t m_femaleCount = 0;
    ChartBoxColours m_colours;
    int32_t m_anchor = 0;
};
