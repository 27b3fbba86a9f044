#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CQVChartItem;
class CQVChartTable;

// One box of a pedigree chart. Node 0 is the subject, who is nobody's parent, so a parent index
// of 0 means no parent.
struct PedigreeNode {
    int32_t ID = 0; // the person number
    int32_t AnchorNumber = 0;
    int32_t FatherIndex = 0;
    int32_t MotherIndex = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    // 0 one box of the person; 1 the first box of a person drawn again; 2 a repeated box,
    // whose ancestors are not drawn.
    int16_t Duplicate = 0;
    int16_t Generation = 0; // 1 for the subject
    char Gender = 0;        // the person's sex letter
};

// A pedigree chart's layout: the ancestor walk fills its nodes (Add, then the node's fields and
// its sort key), GetHtml orders the boxes by sort key, places them and writes the markup with
// the box contents the walk left in the chart table; the legends come after GetHtml.
class IPedigreeChart {
public:
    virtual ~IPedigreeChart() = default;

    // A new node with every field zero; 0 for the first after Reset.
    virtual int32_t Add() = 0;
    virtual int32_t Count() const = 0;
    virtual PedigreeNode& Node(int32_t index) = 0;
    // The node's sort key (see CTMGTreeSortKey); also puts the node in the display order.
    virtual void SetSortKey(int32_t index, const std::string& key) = 0;
    virtual const std::string& SortKey(int32_t index) const = 0;

    virtual void SetChartItem(std::shared_ptr<CQVChartItem> chartItem) = 0;
    virtual const std::shared_ptr<CQVChartItem>& ChartItem() const = 0;

    // Orders and places the boxes and returns the chart markup; box contents come from the
    // table's rows of the chart item's number.
    virtual std::string GetHtml(const CQVChartTable& chartTable) = 0;
    virtual std::string GetLegendTop() = 0;
    virtual std::string GetLegendBottom() = 0;
    // The chart's size in pixels after GetHtml.
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // Forgets every node and the markup.
    virtual void Reset() = 0;
};
