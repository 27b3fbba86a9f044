/*
 * Turns cell templates and the events of one person into table cells. Init reads the templates,
 * filters and limits once; for each person SetPerson collects the accepted events into reused tags
 * and sorts an index over them, and DataCells then writes them row by row. DataCells relies on the
 * tags, the count and the loader left by the last SetPerson, so the calls must keep that order.
 * The shared event loader stands on one row at a time, and both the filter and the copying into a
 * tag read the row it has reached.
 */
#include "items/CQVULoPEventsItem.h"

#include "foundation/CStrings.h"
#include "foundation/CodeBase.h"
#include "foundation/Utility.h"
#include "foundation/XML_Utilities.h"
#include "platform/base/QVError.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"

#include <algorithm>
#include <charconv>

namespace {

const std::string SentenceCode = "[QV-SENTENCE]";

// A limit of the events a person may have: the default when the element is missing; an empty
// or non-numeric value is an error of the column.
int32_t Limit(XmlNode item, const char* name, int32_t fallback) {
    XmlNode node = item.SelectSingleNode(name);
    if (!node)
        return fallback;
    const std::string text = node.Text();
    const std::string_view value = CStrings::Trim(text);
    int32_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole trimmed text has to be used up, so "5x" is refused rather than read as 5.
    if (value.empty() || error != std::errc() || end != value.data() + value.size())
        throw QVError(
            -1, std::string("The events column's ") + name + " \"" + text + "\" is not a number",
            "CQVULoPEventsItem.Init");
    return number;
}

} // namespace

CQVULoPEventsItem::CQVULoPEventsItem(const PeopleListServices& services) : m_s(services) {}

CQVULoPEventsItem::~CQVULoPEventsItem() = default;

std::vector<std::string> CQVULoPEventsItem::LoadTemplates(const std::string& text) {
    std::vector<std::string> parts(MaxTemplates);
    // The vector is sized for the maximum beforehand because the split fills it in place;
    // afterwards it is cut to the count returned.
    const int count = CStrings().SplitRest(text, parts, "||", MaxTemplates);
    parts.resize(static_cast<size_t>(count));
    CStrings strings;
    for (std::string& part : parts) {
        // The code is recognised in any letter case, and a template that has it is left as
        // written.
        if (strings.LowerCase(part).find("[qv-sentence]") != std::string::npos)
            continue;
        // The blank goes in before the next step renames [L] to [QV-L], after which this pattern
        // would no longer match.
        part = strings.Replace(part, "<[L]>", "< [L]>");
        part = strings.Replace(part, "[L]", "[QV-L]");
        part = strings.Replace(part, "<[D]>", "< [D]>");
        part = "[+]" + part + "<[M0]>[:NP:]";
    }
    // Only a full set of parts can still hold separators in its last one.
    if (count == MaxTemplates)
        parts.back() = strings.Replace(parts.back(), "||", " ");
    return parts;
}

std::string CQVULoPEventsItem::InsertSentence(const std::string& cellTemplate,
                                              const std::string& sentenceTemplate) {
    return CStrings().Replace(cellTemplate, SentenceCode, sentenceTemplate);
}

// The index counts from 0 within the column: with a first column of 3, index 1 gives the class
// "lop-c4".
std::string CQVULoPEventsItem::Cell(size_t index, const std::string& text) const {
    return "<td class=\"lop-c" + std::to_string(m_firstColumn + static_cast<int32_t>(index)) +
           "\">" + text + "</td>";
}

// Expects a newly made column: settings of "Both" or "None" leave their fields untouched, which
// means no test only while these hold their defaults.
void CQVULoPEventsItem::Init(XmlNode userItem, int32_t firstColumn) {
    m_firstColumn = firstColumn;
    if (m_s.Context.TagTypes)
        m_types = Utility::GetEventTypeFilter(userItem, *m_s.Context.TagTypes);

    const std::string primary = XML_Utilities::XML_GetText(userItem, "primary", "Both");
    const std::string witnessed = XML_Utilities::XML_GetText(userItem, "witnessed", "Both");
    if (primary != "Both")
        m_primary = primary == "Primary Only";
    // "Primary Only" also demands a non-witness row and overrides the witnessed setting, which
    // counts only in the other cases.
    if (primary == "Primary Only")
        m_witness = false;
    else if (witnessed != "Both")
        m_witness = witnessed == "Witnessed Only";

    const std::string memoOperator = XML_Utilities::XML_GetText(userItem, "memo-operator", "None");
    if (memoOperator != "None") {
        m_memoOperator = memoOperator;
        m_memoValue = XML_Utilities::XML_GetText(userItem, "memo-value", "");
    }

    m_headings = LoadTemplates(XML_Utilities::XML_GetText(userItem, "heading", ""));
    m_outputs = LoadTemplates(XML_Utilities::XML_GetText(userItem, "output", ""));
    // A cell needs both a heading and an output, so three headings and two outputs give two cells.
    m_cellCount = std::min(m_headings.size(), m_outputs.size());

    // The headings are sentences of an empty event of nobody.
    CTMGTag heading;
    heading.ClearForPerson(0);
    m_heading.clear();
    m_emptyCells.clear();
    for (size_t i = 0; i < m_cellCount; ++i) {
        heading.Sentence = m_headings[i];
        const std::string text = m_s.FormatSentence && m_s.Context.Persons
                                     ? m_s.FormatSentence(heading, *m_s.Context.Persons)
                                     : std::string();
        m_heading += "<th class=\"lop-c" + std::to_string(firstColumn + static_cast<int32_t>(i)) +
                     "\">" + text + "</th>";
        m_emptyCells += Cell(i, "");
    }

    m_min = Limit(userItem, "min-tags", 0);
    m_max = Limit(userItem, "max-tags", 99999);
}

