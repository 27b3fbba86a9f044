#pragma once

#include <memory>

class CGroupFile;
class CQVCitationStack;
class CQVNameLifespan;
class CQVPeopleFilter;
class CScriptPage;
class CTMGEventLoader;
class CTMGExtExhibitLoader;
class CTMGNameLoader;
class CTMGPersonLoader;
class CTMGPlaceLoader;
class CTMGSentenceFormat;
class CTMGSiteIndex;
class CTMGTagTypes;

// What the page writers of one build share, made by the build from its per-build objects: the
// page object their layouts run with, the writer whose encoding their files take, the
// footnotes, the sentence formatter, names with their lifespans, the people filter and the
// loaders. A writer takes it whole beside the settings and services of its own; any part may
// be absent.
struct PageWriterContext {
    std::shared_ptr<CScriptPage> Page;
    // The writer whose encoding the pages take (UTF-8 when none).
    const CGroupFile* Encoding = nullptr;
    CQVCitationStack* Citations = nullptr;
    CTMGSentenceFormat* Formatter = nullptr;
    CQVNameLifespan* NameLifespan = nullptr;
    CQVPeopleFilter* Filter = nullptr;
    CTMGSiteIndex* SiteIndex = nullptr;
    CTMGPersonLoader* Persons = nullptr;
    CTMGNameLoader* Names = nullptr;
    CTMGEventLoader* Events = nullptr;
    CTMGPlaceLoader* Places = nullptr;
    CTMGExtExhibitLoader* Exhibits = nullptr;
    CTMGTagTypes* TagTypes = nullptr;
};
