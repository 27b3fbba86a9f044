#include "charts/CChartPedigreeNodes.h"

#include <algorithm>
#include <numeric>

namespace {
// Room for a large chart before the first reallocation.
constexpr std::size_t InitialRoom = 512;
} // namespace

CChartPedigreeNodes::CChartPedigreeNodes() {
    Reset();
}

int32_t CChartPedigreeNodes::Add() {
    const int32_t index = Count();
    m_nodes.emplace_back();
    m_keys.emplace_back();
    m_order.push_back(index);
    return index;
}

void CChartPedigreeNodes::SetSortKey(int32_t index, const std::string& key) {
    m_keys.at(static_cast<std::size_t>(index)) = key;
}

void CChartPedigreeNodes::SortByKey() {
    // Every node takes part, so a node is drawn once however often its key was set.
    m_order.resize(m_nodes.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    std::stable_sort(m_order.begin(), m_order.end(), [this](int32_t a, int32_t b) {
        return m_keys[static_cast<std::size_t>(a)] < m_keys[static_cast<std::size_t>(b)];
    });
}

void CChartPedigreeNodes::Reset() {
    m_nodes.clear();
    m_keys.clear();
    m_order.clear();
    m_nodes.reserve(InitialRoom);
    m_keys.reserve(InitialRoom);
    m_order.reserve(InitialRoom);
}
