#pragma once

#include <cstdint>
#include <string>

// One archive of an archive-mode run and the request that asks the hosting service to unpack
// it. The first archive of a folder empties the target folder; its further archives name the
// job of that first one as their parent, so the service unpacks them after it.
struct CQVArchiveJob {
    std::string TargetFolder; // the remote path below the web root ("" for the root itself)
    bool EmptyTarget = false;

    // The query of the job request, every value percent-encoded so that a user name or folder
    // holding "&", "#" or a blank cannot change or cut the request.
    std::string RequestQuery(const std::string& userName, const std::string& archiveName,
                             std::int32_t parentJobId) const;
};
