#pragma once

#include "charts/CChartPedigreeBoxes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The paged pedigree layout: every page shows the same fixed tree of GenerationsPerPage
// generations, two parent positions behind each box, rooted at one ancestor (the page root).
// An ancestor in the last column who has parents roots a further page: his box carries a
// "next" arrow to it, and that page's root box a "previous" arrow back. Empty positions are
// drawn as empty boxes, so every page has the same shape.
//
// After the walk has added the nodes the maker calls Layout once, then SetPage and GetHtml
// (and the legends) for each page root.
class CChartPedigreePaged : public CChartPedigreeBoxes {
public:
    struct Slot {
        int32_t Node = -1; // -1 when empty
        int32_t Left = 0;
        int32_t Top = 0;
        int32_t Width = 0;
        int32_t Height = 0;
    };

    // Loads the settings, gives each node the page it is drawn on and places the slots.
    void Layout();
    // Makes node root the page being drawn and fills the slots from his ancestors.
    void SetPage(int32_t root);

    // The page root of the page that shows node n in a position other than its root.
    int32_t PageAnchor(int32_t n) const { return m_pageAnchor.at(static_cast<std::size_t>(n)); }
    // True when node n roots a page of its own: a page-root generation and a parent to show.
    bool IsPageRoot(int32_t n) const;
    // Positions 1 .. SlotCount() in Ahnentafel order: 2k the father, 2k+1 the mother of k.
    int32_t SlotCount() const { return static_cast<int32_t>(m_slots.size()) - 1; }
    const Slot& SlotAt(int32_t i) const { return m_slots.at(static_cast<std::size_t>(i)); }

    // The texts of the arrows to the next and the previous page ("Next", "Previous"); a
    // screen reader hears them with the name of the person the arrow stands beside.
    void SetArrowTexts(std::string next, std::string previous) {
        m_nextText = std::move(next);
        m_previousText = std::move(previous);
    }

    std::string GetHtml(const CQVChartTable& chartTable) override;
    int32_t Width() const override { return m_pageWidth; }
    int32_t Height() const override { return m_pageHeight; }

private:
    int32_t Generations() const;
    bool HasParents(int32_t n) const { return m_nodes.Father(n) >= 0 || m_nodes.Mother(n) >= 0; }
    void AssignPages(int32_t n, int32_t page);
    void FillSlots(int32_t slot, int32_t n);
    void WriteSlot(CStringBuilder& html, int32_t i, const CQVChartTable& chartTable,
                   const CQVAccentClass& accents);

    std::vector<Slot> m_slots;
    std::vector<int32_t> m_pageAnchor;
    int32_t m_currentRoot = 0;
    int32_t m_pageRight = 0;
    int32_t m_pageBottom = 0;
    int32_t m_pageWidth = 0;
    int32_t m_pageHeight = 0;
    std::string m_nextText;
    std::string m_previousText;
};
