/*
 * Keeps the swatch sets, the current colour and the marks on matching swatches in step, and turns
 * an acceptance into a result text. A click, a typed text and the opener's initial colour all go
 * through SetCurrent(), which leaves six digits in m_color. Ok() replaces those digits with the
 * result, and closing empties the theme set. The opener therefore adds the theme colours and then
 * calls SetInitialColor() before each opening, so that m_color holds digits again and the new
 * swatches are marked.
 */
#include "ui/model/CColorPicker.h"

#include "foundation/Colours.h"
#include "platform/base/Ascii.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::string_view HexDigits = "0123456789ABCDEF";
constexpr std::string_view ThemePrefix = "theme:";

bool IsThemeReference(std::string_view name) {
    return name.size() >= ThemePrefix.size() &&
           Ascii::EqualsNoCase(name.substr(0, ThemePrefix.size()), ThemePrefix);
}

} // namespace

CColorPicker::CColorPicker() {
    for (const std::string& text : PaletteTexts())
        AddColor(Palette, text, "");
    SetInitialColor(Black, "000");
}

// Turns a set number into an array index and throws for an unknown set, so callers check the
// number by calling it.
std::size_t CColorPicker::Index(int set) {
    if (set < 0 || set >= SetCount)
        throw std::out_of_range("CColorPicker: no colour set " + std::to_string(set));
    return static_cast<std::size_t>(set);
}

std::vector<std::string> CColorPicker::PaletteTexts() {
    static constexpr std::string_view Levels[] = {"00", "33", "66", "99", "CC", "FF"};
    // Red per block of six columns, in the upper and the lower half of the cube.
    static constexpr std::string_view UpperRed[] = {"33", "66", "FF"};
    static constexpr std::string_view LowerRed[] = {"00", "99", "CC"};
    std::vector<std::string> texts;
    texts.reserve(MaxSwatches);
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < Columns; ++column) {
            // Row 7, column 8 is block 1, step 2 in the lower half: red "99", green Levels[5 - 2]
            // "99", blue Levels[11 - 7] "CC". The middle block runs its greens backwards, so
            // neighbouring blocks meet at the same green level.
            const int block = column / 6;
            const int step = column % 6;
            const bool upper = row < 6;
            std::string text(upper ? UpperRed[block] : LowerRed[block]);
            text += Levels[block == 1 ? 5 - step : step];
            text += Levels[upper ? row : 11 - row];
            texts.push_back(std::move(text));
        }
    // These 18 greys fill the thirteenth row, after the 216 colours of the cube.
    for (const char* grey : {"000", "111", "222", "333", "444", "555", "666", "707070", "777",
                             "808080", "888", "999", "AAA", "BBB", "CCC", "DDD", "EEE", "FFF"})
        texts.emplace_back(grey);
    return texts;
}

std::string CColorPicker::ResultText(const std::string& color) {
    if (color.size() != 6)
        return color;
    if (color[0] == color[1] && color[2] == color[3] && color[4] == color[5])
        return std::string("#") + color[0] + color[2] + color[4];
    return "#" + color;
}

int32_t CColorPicker::ContrastColor(int32_t color) {
    const int red = color & 0xff;
    const int green = (color >> 8) & 0xff;
    const int blue = (color >> 16) & 0xff;
    // Weighted brightness: pure green gives about 150 and gets black, pure blue gives about 28 and
    // gets yellow.
    return 0.3 * red + 0.59 * green + 0.11 * blue >= 128 ? Black : Yellow;
}

std::string CColorPicker::HexKept(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::string kept;
    for (char c : text)
        if (HexDigits.find(c) != std::string_view::npos)
            kept += c;
    return kept;
}

int32_t CColorPicker::HexBoxColor(const std::string& kept) {
    if (kept.size() == 3)
        return Utility::ColorFromHex(kept);
    // Pads and cuts in one step: "12" becomes "120000", and a seventh digit is dropped.
    return Utility::ColorFromHex((kept + "000000").substr(0, 6));
}

int CColorPicker::AddColor(int set, std::string_view colorText, std::string_view name) {
    std::vector<Swatch>& swatches = m_sets.at(Index(set));
    if (swatches.size() >= MaxSwatches)
        return None;
    Swatch swatch;
    swatch.Color = Utility::ColorFromHex(colorText);
    swatch.Name = std::string(name.empty() ? colorText : name);
    swatches.push_back(std::move(swatch));
    // m_recentStamps runs parallel to the recent swatches, so each new one needs its entry here;
    // AddRecent() then sets the real count.
    if (set == Recent)
        m_recentStamps.push_back(0);
    return static_cast<int>(swatches.size()) - 1;
}

void CColorPicker::SetInitialColor(int32_t value, std::string_view name) {
    m_initial = value;
    if (!name.empty() && name.front() == '#')
        name.remove_prefix(1);
    // Not a theme choice, even when the name is a theme reference: Ok() returns a reference only
    // after a click on a theme swatch.
    SetCurrent(value, std::string(name), true, false);
}

