/*
 * Creates, destroys and empties the set of loaders at a place where the loader types are complete.
 */
#include "sitebuild/CQVProjectLoaders.h"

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
// Defined here because the unique_ptr members cannot delete types the header only declares.
CQVProjectLoaders::~CQVProjectLoaders() = default;

void CQVProjectLoaders::Release() {
    PlaceLoader.reset();
    CitationLoader.reset();
    SourceRefIndex.reset();
    RepositoryLoader.reset();
    NameLoader.reset();
    // Goes after the place and name loaders, which format through it. A loader shared elsewhere
    // lives on until its last holder lets go.
    StyleFormatter.reset();
    EventLoader.reset();
    ParentChildLoader.reset();
    EntryPersonLoader.reset();
    PersonLoader.reset();
    PersonNumbers.reset();
    ExhibitLoader.reset();
    DNALoader.reset();
}
