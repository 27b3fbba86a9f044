#pragma once

#include <cstdint>
#include <string>

class CQVDFile;

// The page sets of a site: every page is written in one, which gives it its layout, its page
// scripts and its extra sections. Set 0, "Default Layout", stands in for a set whose setting
// is "Inherit". The numbers are those of the site file, the layouts' "layoutN.css" and the page
// scripts' Page.PageSetNumber.
enum class PageSet : int32_t {
    DefaultLayout,
    MainPage,
    SurnameIndex,
    PersonIndexes,
    PersonPages,
    SourcePages,
    ChartPages,
    ListPages,
    ImagePages,
    UserPages,
    PlaceIndexes,
    Custom1,
    Custom2,
};

namespace PageSets {

inline constexpr int32_t Count = 13;

constexpr int32_t Number(PageSet set) {
    return static_cast<int32_t>(set);
}

// The set's name in the site file ("Person Pages"); "" for a number that names no set.
const std::string& Name(int32_t number);
inline const std::string& Name(PageSet set) {
    return Name(Number(set));
}

// Whether a page set's setting takes set 0's ("Inherit", in any letter case).
bool IsInherit(const std::string& value);
// The set's property (".Layout", ".Menu Script"): its own value, or set 0's where it inherits.
std::string Setting(const CQVDFile& site, int32_t number, const std::string& property);
// The name of the layout the set's pages are written in.
std::string LayoutName(const CQVDFile& site, PageSet set);

} // namespace PageSets
