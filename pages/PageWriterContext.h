#pragma once

#include <memory>

class CGroupFile;
class CQVCitationStack;
class CQVEventList;
class CQVNameIndex;
class CQVNameLifespan;
class CQVPeopleFilter;
class CQVPersonPageLinks;
class CScriptPage;
class CTMGDB;
class CTMGDate;
class CTMGEventLoader;
class CTMGExtExhibitLoader;
class CTMGNameLoader;
class CTMGPersonLoader;
class CTMGPlaceLoader;
class CTMGSentenceFormat;
class CTMGSiteIndex;
class CTMGTagTypes;
class IExhibitEntries;

// What the page writers of one build share, made by the build from its per-build objects: the
// page object their layouts run with, the writer whose encoding their files take, the
// footnotes, the sentence formatter, names with their lifespans, the people filter, the
// project and its loaders, and the links to person pages. A writer takes it whole beside the
// settings and services of its own; any part may be absent.
struct PageWriterContext {
    std::shared_ptr<CScriptPage> Page;
    // The writer whose encoding the pages take (UTF-8 when none).
    const CGroupFile* Encoding = nullptr;
    CQVCitationStack* Citations = nullptr;
    CTMGSentenceFormat* Formatter = nullptr;
    CQVNameLifespan* NameLifespan = nullptr;
    CQVPeopleFilter* Filter = nullptr;
    CTMGDB* DB = nullptr;
    CTMGSiteIndex* SiteIndex = nullptr;
    // Enters the names of person entries into a site index.
    const CQVNameIndex* NameIndex = nullptr;
    CTMGPersonLoader* Persons = nullptr;
    // The person whose entry is being written, apart from the loader that walks the rows.
    CTMGPersonLoader* EntryPerson = nullptr;
    CTMGNameLoader* Names = nullptr;
    CTMGEventLoader* Events = nullptr;
    CTMGPlaceLoader* Places = nullptr;
    CTMGExtExhibitLoader* Exhibits = nullptr;
    CTMGTagTypes* TagTypes = nullptr;     // display labels
    CTMGTagTypes* UserTagTypes = nullptr; // the site's excluded tag types
    // The event list of the person being written.
    CQVEventList* EventList = nullptr;
    // The exhibits of people, events, sources and places as page markup; none until the
    // exhibit writer is made.
    IExhibitEntries* ExhibitEntries = nullptr;
    // The site's person date format.
    const CTMGDate* PersonDates = nullptr;
    // The person pages' links; none when the project has no person pages.
    CQVPersonPageLinks* PersonLinks = nullptr;
};
