#include "sitebuild/CQVProjectLoaders.h"

#include "foundation/CStrings.h"
#include "foundation/Capitalize.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVFactory.h"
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

void CQVProjectLoaders::Open(CQVFactory& factory, CTMGDB& db, const CQVDFile& site,
                             const Options& options) {
    OpenPeople(factory, db, options);
    EventLoader = factory.Get<CTMGEventLoader>();
    EventLoader->OpenTable(db);
    EventLoader->SetSkipExcludedWitnesses(true);
    StyleFormatter = factory.Get<CTMGStyleFormatter>();
    StyleFormatter->LoadStyles(db);
    OpenPlacesAndNames(factory, db, site);
    CitationLoader = factory.Get<CTMGCitationLoader>();
    CitationLoader->OpenTable(db);
    CitationLoader->SkipExcluded = true;
    CitationLoader->ReportMissingSourceTypes = options.ShowSourceErrors;
    SourceRefIndex = std::make_unique<CTMGCrossIndex>();
    SourceRefIndex->BuildSourceRefIDs(db);
    RepositoryLoader = factory.Get<CTMGRepositoryLoader>();
    RepositoryLoader->OpenTable(db);
}

void CQVProjectLoaders::OpenPeople(CQVFactory& factory, CTMGDB& db, const Options& options) {
    PersonNumbers = factory.Get<CTMGPersonNumbers>();
    PersonNumbers->OpenTable(db);
    PersonLoader = factory.Get<CTMGPersonLoader>();
    PersonLoader->OpenTable(db);
    EntryPersonLoader = std::make_unique<CTMGPersonLoader>();
    EntryPersonLoader->OpenTable(db);
    int flags = 0;
    EntryPersonLoader->FlagCount(flags);
    for (int i = 0; i < flags; ++i)
        EntryPersonLoader->SetFlagLabel(i, Capitalize::ProperCase(EntryPersonLoader->FlagLabel(i)));
    if (!options.PeopleFlagField.empty())
        EntryPersonLoader->SetCustomFlagField(options.PeopleFlagField);
    ParentChildLoader = factory.Get<CTMGParentChildLoader>();
    ParentChildLoader->OpenTable(db);
}

// Another part of the program may have made them already; they are shared through the
// locator either way.
void CQVProjectLoaders::OpenPlacesAndNames(CQVFactory& factory, CTMGDB& db, const CQVDFile& site) {
    PlaceLoader = factory.Peek<CTMGPlaceLoader>();
    if (!PlaceLoader) {
        PlaceLoader = std::make_shared<CTMGPlaceLoader>(StyleFormatter);
        factory.Set(PlaceLoader);
    }
    PlaceLoader->OpenTable(db);
    PlaceLoader->UsePlaceStyles = CStrings::Trim(site.GetValue("Places.Use Place Style")) == "1";
    PlaceLoader->SetDecodeCharRefs(true);
    NameLoader = factory.Peek<CTMGNameLoader>();
    if (!NameLoader) {
        NameLoader = std::make_shared<CTMGNameLoader>(StyleFormatter);
        factory.Set(NameLoader);
    }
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