// Both limits are inclusive, so the defaults 0 and 99999 keep a person without events. The
// person's number is remembered for EventCells, which has to load the same person again.
bool CQVULoPEventsItem::SetPerson(CTMGPersonLoader& persons) {
    m_persons = &persons;
    m_perNo = persons.Per_No;
    m_count = 0;
    m_order.clear();
    CollectEvents(persons);
    return m_min <= m_count && m_count <= m_max;
}

bool CQVULoPEventsItem::Accepts(int32_t person) const {
    const CTMGEventLoader& events = *m_s.Context.Events;
    // A type set that is not empty decides alone, even for a type the tag type table excludes; the
    // table's exclusions count only when the set is empty.
    if (m_types.Count() > 0
            ? !m_types.Contains(events.EType)
            : m_s.Context.TagTypes && m_s.Context.TagTypes->IsExcluded(events.EType))
        return false;
    if (m_s.IncludeEvent && !m_s.IncludeEvent(person))
        return false;
    if (m_primary && events.Primary != *m_primary)
        return false;
    if (m_witness && events.Witness != *m_witness)
        return false;
    return m_memoOperator.empty() ||
           CodeBase::TextFilterMatch(events.EFoot, m_memoOperator, m_memoValue);
}

void CQVULoPEventsItem::CollectEvents(CTMGPersonLoader& persons) {
    if (!m_s.Context.Events)
        return;
    CTMGEventLoader& events = *m_s.Context.Events;
    events.SeekWitnesses("EvByPer", persons.Per_No);
    while (events.NextWitness())
        if (Accepts(persons.Per_No))
            AddEvent(persons);
    // Sort dates are fixed-width digits: their character order is date order.
    std::stable_sort(m_order.begin(), m_order.end(), [this](int32_t a, int32_t b) {
        return m_tags[static_cast<size_t>(a)]->SortDate < m_tags[static_cast<size_t>(b)]->SortDate;
    });
}

void CQVULoPEventsItem::AddEvent(CTMGPersonLoader& persons) {
    const auto slot = static_cast<size_t>(m_count);
    // The count grows by one per event, so a new tag is needed only when the slot reaches the end.
    // After a person with five events, one with two refills the first two tags; the other three
    // stay unused, as m_order does not name them.
    if (slot == m_tags.size())
        m_tags.push_back(std::make_unique<CTMGTag>());
    CTMGTag& tag = *m_tags[slot];
    if (m_s.Context.TagTypes)
        tag.FieldsFromEventXML(*m_s.Context.Events, *m_s.Context.TagTypes, m_s.PrincipalWord,
                               m_s.WitnessWord);
    // Assigned even without the service, so a reused tag cannot keep the sentence of an earlier
    // event.
    tag.Sentence = m_s.SentenceForEvent ? m_s.SentenceForEvent(persons) : std::string();
    m_order.push_back(m_count);
    ++m_count;
}

std::string CQVULoPEventsItem::EventCells(CTMGTag& tag) {
    // The loop overwrites the tag's sentence with each cell's template, so the original is set
    // aside for every insertion and put back at the end.
    const std::string sentence = tag.Sentence;
    std::string cells;
    for (size_t i = 0; i < m_cellCount; ++i) {
        // The sentence variables load the other people of an event into the same loader:
        // each cell is written for the listed person again.
        m_persons->LoadPerson(m_perNo);
        tag.Sentence = InsertSentence(m_outputs[i], sentence);
        const std::string text =
            m_s.FormatSentence ? m_s.FormatSentence(tag, *m_persons) : std::string();
        cells += Cell(i, std::string(CStrings::Trim(text)));
    }
    tag.Sentence = sentence;
    return cells;
}

// With two or more events each row has its own cells, and rows past the last event get empty ones.
// With one or none the cells are written in row 0 and span all rows, so later rows must add
// nothing or the table would gain cells. If another column needs three rows, a single event is
// written with a row span of 3.
std::string CQVULoPEventsItem::DataCells(int32_t currentRow, int32_t rowCount) {
    if (m_count >= 2) {
        if (currentRow < m_count)
            return EventCells(
                *m_tags[static_cast<size_t>(m_order[static_cast<size_t>(currentRow)])]);
        return m_emptyCells;
    }
    if (currentRow > 0)
        return {};
    std::string cells = m_count == 1 ? EventCells(*m_tags[0]) : m_emptyCells;
    if (rowCount >= 2)
        cells =
            CStrings().Replace(cells, "<td ", "<td rowspan=\"" + std::to_string(rowCount) + "\" ");
    return cells;
}
