/*
 * Words the closing message of a build and finds the file its Browse Site button opens.
 */
#include "ui/model/CQVMakeSiteDone.h"

#include "ui/model/ShownPath.h"

#include <system_error>

namespace fs = std::filesystem;

std::string CQVMakeSiteDone::Text(int32_t errors, const std::string& firstError) {
    if (errors < 1)
        return "Done. No errors.\r\n";
    const std::string first =
        firstError.empty() ? "" : "First error: " + ShownPath(firstError) + "\r\n\r\n";
    return "Done. " + std::to_string(errors) + " errors.\r\n\r\n" + first +
           "Review the log to determine what errors occurred.";
}

fs::path CQVMakeSiteDone::SitePage(const fs::path& outputFolder, const std::string& pageSuffix,
                                   int32_t outputFormat) {
    std::error_code error;
    if (outputFolder.empty())
        return {};
    std::vector<fs::path> pages;
    if (outputFormat == 0)
        pages = {outputFolder / ("index" + pageSuffix), outputFolder / "p1.txt"};
    else if (outputFormat == 1)
        pages = {outputFolder / "p1.txt"};
    // The first candidate that exists wins: with suffix ".htm", "index.htm" comes before "p1.txt".
    // The error code keeps an unreadable folder from throwing; it counts as no page.
    for (const fs::path& page : pages)
        if (fs::is_regular_file(page, error))
            return page;
    return {};
}
