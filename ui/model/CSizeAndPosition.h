#pragma once

#include "ui/model/CQVProgram.h"

#include <cstdint>
#include <string>
#include <vector>

class UserSettings;

// A window's placement and its grid's column widths, kept in the user's settings under a key
// of the window's own (for example "Software\Harvelin\Quorvel 8\Windows\Find Items"): the
// sub-key "Window" holds Left, Top, Width, Height and WindowState, the sub-key "Grid" holds
// ColWidth0, ColWidth1, ... A window makes one when it opens, to restore, and one when it
// closes, to store; nothing else is kept. Values are pixels.
class CSizeAndPosition {
public:
    explicit CSizeAndPosition(UserSettings& settings) : m_settings(settings) {}

    void SetRegistryKey(std::string key) { m_registryKey = std::move(key); }

    // Whether a placement is stored at all (a left edge is); false without a key.
    bool HasStoredPosition();
    // The placement as stored, each value WindowPlacement::Unset when missing.
    WindowPlacement StoredPosition();
    // The placement to apply, kept on a screen of that size (see WindowPlacementRules).
    WindowPlacement RestorePosition(const WindowPlacement& current, int32_t screenWidth,
                                    int32_t screenHeight, bool sizable, bool neverMinimized);
    // Stores the window's normal rectangle and its state.
    void SavePosition(const WindowPlacement& normal);

    // The column widths to apply: the stored ones, the current width where none is stored.
    std::vector<int32_t> RestoreGrid(const std::vector<int32_t>& currentWidths);
    void SaveGrid(const std::vector<int32_t>& widths);

private:
    // Every operation needs the key: -1 "Registry Key not set" from
    // "CSizeAndPosition:" + operation otherwise.
    void RequireKey(const char* operation) const;
    int32_t Read(const std::string& name, int32_t defaultValue);
    void Write(const std::string& name, int32_t value);

    UserSettings& m_settings;
    std::string m_registryKey;
};
