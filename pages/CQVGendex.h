#pragma once

#include "pages/PageWriterContext.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

class CGroupFile;
class CQVPeopleFilter;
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
    // What the file takes besides the build's page context: from that its site index, the
    // name, event and place loaders the lines are read with (the surname of the current name is
    // changed), the tag types, the encoding, the person date format, the person pages' links
    // and the people filter (whose birth and death may be shown; without it nobody's are).
    struct Services {
        // The local time the header gives; the system clock's when empty.
        std::function<std::tm()> LocalTime;
    };

    CQVGendex(IBuildContext& build, PageWriterContext page, Services services);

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
    // A name field: a name is TMG text, so its codes, escapes and brackets are read as the
    // pages read them ("Grisham\\grissom" gives "Grishamgrissom" here as there).
    std::string NameField(const std::string& text) const;
    // Date and place fields of the person's first principal event of the tag group.
    std::string EventFields(int32_t person, int32_t group);
    std::tm Now() const;

    IBuildContext& m_build;
    PageWriterContext m_page;
    Services m_services;
};
