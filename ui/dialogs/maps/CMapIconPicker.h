#pragma once

#include <filesystem>
#include <optional>
#include <string>

// "Choose Marker Icon" without widgets: the grid of marker icons in the picture
// Scripts/MapEditor/Images/mapicons.jpg, the cell the mouse points at and the chosen name.
// The picture holds 5 rows of 10 icons in cells of 32 by 34 pixels; the row and column after
// them are a one-pixel margin that chooses no icon.
class CMapIconPicker {
public:
    static constexpr int IconColumns = 10;
    static constexpr int IconRows = 5;
    static constexpr int LastColumn = IconColumns; // the margin
    static constexpr int LastRow = IconRows;
    static constexpr int CellWidth = 32;
    static constexpr int CellHeight = 34;
    static constexpr int PictureWidth = IconColumns * CellWidth + 1;
    static constexpr int PictureHeight = IconRows * CellHeight + 1;

    struct Cell {
        int Column = -1;
        int Row = -1;
        bool IsSet() const { return Column != -1 && Row != -1; }
        bool operator==(const Cell&) const = default;
    };

    // The icon of a cell: "full-red" .. "small-black", "full-01" .. "full-30"; "" in the
    // margin or outside the grid.
    static std::string IconName(int row, int column);
    static std::filesystem::path Picture(const std::filesystem::path& programFolder);

    // The mouse at pixel (x, y) of the picture; true when another cell became current (the
    // previous one then loses its outline).
    bool Point(int x, int y);
    const Cell& Current() const { return m_current; }
    const Cell& Previous() const { return m_previous; }
    // A click on the picture: the current cell's name ("" in the margin), or nothing while no
    // cell is current (the window stays open).
    std::optional<std::string> Click();
    // The buttons: "standard", "numbered" or "" (Cancel).
    void Choose(const std::string& name) { m_result = name; }

    // The chosen icon name; "" for none.
    const std::string& Result() const { return m_result; }

private:
    Cell m_current;
    Cell m_previous;
    std::string m_result;
};
