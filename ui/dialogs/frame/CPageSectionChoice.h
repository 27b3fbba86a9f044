#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The "Page Section" drop-down of a custom page's child items: the stored text is the entry's
// index ("0" Content, "1" SideBar, "2" Extra). Any other stored text shows no entry and is
// written back as it was unless the user chooses one.
class CPageSectionChoice {
public:
    static const std::vector<std::string>& Choices();

    void Load(std::string stored) { m_stored = std::move(stored); }
    const std::string& Stored() const { return m_stored; }
    // -1 when the stored text names no entry.
    int32_t Index() const;
    void SetIndex(int32_t index);

private:
    std::string m_stored = "0";
};
