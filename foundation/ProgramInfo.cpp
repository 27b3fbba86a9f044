/*
 * Joins the header's constants into a single line of text; the revision alone is padded, so 0
 * reads "00" and 12 stays "12".
 */
#include "foundation/ProgramInfo.h"

#include <cstdio>

namespace ProgramInfo {

std::string VersionHeader() {
    char build[16];
    std::snprintf(build, sizeof build, "%02d", VersionRevision);
    return std::string(Title) + " Version " + std::to_string(VersionMajor) + "." +
           std::to_string(VersionMinor) + " Build " + build;
}

} // namespace ProgramInfo
