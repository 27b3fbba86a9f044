#pragma once

#include "charts/CQVAccentClass.h"
#include "charts/ChartBoxColours.h"
#include "charts/IChartRenderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CQVChartBuild;
class CQVNameLifespan;
class CStringBuilder;
class CTMGParentChildLoader;

// The indented pedigree ("Indented Pedigree"): the subject's ancestors as nested lists, the
// parents of each person in a list inside his entry, which the descendView script folds and
// unfolds. A person met again is marked as a repeat with a button up to his first entry, and
// his ancestors are not repeated: with the duplicate setting whenever he is met again, and
// always when he turns up among his own ancestors (a parent loop), so every branch ends.
class CChartIndPedigree : public IChartRenderer {
public:
    explicit CChartIndPedigree(CQVChartBuild& charts);
    ~CChartIndPedigree() override;
    CChartIndPedigree(const CChartIndPedigree&) = delete;
    CChartIndPedigree& operator=(const CChartIndPedigree&) = delete;

    // The chart markup of the subject's ancestors.
    std::string GetHtml(XmlNode userItem, int32_t subject);
    // The descendView files once per page, and this chart's call of it.
    void AddScripts(XmlNode userItem, CScriptPage& page) const;

    void SetFirstAnchor(int32_t anchorNumber) override { m_anchorCounter = anchorNumber; }
    void SetChartItem(std::shared_ptr<CQVChartItem> chartItem) override;
    std::string Render(XmlNode item, int32_t subject) override { return GetHtml(item, subject); }
    std::string GetLegendTop() override;
    std::string GetLegendBottom() override;
    void AddToPage(CScriptPage& page) override { AddScripts(m_item, page); }
    int32_t NextAnchorNumber() const override { return m_anchorCounter; }

    // The element ids of a chart come from its item id; anything but letters, digits, "-" and
    // "_" is left out, so the ids are safe in attributes and in the script's selectors.
    static std::string SafeId(std::string_view id);

private:
    // The parents to show, in display order: primary before other parents, fathers before
    // mothers before parents of any other sex.
    std::vector<int32_t> GetParents(int32_t person);
    // One entry without its closing "</li>"; false for a repeated person.
    bool WritePerson(bool isParent, int32_t generation, int32_t child, int32_t person);
    void WriteParents(int32_t level, int32_t person);
    std::string Legend(std::string_view position, std::string_view legendClass);
    void LoadSettings();

    CQVChartBuild& m_charts;
    std::shared_ptr<CQVChartItem> m_chartItem;
    std::unique_ptr<CQVNameLifespan> m_names;
    std::unique_ptr<CTMGParentChildLoader> m_links;
    CQVAccentClass m_accents;
    ChartBoxColours m_colours;
    XmlNode m_item;
    CStringBuilder* m_html = nullptr; // the markup while GetHtml runs
    std::string m_itemId;
    int32_t m_subject = 0;
    int32_t m_chartNumber = 0;
    bool m_continueExcluded = false;
    bool m_dupSuppress = false;
    bool m_primaryOnly = true;
    bool m_colored = false;
    // Generations shown, the subject's counted.
    int32_t m_generations = 0;
    int32_t m_anchorCounter = 0;
    int32_t m_peopleCount = 0;
    bool m_unknownSeen = false;
    bool m_duplicateSeen = false;
    // The people from the subject to the entry being written, with their anchors.
    std::vector<std::pair<int32_t, int32_t>> m_path;
};
