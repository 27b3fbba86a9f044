#pragma once

#include "charts/IPedigreeChart.h"

#include <cstdint>
#include <string>
#include <vector>

// The boxes of one pedigree chart as the ancestor walk adds them, with their sort keys and the
// top-to-bottom display order the layouts draw them in.
class CChartPedigreeNodes {
public:
    CChartPedigreeNodes();

    // A new node with every field zero and an empty key; 0 for the first after Reset.
    int32_t Add();
    int32_t Count() const { return static_cast<int32_t>(m_nodes.size()); }
    PedigreeNode& Node(int32_t index) { return m_nodes.at(static_cast<std::size_t>(index)); }
    const PedigreeNode& Node(int32_t index) const {
        return m_nodes.at(static_cast<std::size_t>(index));
    }
    void SetSortKey(int32_t index, const std::string& key);
    const std::string& SortKey(int32_t index) const {
        return m_keys.at(static_cast<std::size_t>(index));
    }

    // Puts the display order in ascending key order (byte by byte; keys are digits).
    void SortByKey();
    // Node indices from top to bottom after SortByKey.
    const std::vector<int32_t>& DisplayOrder() const { return m_order; }

    // The node's father or mother, or -1 when it has none. Parents are added after their child,
    // so an index that does not lie after the node's own (or lies past the last node) is no
    // parent: the layouts' walks up the tree can then never go round in a circle.
    int32_t Father(int32_t index) const { return Parent(index, Node(index).FatherIndex); }
    int32_t Mother(int32_t index) const { return Parent(index, Node(index).MotherIndex); }

    void Reset();

private:
    int32_t Parent(int32_t child, int32_t parent) const {
        return parent > child && parent < Count() ? parent : -1;
    }

    std::vector<PedigreeNode> m_nodes;
    std::vector<std::string> m_keys;
    std::vector<int32_t> m_order;
};