void CColorPicker::SetCurrent(int32_t value, std::string name, bool rewriteBox, bool fromTheme) {
    const std::string digits = Utility::ColorToHex(value);
    if (rewriteBox)
        m_hexText = digits;
    m_picked = value;
    m_color = digits;
    m_currentName = std::move(name);
    m_themeLabel = IsThemeReference(m_currentName) ? m_currentName : std::string();
    m_themeChoice = fromTheme;
    Highlight();
}

// Marks the swatches of all sets that have the current colour. When a set holds the colour twice,
// both are marked and the later position counts as the match: black is in the cube and again as
// the grey "000", which wins.
void CColorPicker::Highlight() {
    m_highlight = ContrastColor(m_picked);
    for (int set = 0; set < SetCount; ++set) {
        int& matching = m_matching[static_cast<std::size_t>(set)];
        matching = None;
        std::vector<Swatch>& swatches = m_sets[static_cast<std::size_t>(set)];
        for (std::size_t position = 0; position < swatches.size(); ++position) {
            swatches[position].Highlighted = swatches[position].Color == m_picked;
            if (swatches[position].Highlighted)
                matching = static_cast<int>(position);
        }
    }
}

void CColorPicker::Choose(int set, int position) {
    const std::vector<Swatch>& swatches = Swatches(set);
    if (position < 0 || position >= static_cast<int>(swatches.size()))
        return;
    // DoubleClick() compares with this position to tell whether the first click already chose the
    // swatch.
    m_lastChosen[Index(set)] = position;
    const Swatch& swatch = swatches[static_cast<std::size_t>(position)];
    SetCurrent(swatch.Color, swatch.Name, true, set == Theme);
}

bool CColorPicker::DoubleClick(int set, int position) {
    if (position < 0 || position >= Count(set))
        return false;
    // The two clicks fell on different swatches, so the second only chooses and the dialog stays
    // open.
    if (position != LastChosen(set)) {
        Choose(set, position);
        return false;
    }
    Ok();
    return true;
}

void CColorPicker::HexTyped(std::string_view text) {
    // The box writes back what it keeps; that write comes here again with nothing to drop.
    m_hexText = HexKept(text);
    // The box is not rewritten, else typing "F" would at once turn it into "F00000" under the
    // user's hands.
    SetCurrent(HexBoxColor(m_hexText), "", false, false);
}

// Records the accepted colour in the recent set. It must run while m_color still holds the six
// digits, because these name the swatch. A colour already there only gets a newer stamp.
void CColorPicker::AddRecent() {
    ++m_useCount;
    int taken = Matching(Recent);
    if (taken == None) {
        taken = AddColor(Recent, m_color, "");
        if (taken == None) {
            // Full: the least recently accepted colour gives up its cell.
            const auto oldest = std::min_element(m_recentStamps.begin(), m_recentStamps.end());
            // With stamps 5, 2, 9 the swatch at position 1 is replaced in place, and the others
            // keep their cells.
            taken = static_cast<int>(oldest - m_recentStamps.begin());
            Swatch& swatch = m_sets[Recent][static_cast<std::size_t>(taken)];
            swatch.Name = m_color;
            swatch.Color = Utility::ColorFromHex(m_color);
        }
    }
    m_recentStamps[static_cast<std::size_t>(taken)] = m_useCount;
}

void CColorPicker::Ok() {
    AddRecent();
    m_colorValue = m_color;
    if (m_useThemeReference && m_themeChoice)
        m_color = m_currentName;
    // Shortens or prefixes only six-character texts, so a longer theme reference passes through
    // unchanged.
    m_color = ResultText(m_color);
    m_returnCode = 1;
    Close();
}

void CColorPicker::Cancel() {
    m_returnCode = 2;
    m_color.clear();
    Close();
}

// Ends both Ok() and Cancel(). The palette tab is shown again because the theme tab, if it was
// open, loses its swatches here.
void CColorPicker::Close() {
    ShowTab(Palette);
    ClearSet(Theme);
}

void CColorPicker::ClearSet(int set) {
    const std::size_t index = Index(set);
    m_sets[index].clear();
    m_matching[index] = None;
    m_lastChosen[index] = None;
    if (set == Recent)
        m_recentStamps.clear();
}

void CColorPicker::ShowTab(int set) {
    // Called only for its check: an unknown set throws before m_shownTab changes.
    Index(set);
    m_shownTab = set;
}

std::string CColorPicker::ToolTip(int set, int position) const {
    const std::vector<Swatch>& swatches = Swatches(set);
    if (position < 0 || position >= static_cast<int>(swatches.size()))
        return {};
    const Swatch& swatch = swatches[static_cast<std::size_t>(position)];
    if (IsThemeReference(swatch.Name))
        return swatch.Name + " (" + Utility::ColorToHex(swatch.Color) + ")";
    return swatch.Name;
}

int CColorPicker::SwatchAt(int set, int x, int y, int cellWidth, int cellHeight) const {
    if (x < 0 || y < 0 || cellWidth <= 0 || cellHeight <= 0)
        return None;
    const int column = x / cellWidth;
    // Without this test a point right of the last column would count as a cell of the next row.
    if (column >= Columns)
        return None;
    // With cells of 20 by 20, the point (45, 25) is column 2 of row 1, cell 20.
    const int cell = column + Columns * (y / cellHeight);
    return cell < Count(set) ? cell : None;
}
