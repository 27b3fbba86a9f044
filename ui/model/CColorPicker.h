#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The colour picker's state without widgets: three sets of swatches (the fixed palette, the
// current theme's colours that the opener adds before each opening, and the colours accepted
// during this run), the current colour with the name it came with, the hexadecimal box's
// text, and the result of the last closing. Colour values are red + green * 256 + blue *
// 65536; colour texts are six upper-case digits red-green-blue.
class CColorPicker {
public:
    enum Set : int { Palette = 0, Theme = 1, Recent = 2 };
    static constexpr int SetCount = 3;
    static constexpr int Columns = 18;
    static constexpr int Rows = 13;
    static constexpr int MaxSwatches = Columns * Rows;
    static constexpr int None = -1;
    static constexpr int32_t PlainBorderColor = 192 + 192 * 256 + 192 * 65536;
    static constexpr int32_t Black = 0;
    static constexpr int32_t Yellow = 255 + 255 * 256;

    struct Swatch {
        int32_t Color = 0;
        std::string Name;
        // Drawn with the 2-pixel border in the highlight colour.
        bool Highlighted = false;
    };

    // Fills the palette; the theme and recent sets start empty.
    CColorPicker();

    // ---- what the opener uses ----
    // The result: "#RRGGBB", "#RGB", a theme reference, or "" after Cancel.
    const std::string& Color() const { return m_color; }
    // The six digits of the colour the last OK accepted.
    const std::string& ColorValue() const { return m_colorValue; }
    // 1 after OK, 2 after Cancel, 0 before the first closing.
    int16_t ReturnCode() const { return m_returnCode; }
    // The caller's colour (shown as "Current") becomes the current colour too.
    void SetInitialColor(int32_t value, std::string_view name);
    // Adds a swatch at the end of a set and returns its position; a name "" names it by its
    // colour text. A full set takes no more swatches (None).
    int AddColor(int set, std::string_view colorText, std::string_view name);

    // ---- what the dialog's controls do ----
    // A single click on a swatch chooses it.
    void Choose(int set, int position);
    // A double click: true when it accepted (the swatch was chosen by the first click).
    bool DoubleClick(int set, int position);
    // The user changed the hexadecimal box to text; the box must then show HexText().
    void HexTyped(std::string_view text);
    void Ok();
    void Cancel();
    // The tab shown changed.
    void ShowTab(int set);
    void SetUseThemeReference(bool ticked) { m_useThemeReference = ticked; }

    // ---- what the dialog shows ----
    const std::vector<Swatch>& Swatches(int set) const { return m_sets.at(Index(set)); }
    int Count(int set) const { return static_cast<int>(Swatches(set).size()); }
    bool TabVisible(int set) const { return Count(set) > 0; }
    int ShownTab() const { return m_shownTab; }
    int Matching(int set) const { return m_matching.at(Index(set)); }
    int LastChosen(int set) const { return m_lastChosen.at(Index(set)); }
    int32_t CurrentColor() const { return m_picked; }
    int32_t InitialColor() const { return m_initial; }
    const std::string& CurrentName() const { return m_currentName; }
    const std::string& HexText() const { return m_hexText; }
    const std::string& ThemeLabel() const { return m_themeLabel; }
    int32_t HighlightColor() const { return m_highlight; }
    bool UseThemeReference() const { return m_useThemeReference; }
    bool UseThemeReferenceVisible() const { return TabVisible(Theme); }
    bool UseThemeReferenceEnabled() const { return m_shownTab == Theme; }
    // The pointer's text over a swatch: its name, and for a theme reference also its digits.
    std::string ToolTip(int set, int position) const;
    // The swatch under a point of a grid, given the cell size; None for an empty cell.
    int SwatchAt(int set, int x, int y, int cellWidth, int cellHeight) const;

    // ---- rules ----
    // The 234 colour texts of the palette in grid order.
    static std::vector<std::string> PaletteTexts();
    // "RRGGBB" as "#RGB" when each pair repeats its digit, else "#RRGGBB"; other texts as given.
    static std::string ResultText(const std::string& color);
    // Black around light colours, yellow around dark ones.
    static int32_t ContrastColor(int32_t color);
    // The text the hexadecimal box keeps: hexadecimal digits only, blanks at the ends dropped.
    static std::string HexKept(std::string_view text);
    // The colour a kept box text stands for: three digits are the short form, anything else
    // is filled out on the right with zeros ("F" is F00000, "" black).
    static int32_t HexBoxColor(const std::string& kept);

private:
    static std::size_t Index(int set);
    void SetCurrent(int32_t value, std::string name, bool rewriteBox, bool fromTheme);
    void Highlight();
    void AddRecent();
    void Close();
    void ClearSet(int set);

    std::array<std::vector<Swatch>, SetCount> m_sets;
    std::array<int, SetCount> m_matching{None, None, None};
    std::array<int, SetCount> m_lastChosen{None, None, None};
    // Per recent swatch, the use count at which it was last accepted.
    std::vector<int32_t> m_recentStamps;
    int32_t m_useCount = 0;

    std::string m_color;
    std::string m_colorValue;
    int16_t m_returnCode = 0;
    std::string m_currentName;
    bool m_themeChoice = false;
    bool m_useThemeReference = true;
    int m_shownTab = Palette;
    int32_t m_picked = 0;
    int32_t m_initial = 0;
    int32_t m_highlight = Yellow;
    std::string m_hexText;
    std::string m_themeLabel;
};
