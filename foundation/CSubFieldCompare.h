#pragma once

#include <string>
#include <vector>

// Tells at which level a multi-level key (country, county, town...) changed since the
// previous key, so an index writer knows from which level down to start new headings.
// Levels compare without regard to letter case.
class CSubFieldCompare {
public:
    void Levels(int n);
    void Reset();
    // The first level (0-based) that differs from the previous call, 0 on the first call, -1
    // when none differs. values must hold at least count entries, count at most Levels.
    int FirstChange(const std::vector<std::string>& values, int count);

private:
    std::vector<std::string> m_previous; // upper-case form of each level's last value
    int m_previousCount = 0;             // 0: no previous call
};
