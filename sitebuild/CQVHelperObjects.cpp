#include "sitebuild/CQVHelperObjects.h"
#include "sitebuild/StepOutputs.h"

#include "foundation/CFileChoice.h"
#include "foundation/CGroupFile.h"
#include "foundation/CSetLong.h"
#include "foundation/CSetString.h"
#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "foundation/IGraphicSource.h"
#include "foundation/ProgramFolders.h"
#include "items/CQVURssFeed.h"
#include "items/CQVWebFont.h"
#include "narrative/CQVCitationStack.h"
#include "narrative/CQVCitations.h"
#include "narrative/CQVFlagEvent.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CQVPersonSectionSettings.h"
#include "narrative/CQVTagGroups.h"
#include "narrative/CQVVirtualWitnesses.h"
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/FlagEvents.h"
#include "pages/CQVEventList.h"
#include "pages/CQVEventSentences.h"
#include "pages/CQVExhibitFiles.h"
#include "pages/CQVExhibitList.h"
#include "pages/CQVExhibits.h"
#include "pages/CQVFlagIcons.h"
#include "pages/CQVNameIndex.h"
#include "pages/CQVPersonPageLinks.h"
#include "pages/CQVPlaceIndexData.h"
#include "pages/CQVPlaceLinks.h"
#include "pages/CQVRelationshipSubjects.h"
#include "pages/CQVSourceLinks.h"
#include "pages/CustomIndexGroups.h"
#include "platform/base/QVError.h"
#include "platform/files/PathResolver.h"
#include "sitebuild/CQVExhibitWriterBuild.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVItemLinks.h"
#include "templating/CQVMemoFormatter.h"
#include "templating/CQVPageObjects.h"
#include "templating/CQVProgramFiles.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVStyles.h"
#include "templating/CScriptDatabase.h"
#include "templating/CScriptExhibit.h"
#include "templating/PageServices.h"
#include "tmg/CQVSharedEvent.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGDNALoader.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGExtExhibitLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGSiteIndex.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"
#include "tmg/TMG_Utilities.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Runs one release step; a failing one does not stop the others.
template <typename Step>
void Quietly(Step step) {
    try {
        step();
    } catch (...) {
        // Releasing never fails the build.
    }
}

} // namespace

CQVHelperObjects::CQVHelperObjects() = default;

CQVHelperObjects::~CQVHelperObjects() {
    HelperObjects_Release();
}

void CQVHelperObjects::TakeContext(Context context) {
    m_context = std::move(context);
    if (!m_context.Site || !m_context.DB || !m_context.Settings)
        throw QVError(-1, "The build's site, database and settings are needed",
                      "CQVHelperObjects.TakeContext");
}

std::shared_ptr<CScriptPage> CQVHelperObjects::PageContext() const {
    if (!PageObjects)
        throw QVError(-1, "The page objects are made with the helper objects",
                      "CQVHelperObjects.PageContext");
    return PageObjects->PageContext;
}

void CQVHelperObjects::HelperObjects_Release() {
    // The objects that other parts of the build reach go first.
    Quietly([&] {
        Steps = {};
        ItemLinks.reset();
        CitationStack.reset();
        FlagIcons.reset();
        Relationships.reset();
    });
    Quietly([&] {
        if (MemoFormatter)
            MemoFormatter->SetEventList(nullptr);
        TagGroups.reset();
        EventList.reset();
        EventSentences.reset();
        VirtualWitnesses.reset();
        PlaceLinks.reset();
    });
    // The script host lets go of this build's page objects (its Exhibit object holds the
    // exhibit loader, whose tables belong to the project being closed) and of the build's site
    // object and error log. Closing the project, in a build or not, comes here.
    Quietly([&] {
        if (m_context.ScriptHost)
            m_context.ScriptHost->Reset();
    });
    Quietly([&] {
        // Page contexts that outlive the build find no footnote table through these.
        Footnotes.Clear();
        SourceLinks.reset();
        if (Services) {
            Services->Cite = nullptr;
            Services->CitationList = nullptr;
        }
    });
    Quietly([&] {
        PageText.reset();
        Thumbnail.reset();
        NameLifespan.reset();
        Charts.reset();
        PageFile.reset();
        SecondPageFile.reset();
        ExhibitFiles.reset();
        ExhibitList.reset();
    });
    Quietly([&] { Handlers.Release(); });
    Quietly([&] {
        if (MemoFormatter) {
            MemoFormatter->SetSentenceFormat(nullptr);
        }
        MemoFormatter.reset();
        SentenceFormat.reset();
    });
    Quietly([&] {
        PlacesShown.reset();
        PageObjects.reset();
        Services.reset();
        Loaders.Release();
        NameIndex.reset();
        SiteIndex.reset();
        FlagEvents.clear();
        PeopleFilter.reset();
        SharedEvent.reset();
    });
    // Kept until the next build replaces them: TagTypes, UserTagTypes, SearchText,
    // IndexGroups, PeopleRecords and the handlers' texts and subject date.
    Quietly([&] {
        m_context.DB.reset();
        m_context.ScriptHost = nullptr;
    });
}
