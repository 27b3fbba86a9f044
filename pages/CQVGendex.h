#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

class CGroupFile;
class CQVPeopleFilter;
class CTMGDate;
class CTMGEventLoader;
class CTMGNameLoader;
class CTMGPlaceLoader;
class CTMGSiteIndex;
class CTMGTagTypes;
class IBuildContext;

// "GENDEX.txt": every name of the site index, in index order, with the address of the person's
// page and the person's birth and death, in the pipe-separated layout that genealogy name-index
// services read. Written last, after the name index pages.
class CQVGendex {
public:
    struct Services {
        CTMGSiteIndex* SiteIndex = nullptr;
        // The loaders the lines are read with; the surname of the current name is changed.
        CTMGNameLoader* Names = nullptr;
        CTMGEventLoader* Events = nullptr;
        const CTMGTagTypes* TagTypes = nullptr;
        CTMGPlaceLoader* Places = nullptr;
        const CTMGDate* Dates = nullptr;
        // Whose birth and death may be shown; without it nobody's are.
        const CQVPeopleFilter* Filter = nullptr;
        // The address of a person's entry ("" for people without a page).
        std::function<std::string(int32_t)> PersonHREF;
        // The writer whose encoding the file takes (UTF-8 when none).
        const CGroupFile* Encoding = nullptr;
        // The local time the header gives; the system clock's when empty.
        std::function<std::tm()> LocalTime;
    };

    CQVGendex(IBuildContext& build, Services services);

    void Gendex_Make();

    // The first two header lines: the program's title and version in plain decimal, and the
    // time of writing as "dd mmm yyyy hh:mm:ss" with English month abbreviations.
    static std::string TitleLine(std::string_view title, int major, int minor, int revision);
    static std::string TimeLine(const std::tm& time);
    // A field's text without the characters that would break the line into other fields or
    // lines: each run of "|", CR and LF becomes one blank, and the ends are trimmed.
    static std::string CleanField(std::string_view text);

private:
    // The line of the site index row just read; false when its name does not load.
    bool RowLine(std::string& line);
    // Date and place fields of the person's first principal event of the tag group.
    std::string EventFields(int32_t person, int32_t group);
    std::tm Now() const;

    IBuildContext& m_build;
    Services m_services;
};
