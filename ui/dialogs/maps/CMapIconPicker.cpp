/*
 * Turns mouse positions over the marker picture into a grid cell, and that cell into an icon name.
 * Point moves the current cell and ignores positions left of or above the picture; Click names the
 * current cell through IconName and keeps the name as the result.
 */
#include "ui/dialogs/maps/CMapIconPicker.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr std::array<const char*, CMapIconPicker::IconColumns> Colours = {
    "red",  "orange",    "yellow", "green", "darkgreen",
    "blue", "lightblue", "purple", "pink",  "black"};

std::string Numbered(int number) {
    char text[8];
    std::snprintf(text, sizeof text, "full-%02d", number);
    return text;
}

// A coordinate's cell, floor division so that no negative position lands in cell 0.
int CellOf(int position, int size, int last) {
    // With size 32, -1 gives (-1 - 31) / 32 = -1 and -33 gives -2; plain division would round -1
    // to 0.
    const int cell = position >= 0 ? position / size : (position - size + 1) / size;
    return std::min(cell, last);
}

} // namespace

std::string CMapIconPicker::IconName(int row, int column) {
    if (row < 0 || row >= IconRows || column < 0 || column >= IconColumns)
        return {};
    const auto colour = static_cast<std::size_t>(column);
    switch (row) {
    case 0:
        return std::string("full-") + Colours[colour];
    case 1:
        return std::string("small-") + Colours[colour];
    default:
        // Rows 2 to 4 count on from 1: row 2, column 0 gives 1, and row 4, column 9 gives 20 + 9 +
        // 1 = 30.
        return Numbered((row - 2) * IconColumns + column + 1);
    }
}

std::filesystem::path CMapIconPicker::Picture(const std::filesystem::path& programFolder) {
    return programFolder / "Scripts" / "MapEditor" / "Images" / "mapicons.jpg";
}

bool CMapIconPicker::Point(int x, int y) {
    const Cell pointed{CellOf(x, CellWidth, LastColumn), CellOf(y, CellHeight, LastRow)};
    if (pointed.Column < 0 || pointed.Row < 0 || pointed == m_current)
        return false;
    m_previous = m_current;
    m_current = pointed;
    return true;
}

std::optional<std::string> CMapIconPicker::Click() {
    if (!m_current.IsSet())
        return std::nullopt;
    m_result = IconName(m_current.Row, m_current.Column);
    return m_result;
}
