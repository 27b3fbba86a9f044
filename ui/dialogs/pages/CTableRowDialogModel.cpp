/*
 * Loads and saves a table row and derives its title from the cells. Row type, cell count and cell
 * texts live in m_row; CellCount turns the count's text into a number, MadeTitle searches that
 * many cells, and ShortTitle trims what it finds. Missing, LoadItem and SaveItem all rely on
 * MadeTitle, so the title follows the cells.
 */
#include "ui/dialogs/pages/CTableRowDialogModel.h"

#include "platform/base/Utf8.h"

#include <algorithm>
#include <charconv>

namespace {

// A title is cut at the first blank from this character on (1-based), else after MaxTitle.
constexpr std::size_t CutFrom = 24;
constexpr std::size_t MaxTitle = 30;

// CutFrom - 1 makes the position 0-based. MaxTitle does not bound a cut at a blank: with the first
// such blank at character 41 the title has 40 characters, without one it has at most 30.
std::string ShortTitle(const std::string& text) {
    const std::size_t from = Utf8::ByteOffset(text, CutFrom - 1);
    const std::size_t blank = from < text.size() ? text.find(' ', from) : std::string::npos;
    if (blank != std::string::npos)
        return text.substr(0, blank);
    return std::string(Utf8::Substr(text, 0, MaxTitle));
}

} // namespace

CTableRowDialogModel::CTableRowDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_rowTypes(SplitChoices(RowTypeChoices)),
      m_cellCounts(SplitChoices(CellCountChoices)) {}

// The whole text must be a number: "3" gives 3 and "12" gives 8, but "3 ", "-1" and an empty text
// give 0.
std::size_t CTableRowDialogModel::CellCount() const {
    std::size_t count = 0;
    const std::string& cells = m_row.Cells;
    const auto [end, error] = std::from_chars(cells.data(), cells.data() + cells.size(), count);
    if (error != std::errc() || end != cells.data() + cells.size())
        return 0;
    return std::min(count, MaxCells);
}

std::string CTableRowDialogModel::MadeTitle() const {
    for (std::size_t i = 0; i < CellCount(); ++i) {
        const std::string text = m_strings.StripTags(m_row.Cell[i]);
        if (!text.empty())
            return ShortTitle(text);
    }
    return {};
}

// Values the lists do not offer are kept (a hand-written cell count is honoured by the
// build); a stored title is not loaded, since OK makes it from the cells.
void CTableRowDialogModel::LoadItem(XmlNode item) {
    Frame().Enabled = StoredCheck(item, "enabled", true);
    const std::string rowType = Text(item, "row-type");
    if (!rowType.empty()) {
        const int32_t index = ChoiceIndex(m_rowTypes, rowType);
        m_row.RowType = index >= 0 ? m_rowTypes[static_cast<std::size_t>(index)] : rowType;
    }
    m_pageSection.Load(Text(item, "ps", "0"));
    const std::string cells = Text(item, "cells");
    if (!cells.empty())
        m_row.Cells = cells;
    // All eight cells load, also those past the count, so SaveItem can write their text back.
    for (std::size_t i = 0; i < MaxCells; ++i)
        m_row.Cell[i] = CrLf(Text(item, CellElement(i)));
    // Needs the count and the cells, so it comes last.
    Frame().Title = MadeTitle();
}

void CTableRowDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", MadeTitle());
    AddElement(item, "enabled", Frame().Enabled ? "1" : "0");
    AddElement(item, "row-type", m_row.RowType);
    AddElement(item, "ps", m_pageSection.Stored());
    AddElement(item, "cells", m_row.Cells);
    for (std::size_t i = 0; i < MaxCells; ++i)
        if (!m_row.Cell[i].empty())
            AddElement(item, CellElement(i), m_row.Cell[i]);
}
