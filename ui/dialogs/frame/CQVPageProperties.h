#pragma once

#include "platform/xml/XmlNode.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The texts of the page parts of an item's own page while its dialog is open: one list of
// parts and one text box that shows the selected part. The dialog's Qt list shows Rows() and
// its text box SelectedText(); every edit of the box goes to StorePart.
class CQVPageProperties {
public:
    static constexpr int32_t PartCount = 7;
    static constexpr int32_t HeadTagsPart = 1;
    static constexpr int32_t MainContentPart = 3;

    // The shown name and the item's child element of a part (0 to 6).
    static const char* PartName(int32_t part);
    static const char* PartElement(int32_t part);

    // The rows of the list, each a part number, "Main Content" only with hasMainContent; the
    // first row is selected.
    const std::vector<int32_t>& FillList(bool hasMainContent);
    const std::vector<int32_t>& Rows() const { return m_rows; }
    int32_t SelectedRow() const { return m_selectedRow; }
    void SelectRow(int32_t row);
    // The selected part's text and name (the box's tool tip); "" when no row is selected.
    std::string SelectedText() const;
    std::string SelectedName() const;
    // Keeps the box's text as the selected part's text.
    void StorePart(const std::string& text);
    // The first part in part order that has text; nothing changes when all are empty.
    void SelectFirstUsed();
    // The macro types of the text editor: "TS" while the page-part box is active and shows
    // any part but Head Tags.
    std::string EditContext(bool partBoxActive) const;

    // Reads the parts of the list from the item (line feeds become CR LF).
    void Load(XmlNode item);
    // Appends, in part order, one element per part of the list whose text, trimmed of
    // blanks, is not empty.
    void Save(XmlNode item) const;
    const std::string& Text(int32_t part) const { return m_texts[static_cast<std::size_t>(part)]; }

private:
    std::vector<int32_t> m_rows;
    int32_t m_selectedRow = -1;
    std::array<std::string, PartCount> m_texts;
};
