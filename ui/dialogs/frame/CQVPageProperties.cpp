/*
 * Keeps one text per page part, indexed by part number, and a list of rows that maps what the user
 * selects to those numbers. FillList must run before Load and Save, since both walk only the
 * listed rows. Selecting and storing then work on the row, which is translated to a part number on
 * each access.
 */
#include "ui/dialogs/frame/CQVPageProperties.h"

#include "sitedef/SdfText.h"
#include "ui/dialogs/frame/CItemDialogModel.h"

namespace {

struct PartInfo {
    const char* Name;
    const char* Element;
};

// The position in this table is the part number, so the order must agree with HeadTagsPart,
// MainContentPart and the saved order.
constexpr PartInfo Parts[CQVPageProperties::PartCount] = {
    {"Description", "description"}, {"Head Tags", "head-tags"},   {"Header", "header"},
    {"Main Content", "contents"},   {"Extra Sidebar", "sidebar"}, {"Extra Content", "extra"},
    {"Footer", "footer"},
};

} // namespace

const char* CQVPageProperties::PartName(int32_t part) {
    return Parts[part].Name;
}

const char* CQVPageProperties::PartElement(int32_t part) {
    return Parts[part].Element;
}

const std::vector<int32_t>& CQVPageProperties::FillList(bool hasMainContent) {
    m_rows.clear();
    // Leaving out part 3 shifts the later rows: the rows become 0, 1, 2, 4, 5, 6, so row 3 is then
    // part 4, "Extra Sidebar".
    for (int32_t part = 0; part < PartCount; ++part)
        if (hasMainContent || part != MainContentPart)
            m_rows.push_back(part);
    m_selectedRow = 0;
    return m_rows;
}

void CQVPageProperties::SelectRow(int32_t row) {
    // Row -1 is accepted as "nothing selected"; a row past the end leaves the selection as it was.
    if (row >= -1 && row < static_cast<int32_t>(m_rows.size()))
        m_selectedRow = row;
}

std::string CQVPageProperties::SelectedText() const {
    return m_selectedRow < 0 ? std::string()
                             : Text(m_rows[static_cast<std::size_t>(m_selectedRow)]);
}

std::string CQVPageProperties::SelectedName() const {
    return m_selectedRow < 0 ? std::string()
                             : PartName(m_rows[static_cast<std::size_t>(m_selectedRow)]);
}

void CQVPageProperties::StorePart(const std::string& text) {
    if (m_selectedRow >= 0)
        m_texts[static_cast<std::size_t>(m_rows[static_cast<std::size_t>(m_selectedRow)])] = text;
}

void CQVPageProperties::SelectFirstUsed() {
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        if (!Text(m_rows[row]).empty()) {
            m_selectedRow = static_cast<int32_t>(row);
            return;
        }
}

std::string CQVPageProperties::EditContext(bool partBoxActive) const {
    return partBoxActive && SelectedName() != PartName(HeadTagsPart) ? "TS" : "";
}

void CQVPageProperties::Load(XmlNode item) {
    for (int32_t part : m_rows) {
        const XmlNode child = item.FirstChildElement(PartElement(part));
        // A part the item lacks is emptied, so no text remains from an earlier load.
        m_texts[static_cast<std::size_t>(part)] =
            child ? CItemDialogModel::CrLf(child.Text()) : std::string();
    }
}

void CQVPageProperties::Save(XmlNode item) const {
    for (int32_t part : m_rows) {
        const std::string text = SdfText::Trim(Text(part));
        if (!text.empty())
            item.AddElement(PartElement(part), text);
    }
}
