#pragma once

#include "charts/IChartRenderer.h"
#include "foundation/CSetLong.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQVChartItem;
class CQVChartTable;
class CQVNameLifespan;
class CStringBuilder;
class CTMGDB;
class CTMGPersonLoader;
class CTMGRelationship;

// The relationship chart: the line of descent from the nearest common ancestor of two people
// down to each of them, as boxes placed absolutely in one block. When one is the other's
// ancestor the chart is one column; otherwise the ancestor stands over two columns, one line
// each, and when the two lines descend from him through different partners (half relations)
// his box spans both columns with each partner in it.
class CChartRelationship : public IChartRenderer {
public:
    CChartRelationship();
    ~CChartRelationship() override;
    CChartRelationship(const CChartRelationship&) = delete;
    CChartRelationship& operator=(const CChartRelationship&) = delete;

    // A calculator of its own over the open data set, its ancestor tables named "zqvrelchart";
    // refIDOf names people in error 28.
    void Init(CTMGDB& db, std::function<int32_t(int32_t)> refIDOf);
    void SetPersonLoader(CTMGPersonLoader* loader) { m_persons = loader; }
    void SetChartTable(CQVChartTable* table) { m_table = table; }
    // Writes the names and lifespans in the boxes (one per chart).
    std::function<std::unique_ptr<CQVNameLifespan>()> NewNameLifespan;

    // Measures the two people (target first): true when they are related. Raises error 28 for
    // a line of ancestry too deep to follow.
    bool Relate(int32_t target, int32_t subject);
    // The chart block of the two people, who must be related: measured here unless Relate
    // measured them already.
    std::string GetHTML(XmlNode item, int32_t target, int32_t subject);
    // After error 28: the IDs of the people nearest the point of overflow.
    std::string StackIDs() const;

    // IChartRenderer: Render draws the pair of the last Relate.
    void SetFirstAnchor(int32_t anchorNumber) override { m_anchor = anchorNumber; }
    void SetChartItem(std::shared_ptr<CQVChartItem> chartItem) override;
    std::string Render(XmlNode item, int32_t subject) override;
    std::string GetLegendTop() override { return Legends("top"); }
    std::string GetLegendBottom() override { return Legends("bottom"); }
    int32_t Width() const override { return m_maxRight + m_s.L; }
    int32_t Height() const override { return m_maxBottom + m_s.L; }
    int32_t NextAnchorNumber() const override { return m_anchor; }
    const std::shared_ptr<CQVChartItem>& ChartItem() const { return m_chartItem; }

    // The parent of child other than parent; 0 when the child cannot be loaded or parent is
    // neither of his.
    int32_t OtherParent(int32_t parent, int32_t child);

private:
    struct Rect {
        int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    };
    // Pixels: W box width, B box height, H a row's box height, P padding, E what the sides add,
    // L the gap between rows and the margin.
    struct Settings {
        int32_t W = 0, B = 0, H = 0, P = 0, E = 0, L = 0;
        bool Spouses = false;
        int32_t Number = 0;
    };

    void Reset();
    void LoadOptions();
    void DrawLine(const CSetLong& line, CStringBuilder& html, int32_t column);
    void DrawConnectors(int32_t count, CStringBuilder& html, int32_t column) const;
    void DrawBox(const CSetLong& line, int32_t row, const Rect& box, CStringBuilder& html);
    // A partner's box inside a box of the line, gap pixels right of the one before it; its
    // chart row and anchor, counted up.
    std::string PartnerBox(int32_t partner, const Rect& place, const std::string& boxClass,
                           int32_t gap);
    void AddChartRow(int32_t person, int32_t anchor);
    std::string Legends(const std::string& position);
    static std::string BoxStyle(const Rect& r);

    std::unique_ptr<CTMGRelationship> m_calc;
    CTMGPersonLoader* m_persons = nullptr;
    CQVChartTable* m_table = nullptr;
    std::shared_ptr<CQVChartItem> m_chartItem;
    std::unique_ptr<CQVNameLifespan> m_names;
    Settings m_s;
    int32_t m_anchor = 0;
    bool m_unknownSex = false;
    // The chart in progress.
    bool m_twoLines = false;
    bool m_half = false;
    int32_t m_subjectOtherParent = 0;
    int32_t m_maxRight = 0;
    int32_t m_maxBottom = 0;
    // The pair Relate measured, and its lines from the common ancestor (one, or two when
    // neither is the other's ancestor) with the comment that names the case.
    int32_t m_target = 0;
    int32_t m_subject = 0;
    bool m_related = false;
    std::vector<CSetLong> m_lines;
    std::string m_comment;
};
