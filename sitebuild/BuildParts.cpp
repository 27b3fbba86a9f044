/*
 * Checks and stores what a build hands over, and ties the program's script host to the lifetime of
 * the build's parts, so that destroying the parts also resets the host.
 */
#include "sitebuild/BuildParts.h"

#include "charts/CQVChartBuild.h"
#include "foundation/CGroupFile.h"
#include "foundation/CSetLong.h"
#include "foundation/CSetString.h"
#include "foundation/CStringBuilder.h"
#include "media/CQVThumbnail.h"
#include "narrative/CQVCitationStack.h"
#include "narrative/CQVFlagEvent.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CQVTagGroups.h"
#include "narrative/CQVVirtualWitnesses.h"
#include "narrative/CTMGSentenceFormat.h"
#include "pages/CQVEventList.h"
#include "pages/CQVEventSentences.h"
#include "pages/CQVExhibitFiles.h"
#include "pages/CQVExhibitList.h"
#include "pages/CQVFlagIcons.h"
#include "pages/CQVNameIndex.h"
#include "pages/CQVNameLifespan.h"
#include "pages/CQVPlaceIndexData.h"
#include "pages/CQVPlaceLinks.h"
#include "pages/CQVRelationshipSubjects.h"
#include "pages/CQVSourceLinks.h"
#include "platform/base/QVError.h"
#include "sitebuild/CQVPersonPagesBuild.h"
#include "templating/CQVItemLinks.h"
#include "templating/CQVMemoFormatter.h"
#include "templating/CQVPageObjects.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVTemplate.h"
#include "templating/PageServices.h"
#include "tmg/CQVSharedEvent.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGSiteIndex.h"
#include "tmg/CTMGTagTypes.h"

BuildParts::BuildParts(BuildInputs inputs) : In(std::move(inputs)) {
    // Reads In, since inputs has been moved from by now.
    if (!In.Build || !In.Site || !In.DB || !In.Settings)
        throw QVError(-1, "The build's site, database and settings are needed", "BuildParts");
    // Set only after the check: when the constructor throws, the hold is destroyed with a null
    // Host and the script host is not reset.
    ScriptHost.Host = In.ScriptHost;
}

// Defaulted here because the unique_ptr members need their complete types, which the header only
// forward-declares.
BuildParts::~BuildParts() = default;

BuildParts::ScriptHostHold::~ScriptHostHold() {
    // An exception leaving a destructor would terminate the program.
    try {
        if (Host)
            Host->Reset();
    } catch (...) {
        // Letting go never fails the build.
    }
}
