#pragma once

#include "charts/CQVAccentClass.h"
#include "charts/ChartBoxColours.h"
#include "charts/IChartRenderer.h"

#include <cstdint>
#include <memory>
#include <string>

class CDescendantFamily;
class CQVChartBuild;
class CQVChartItem;
class CQVNameLifespan;
class CStringBuilder;

// The indented descendant chart: nested lists, one item per person, the descendants of a
// person in a list inside his item (with partners, the couple's children inside the partner's
// item), handed to the site's collapsible tree script with buttons that fold and unfold it.
// Each entry is written the moment it is reached.
class CChartIndDescendant : public IChartRenderer {
public:
    CChartIndDescendant(CDescendantFamily& family, CQVChartBuild& charts);
    ~CChartIndDescendant() override;

    void SetFirstAnchor(int32_t anchorNumber) override { m_nextBoxNumber = anchorNumber; }
    void SetChartItem(std::shared_ptr<CQVChartItem> chartItem) override;
    std::string Render(XmlNode item, int32_t subject) override { return GetHtml(item, subject); }
    std::string GetLegendTop() override;
    std::string GetLegendBottom() override;
    // The tree's style sheets and scripts, once per page, and the tree of this chart.
    void AddToPage(CScriptPage& page) override;
    int32_t NextAnchorNumber() const override { return m_nextBoxNumber; }

    // The chart of the subject; a subject who is nobody gives the single entry "?".
    std::string GetHtml(XmlNode userItem, int32_t subject);

private:
    enum Kind : int32_t { Subject = 0, Spouse = 1, Child = 2 };

    // Opens the person's item; false for a duplicate (whose descendants are not repeated).
    // onOwnLine: the person is among his own ancestors in this chart (bad data).
    bool WriteNode(int32_t kind, int32_t generation, int32_t parent, int32_t person,
                   bool onOwnLine);
    void WriteChildren(int32_t generation, int32_t person);
    void WritePartners(int32_t generation, int32_t person);
    void WriteChildList(int32_t generation, int32_t person);
    // A child's entry and, unless he is a repeat or among his own ancestors, his descendants.
    void WriteChild(int32_t generation, int32_t parent, int32_t child, bool descendUnlessRepeat);
    std::string Legend(const std::string& position);

    CDescendantFamily& m_family;
    CQVChartBuild& m_charts;
    std::shared_ptr<CQVChartItem> m_item;
    std::unique_ptr<CQVNameLifespan> m_names;
    std::unique_ptr<CStringBuilder> m_html;
    CQVAccentClass m_accents;
    ChartBoxColours m_colours;
    std::string m_itemId;
    int32_t m_nextBoxNumber = 0;
    int32_t m_count = 0;
};
