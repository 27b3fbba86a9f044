#pragma once

#include "charts/CQVChartTable.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

class CQVChartBuild;
class CQVChartItem;
class CQVNameLifespan;

// What the linked and the indented descendant charts share: which partners and children of a
// person are shown and in what order, the couples already expanded, the boxes a person already
// has in the chart, the line of descent being drawn (so that bad data, a person among his own
// descendants, ends the line instead of the chart), the marriage date of a partner's box, the
// accent value, the chart rows and the legends. The partners and children come from the build's
// loaders; tests give their own families by overriding GetSpouses and GetChildren.
class CDescendantFamily {
public:
    // Generations drawn for "Unlimited": deeper lines would only come from bad data, and the
    // charts are drawn by recursion.
    static constexpr int32_t UnlimitedGenerations = 500;

    // charts may be null when the family is given by a test.
    CDescendantFamily(CQVChartTable& table, CQVChartBuild* charts);
    virtual ~CDescendantFamily();
    CDescendantFamily(const CDescendantFamily&) = delete;
    CDescendantFamily& operator=(const CDescendantFamily&) = delete;

    // The chart about to be drawn, its subject and the item's own settings.
    void Start(std::shared_ptr<CQVChartItem> item, int32_t subject);
    const CQVChartItem& Item() const { return *m_item; }
    // The generations the chart draws, the subject's counted.
    int32_t Generations() const;

    // The other parents of the person's children (and, when asked, his childless partners),
    // those shown by the site and the chart's flag filter; 0 (children whose other parent is
    // not known) first.
    virtual std::vector<int32_t> GetSpouses(int32_t person);
    // The person's children with that other parent (-1: with anyone) that are shown, by birth.
    virtual std::vector<int32_t> GetChildren(int32_t person, int32_t otherParent);

    // Whether the couple was met before in this chart (and remembers it when not).
    bool CoupleSeen(int32_t person, int32_t spouse);
    // Whether people and couples met again are drawn again in full: without the duplicate
    // setting, until the chart holds ChartRepeatLimit boxes.
    bool RepeatsInFull() const;
    // The person's first row in this chart when he has one and is not drawn again in full.
    const CQVChartTable::Row* EarlierBox(int32_t person);
    // The first row of the person in this chart, whatever the setting (the target of an up
    // button).
    const CQVChartTable::Row* FirstRow(int32_t person) const;
    void AddRow(int32_t person, int32_t boxNumber, bool spouse);

    // The line of descent being drawn. EnterLine is false (and the loop reported) when the
    // person is already on it.
    bool EnterLine(int32_t person);
    void LeaveLine(int32_t person) { m_line.erase(person); }
    // The people found among their own descendants, in the order met.
    const std::vector<int32_t>& LoopPeople() const { return m_loopPeople; }

    // A partner's box: the marriage event of the two, when the item asks for it and the site
    // shows both as its principals, as the third date of the box.
    void SetMarriageDate(CQVNameLifespan& names, int32_t partner, int32_t spouse) const;
    // The accent flag value of the current person of the person loader; "" without accents.
    std::string AccentValue() const;
    // ` title="tip"` for a box's tooltip; "" without one.
    static std::string TitleAttribute(const std::string& tip);

    // The box legend (entries label and class, each with classPrefix) and the accent legend
    // of the item at "top" or "bottom", as the item's legend positions ask.
    std::string Legend(std::string_view position,
                       const std::vector<std::pair<std::string, std::string>>& entries,
                       std::string_view classPrefix) const;

    bool MarriageDateOn = false;
    int32_t GenerationOffset = 0;
    // " iccolored" when the item asks for the chart colours, else "".
    std::string Colored;
    bool SpouseSeen = false;
    bool UnknownSeen = false;
    bool DuplicateSeen = false;

private:
    bool FlagShown(int32_t person) const;

    CQVChartTable& m_table;
    CQVChartBuild* m_charts;
    std::shared_ptr<CQVChartItem> m_item;
    int32_t m_subject = 0;
    std::set<std::pair<int32_t, int32_t>> m_couples;
    std::unordered_set<int32_t> m_line;
    std::vector<int32_t> m_loopPeople;
    int32_t m_rows = 0;
};
