/*
 * Stores and restores a window's placement and its grid's column widths as single numbers in the
 * user settings. SetRegistryKey must come first: apart from HasStoredPosition, the public
 * operations that use the settings raise an error without a key. Saving and restoring use the same
 * value names, so a name changed on one side must change on the other. RestorePosition leaves the
 * fitting to the screen to WindowPlacementRules.
 */
#include "ui/model/CSizeAndPosition.h"

#include "foundation/UserSettings.h"
#include "platform/base/QVError.h"
#include "ui/model/WindowPlacementRules.h"

namespace {

std::string ColumnName(std::size_t column) {
    return "Grid\\ColWidth" + std::to_string(column);
}

} // namespace

bool CSizeAndPosition::HasStoredPosition() {
    // Without a key nothing can be stored: the window is centred.
    if (m_registryKey.empty())
        return false;
    // The default doubles as the mark of a missing value, and the left edge alone stands for the
    // whole placement.
    return Read("Window\\Left", WindowPlacement::Unset) != WindowPlacement::Unset;
}

WindowPlacement CSizeAndPosition::RestorePosition(const WindowPlacement& current,
                                                  int32_t screenWidth, int32_t screenHeight,
                                                  bool sizable, bool neverMinimized) {
    // StoredPosition checks the key as well; checking here first makes the error name
    // RestorePosition.
    RequireKey("RestorePosition");
    return WindowPlacementRules::Restore(StoredPosition(), current, screenWidth, screenHeight,
                                         sizable, neverMinimized);
}

WindowPlacement CSizeAndPosition::StoredPosition() {
    RequireKey("StoredPosition");
    WindowPlacement stored;
    stored.Left = Read("Window\\Left", WindowPlacement::Unset);
    stored.Top = Read("Window\\Top", WindowPlacement::Unset);
    stored.Width = Read("Window\\Width", WindowPlacement::Unset);
    stored.Height = Read("Window\\Height", WindowPlacement::Unset);
    stored.WindowState = Read("Window\\WindowState", WindowPlacement::Unset);
    return stored;
}

void CSizeAndPosition::SavePosition(const WindowPlacement& normal) {
    RequireKey("SavePosition");
    Write("Window\\Left", normal.Left);
    Write("Window\\Top", normal.Top);
    Write("Window\\Width", normal.Width);
    Write("Window\\Height", normal.Height);
    Write("Window\\WindowState", normal.WindowState);
}

std::vector<int32_t> CSizeAndPosition::RestoreGrid(const std::vector<int32_t>& currentWidths) {
    RequireKey("RestoreGrid");
    std::vector<int32_t> widths;
    widths.reserve(currentWidths.size());
    // Each column falls back on its own: if only ColWidth0 is stored, as 80, current widths of 50
    // and 60 give 80 and 60.
    for (std::size_t column = 0; column < currentWidths.size(); ++column)
        widths.push_back(Read(ColumnName(column), currentWidths[column]));
    return widths;
}

void CSizeAndPosition::SaveGrid(const std::vector<int32_t>& widths) {
    RequireKey("SaveGrid");
    // Only the given columns are written: saving three after five leaves ColWidth3 and ColWidth4
    // as they were.
    for (std::size_t column = 0; column < widths.size(); ++column)
        Write(ColumnName(column), widths[column]);
}

void CSizeAndPosition::RequireKey(const char* operation) const {
    if (m_registryKey.empty())
        throw QVError(-1, "Registry Key not set", std::string("CSizeAndPosition:") + operation);
}

int32_t CSizeAndPosition::Read(const std::string& name, int32_t defaultValue) {
    return m_settings.GetSettingLong(m_registryKey, "", name, defaultValue);
}

void CSizeAndPosition::Write(const std::string& name, int32_t value) {
    m_settings.SetSettingLong(m_registryKey, "", name, value);
}
