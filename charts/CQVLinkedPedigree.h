#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CQVChartBuild;
class CQVCharts;
class CQVNameLifespan;
class IPedigreeChart;

// The linked pedigree chart: the subject's ancestors as positioned boxes joined by connectors,
// in the compressed layout ("Pedigree (Comp)") or the wide one (any other subtype). The
// ancestor walk adds a node and a work-table row per box, father's line before mother's.
//
// The walk is bounded however the family is recorded: besides the generation limit, a person
// reached again at the same generation (pedigree collapse) or found among his own ancestors (a
// parent loop) gets a duplicate box whose ancestors are not drawn again, so shared ancestors
// cost one subtree, not one per path.
class CQVLinkedPedigree {
public:
    CQVLinkedPedigree(CQVChartBuild& charts, CQVCharts& frame);
    ~CQVLinkedPedigree();

    // A page item writes its chart page and gives ""; a content item gives its chart in its
    // title block. "" with a log error when the subject names nobody.
    std::string Chart_MakeLinkedPedigree(XmlNode item);

    // Adds the box of personNo and, recursively, his ancestors' to chart; relation 1 for the
    // subject, 0 a father, 2 a mother; parentKey the child's sort key. The new node's index,
    // or 0 when none was added.
    // Makes the walk ready for a new chart: a name writer with the item's settings for the box
    // contents, and no people seen yet.
    void PrepareWalk(XmlNode item);
    int32_t Pedigree_AddAncestors(IPedigreeChart& chart, int16_t generation, int32_t subChart,
                                  int32_t personNo, int32_t relation, const std::string& parentKey);

private:
    std::string Render(XmlNode item, int32_t subject, bool pageItem);
    // The parent as the walk follows him: 0 when the filters leave him out.
    int32_t FollowParent(int32_t parent, bool childShown);
    // The node index of the person's earlier box that this box repeats, or -1.
    int32_t EarlierBox(int32_t personNo, int16_t generation) const;

    CQVChartBuild& m_charts;
    CQVCharts& m_frame;
    std::unique_ptr<CQVNameLifespan> m_names;
    // The people on the path from the subject to the box being added, with their nodes.
    std::vector<std::pair<int32_t, int32_t>> m_path;
    // (person, generation) -> the node of the box whose ancestors were drawn.
    std::map<std::pair<int32_t, int16_t>, int32_t> m_expanded;
};
