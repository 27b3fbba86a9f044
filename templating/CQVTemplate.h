#pragma once

#include <array>
#include <cstdint>
#include <string>

// The layout text of every page set for the build under way. A page set without a layout of
// its own gets the default layout's (page set 0).
class CQVTemplate {
public:
    static constexpr int32_t Slots = 16;
    // Reads the whole file as Windows-1252 text into the page set's slot.
    void LoadFile(int32_t pageSet, const std::string& path);
    void SetText(int32_t pageSet, std::string text);
    const std::string& GetTemplate(int32_t pageSet) const;

private:
    static std::size_t Slot(int32_t pageSet);
    std::array<std::string, Slots> m_layoutTexts;
};
