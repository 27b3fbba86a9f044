#include "sitebuild/CQVProjectLoaders.h"

#include "foundation/CStrings.h"
#include "foundation/Capitalize.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGCitationLoader.h"
#include "tmg/CTMGCrossIndex.h"
#include "tmg/CTMGDNALoader.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGExtExhibitLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGParentChildLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPersonNumbers.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGRepositoryLoader.h"
#include "tmg/CTMGStyleFormatter.h"

CQVProjectLoaders::CQVProjectLoaders() = default;
CQVProjectLoaders::~CQVProjectLoaders() = default;

void CQVProjectLoaders::Open(CTMGDB& db, const CQVDFile& site, const Options& options) {
    OpenPeople(db, options);
    EventLoader = std::make_shared<CTMGEventLoader>();
    EventLoader->OpenTable(db);
    EventLoader->SetSkipExcludedWitnesses(true);
    StyleFormatter = std::make_shared<CTMGStyleFormatter>();
    StyleFormatter->LoadStyles(db);
    OpenPlacesAndNames(db, site);
    CitationLoader = std::make_shared<CTMGCitationLoader>();
    CitationLoader->OpenTable(db);
    CitationLoader->SkipExcluded = true;
    CitationLoader->ReportMissingSourceTypes = options.ShowSourceErrors;
    SourceRefIndex = std::make_unique<CTMGCrossIndex>();
    SourceRefIndex->BuildSourceRefIDs(db);
    RepositoryLoader = std::make_shared<CTMGRepositoryLoader>();
    RepositoryLoader->OpenTable(db);
}

void CQVProjectLoaders::OpenPeople(CTMGDB& db, const Options& options) {
    PersonNumbers = std::make_shared<CTMGPersonNumbers>();
    PersonNumbers->OpenTable(db);
    PersonLoader = std::make_shared<CTMGPersonLoader>();
    PersonLoader->OpenTable(db);
    EntryPersonLoader = std::make_unique<CTMGPersonLoader>();
    EntryPersonLoader->OpenTable(db);
    int flags = 0;
    EntryPersonLoader->FlagCount(flags);
    for (int i = 0; i < flags; ++i)
        EntryPersonLoader->SetFlagLabel(i, Capitalize::ProperCase(EntryPersonLoader->FlagLabel(i)));
    if (!options.PeopleFlagField.empty())
        EntryPersonLoader->SetCustomFlagField(options.PeopleFlagField);
    ParentChildLoader = std::make_shared<CTMGParentChildLoader>();
    ParentChildLoader->OpenTable(db);
}

void CQVProjectLoaders::OpenPlacesAndNames(CTMGDB& db, const CQVDFile& site) {
    PlaceLoader = std::make_shared<CTMGPlaceLoader>(StyleFormatter);
    PlaceLoader->OpenTable(db);
    PlaceLoader->UsePlaceStyles = CStrings::Trim(site.GetValue("Places.Use Place Style")) == "1";
    PlaceLoader->SetDecodeCharRefs(true);
    NameLoader = std::make_shared<CTMGNameLoader>(StyleFormatter);
    NameLoader->OpenTable(db, false);
    NameLoader->SetDecodeCharRefs(true);
    NameLoader->MissingName = site.GetValue("Name Strings.Missing");
}

void CQVProjectLoaders::Release() {
    PlaceLoader.reset();
    CitationLoader.reset();
    SourceRefIndex.reset();
    RepositoryLoader.reset();
    NameLoader.reset();
    StyleFormatter.reset();
    EventLoader.reset();
    ParentChildLoader.reset();
    EntryPersonLoader.reset();
    PersonLoader.reset();
    PersonNumbers.reset();
    ExhibitLoader.reset();
    DNALoader.reset();
}
