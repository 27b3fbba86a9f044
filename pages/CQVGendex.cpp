#include "pages/CQVGendex.h"

#include "foundation/CGroupFile.h"
#include "foundation/CStrings.h"
#include "foundation/ProgramInfo.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CTMGSentenceFormat.h"
#include "pages/CQVPersonPageLinks.h"
#include "pages/IBuildContext.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGSiteIndex.h"
#include "tmg/CTMGTagTypes.h"
#include "tmg/TMG_Utilities.h"

#include <cstdio>

CQVGendex::CQVGendex(IBuildContext& build, PageWriterContext page, Services services)
    : m_build(build), m_page(std::move(page)), m_services(std::move(services)) {}

std::string CQVGendex::TitleLine(std::string_view title, int major, int minor, int revision) {
    return ";; " + std::string(title) + " v" + std::to_string(major) + "." + std::to_string(minor) +
           "." + std::to_string(revision);
}

std::string CQVGendex::TimeLine(const std::tm& time) {
    // Name-index services read English month names whatever the site's language.
    static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int month = time.tm_mon >= 0 && time.tm_mon < 12 ? time.tm_mon : 0;
    char text[64];
    std::snprintf(text, sizeof text, ";; Index Created %02d %s %04d %02d:%02d:%02d", time.tm_mday,
                  Months[month], time.tm_year + 1900, time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}

std::string CQVGendex::CleanField(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    bool breakRun = false;
    for (char c : text) {
        if (c == '|' || c == '\r' || c == '\n') {
            if (!breakRun)
                clean += ' ';
            breakRun = true;
            continue;
        }
        breakRun = false;
        clean += c;
    }
    const std::size_t first = clean.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return clean.substr(first, clean.find_last_not_of(' ') - first + 1);
}

std::tm CQVGendex::Now() const {
    if (m_services.LocalTime)
        return m_services.LocalTime();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

void CQVGendex::Gendex_Make() {
    const PageWriterContext& p = m_page;
    m_build.Status_Show("Creating GENDEX.txt...", true);
    CGroupFile file(m_build.OutputFolder());
    file.CopyEncodingOrUTF8(p.Encoding);
    file.FileOpen("GENDEX.txt");
    file.LineOut(TitleLine(ProgramInfo::Title, ProgramInfo::VersionMajor, ProgramInfo::VersionMinor,
                           ProgramInfo::VersionRevision));
    file.LineOut(TimeLine(Now()));
    file.LineOut(";;");

    if (p.SiteIndex && p.Names) {
        // The name index pages put the table in key order already; doing it here as well
        // keeps the file right when they did not run.
        p.SiteIndex->CreateIndex();
        bool found = false;
        p.SiteIndex->MoveFirst(found);
        std::string line;
        while (p.SiteIndex->MoveNext(found), found) {
            if (RowLine(line))
                file.LineOut(line);
        }
    }
    file.FileClose();
}

bool CQVGendex::RowLine(std::string& line) {
    const PageWriterContext& p = m_page;
    if (!p.Names->LoadNameByRecNo(p.SiteIndex->RecNo))
        return false;
    const int32_t person = p.Names->NPer;
    // Each field is cleaned on its own, so that neither TMG codes nor stray separators in one
    // field can join it to the next or split it.
    const std::string surname = p.Names->Surname();
    p.Names->SetSurname("/" + surname + "/");
    const std::string name = CStrings().Replace(p.Names->FormatName(0), "/ ", "/");
    line = CleanField(p.PersonLinks ? p.PersonLinks->PersonPage_HREF(person) : std::string()) +
           "|" + NameField(surname) + "|" + NameField(name) + "|";
    if (p.Filter && p.Filter->ShowName(person, CQVPeopleFilter::PrincipalBdb)) {
        line += EventFields(person, CTMGTagTypes::GroupBirth);
        line += EventFields(person, CTMGTagTypes::GroupDeath);
    } else {
        line += "||||";
    }
    return true;
}

std::string CQVGendex::NameField(const std::string& text) const {
    std::string plain = TMG_Utilities::StripMemoCodes(text);
    // Only a backslash or a bracket makes the pages' formatter do more than copy the text.
    if (m_page.Formatter && plain.find_first_of("[\\") != std::string::npos)
        plain = CStrings().StripTags(m_page.Formatter->FormatText(plain));
    return CleanField(plain);
}

std::string CQVGendex::EventFields(int32_t person, int32_t group) {
    const PageWriterContext& p = m_page;
    if (!p.Events || !p.TagTypes || !p.Events->FindEventByGroup(person, *p.TagTypes, group))
        return "||";
    std::string fields =
        CleanField(p.PersonDates ? p.PersonDates->FormatDateAbbrev(p.Events->EDate) : "");
    fields += "|";
    // Place number 0 is "no place"; a cleared loader would take it for the place it holds.
    if (p.Places && CTMGPlaceLoader::IsPlaceNumber(p.Events->PlaceNum) &&
        p.Places->LoadPlace(p.Events->PlaceNum))
        fields += CleanField(p.Places->FormatPlace());
    return fields + "|";
}
