#pragma once

#include "foundation/CSetLong.h"
#include "items/IListOfPeopleItem.h"
#include "items/PeopleListServices.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CTMGTag;

// A column of the person's events, one event per row in date order, each written as cells
// from sentence templates ("||" separates the templates of the cells). The column chooses the
// events by tag type, primary and witness role and a test of the event memo; a person whose
// number of chosen events lies outside the column's limits is left out of the list.
class CQVULoPEventsItem : public IListOfPeopleItem {
public:
    static constexpr int MaxTemplates = 32;

    explicit CQVULoPEventsItem(const PeopleListServices& services);
    ~CQVULoPEventsItem() override;

    // Raises an error when min-tags or max-tags is given but is not a number.
    void Init(XmlNode userItem, int32_t firstColumn) override;
    std::string HeadingCells() override { return m_heading; }
    bool SetPerson(CTMGPersonLoader& persons) override;
    int32_t RowCount() override { return m_count; }
    int32_t ColCount() override { return static_cast<int32_t>(m_cellCount); }
    std::string DataCells(int32_t currentRow, int32_t rowCount) override;

    // The sentence templates of a text: split at "||" (the last of 32 keeps the rest, with
    // each further "||" made a blank); a template without "[QV-SENTENCE]" gets the program's
    // own place variable and is wrapped to write nothing when its values are empty.
    static std::vector<std::string> LoadTemplates(const std::string& text);
    // The template with every "[QV-SENTENCE]" replaced by the event's own sentence template.
    static std::string InsertSentence(const std::string& cellTemplate,
                                      const std::string& sentenceTemplate);

private:
    bool Accepts(int32_t person) const;
    void CollectEvents(CTMGPersonLoader& persons);
    void AddEvent(CTMGPersonLoader& persons);
    std::string EventCells(CTMGTag& tag);
    std::string Cell(size_t index, const std::string& text) const;

    const PeopleListServices& m_s;
    int32_t m_firstColumn = 1;
    size_t m_cellCount = 0;
    std::vector<std::string> m_headings, m_outputs;
    std::string m_heading, m_emptyCells;
    CSetLong m_types;
    std::optional<bool> m_primary, m_witness; // what the row's flag must be, when tested
    std::string m_memoOperator, m_memoValue;  // no memo test when the operator is empty
    int32_t m_min = 0, m_max = 99999;
    CTMGPersonLoader* m_persons = nullptr;
    int32_t m_perNo = 0;
    // The person's events; the tags are kept from person to person and refilled.
    std::vector<std::unique_ptr<CTMGTag>> m_tags;
    std::vector<int32_t> m_order;
    int32_t m_count = 0;
};
