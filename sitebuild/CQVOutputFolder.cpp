/*
 * Guards, clears and recreates the folder a site is built into. The steps share m_path: Check
 * compares it with the project and input folders and changes nothing on disk, so it has to run
 * before Prepare, which deletes the previous site and makes the folder anew. SiteFolders_Prepare
 * may then move m_path one level down, and UnusedLayouts_Remove looks wherever it points by then.
 * A removal that Prepare started stays in m_oldSite until OldSite_Leave reports on it and lets go.
 */
#include "sitebuild/CQVOutputFolder.h"

#include "foundation/CLogHTML.h"
#include "pages/BuildSettings.h"
#include "pages/IBuildContext.h"
#include "platform/base/QVError.h"
#include "platform/files/FolderContains.h"
#include "platform/process/FolderRemoval.h"
#include "sitebuild/IBuildHost.h"
#include "sitedef/CQVDFile.h"
#include "templating/PageSets.h"

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Trailing separators go so that paths can be compared as plain strings: "/w/out//" gives
// "/w/out". The last character is kept, or the root "/" would become an empty path.
std::string WithoutSlash(const fs::path& folder) {
    std::string text = folder.string();
    while (text.size() > 1 && (text.back() == '/' || text.back() == '\\'))
        text.pop_back();
    return text;
}

// The error numbers the build reports for file-system failures.
int32_t FileErrorNumber(const std::error_code& error) {
    // Prepare takes 76 to mean that there was nothing to delete, while 70 and 75 make it empty the
    // folder instead. Codes of neither group, such as a full disk, end as 75.
    if (error == std::errc::no_such_file_or_directory)
        return 76; // path not found
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return 70; // permission denied
    return 75;     // path/file access error
}

// A folder as it really is: absolute, links resolved, without a trailing separator.
std::string RealFolder(const fs::path& folder) {
    std::error_code error;
    const fs::path absolute = fs::absolute(WithoutSlash(folder), error);
    // The part of the path that exists has its links resolved and the rest is appended, so an
    // output folder that has yet to be made can be checked too. If resolving fails, the path is
    // only tidied as text and its links stay in.
    fs::path real = fs::weakly_canonical(absolute, error);
    return WithoutSlash(error ? absolute.lexically_normal() : real);
}

// How the output folder stands to another folder: "" when they lie apart.
std::string Overlap(const std::string& output, const std::string& other) {
    // With the output folder "/w/out", "/w/out/in" gives "holds" and "/w" gives "lies inside". The
    // words become the verb of the message in Check.
    if (output == other)
        return "is";
    if (FolderContains(output, other))
        return "holds";
    if (FolderContains(other, output))
        return "lies inside";
    return {};
}

} // namespace

// The old site is moved aside in one step and deleted while the new one is written; a folder
// that cannot be moved is deleted here and now.
CQVOutputFolder::CQVOutputFolder()
    : m_remove([this](const fs::path& folder) {
          // The lambda keeps this, so the object has to stay where it was made; the deleted copy
          // operations see to that.
          std::error_code error;
          m_oldSite = FolderRemoval::Start(folder, error);
          if (!m_oldSite) {
              // Once the move has failed, only the result of the direct deletion counts for the
              // caller.
              error.clear();
              fs::remove_all(folder, error);
          }
          return error;
      }) {}

// Defined here because the unique_ptr member needs the complete FolderRemoval, which the header
// only declares.
CQVOutputFolder::~CQVOutputFolder() = default;

void CQVOutputFolder::Check(const std::string& projectFile, const fs::path& inputFolder) const {
    // Every build deletes the output folder: a project or an input folder in it would go with
    // it, and a site written into the project folder mixes with the project's files.
    // An empty folder (no folder given, a project path without a parent) overlaps nothing.
    const std::string output = RealFolder(m_path);
    if (output.empty())
        return;
    // The first overlap throws, so the project folder is the one named when both folders are in
    // the way.
    std::vector<std::pair<std::string, std::string>> others;
    if (!projectFile.empty())
        others.emplace_back("the TMG project folder",
                            RealFolder(fs::path(projectFile).parent_path()));
    others.emplace_back("the input folder", RealFolder(inputFolder));
    for (const auto& [what, folder] : others)
        if (const std::string overlap = folder.empty() ? "" : Overlap(output, folder);
            !overlap.empty())
            throw QVError(-1,
                          "The output folder " + output + " " + overlap + " " + what + " " +
                              folder +
                              ". Every build deletes the output folder first: keep it apart "
                              "from the TMG project and the input folder.",
                          "Make Site");
}

void CQVOutputFolder::EmptyFolder(const fs::path& folder, IBuildHost& host) {
    host.Status_Show("Deleting files in " + folder.string());
    auto fail = [&](const std::error_code& error, const std::string& action) {
        throw QVError(FileErrorNumber(error),
                      "Error " + std::to_string(FileErrorNumber(error)) + " attempting to " +
                          action + "\r\n\r\n" + error.message(),
                      "EmptyFolder");
    };
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::error_code itemError;
        // is_directory follows links, so the second test sends a link to a folder to the plain
        // remove below, which takes the link and leaves its target alone.
        if (entry.is_directory(itemError) && !entry.is_symlink(itemError)) {
            fs::remove_all(entry.path(), itemError);
            if (itemError)
                fail(itemError, "delete folder " + entry.path().string());
        } else {
            fs::remove(entry.path(), itemError);
            if (itemError)
                fail(itemError, "delete " + entry.path().string());
        }
    }
    // A folder that cannot be opened gives an iterator already at its end: the loop is skipped and
    // the failure surfaces here.
    if (error)
        fail(error, "read " + folder.string());
}

void CQVOutputFolder::Prepare(IBuildContext& build, IBuildHost& host) {
    const fs::path folder = WithoutSlash(m_path);
    // The number decides what follows: 76 means no folder was there, 0 that it was deleted, and
    // another value that its contents must go one by one. Starting at 76 lets a first build go
    // straight to creation.
    int32_t n = 76;
    std::error_code exists;
    if (fs::exists(folder, exists)) {
        build.Status_Show("Deleting output folder...", true);
        std::error_code error = m_remove(folder);
        n = error ? FileErrorNumber(error) : 0;
        if (n != 0 && n != 76)
            build.LogLine("Error deleting output folder; will remove contents instead. (Error " +
                          std::to_string(n) + ", " + error.message() + ")");
    }
    if (n != 0 && n != 76) {
        build.Status_Show("Emptying output folder...", true);
        EmptyFolder(folder, host);
    }
    // A folder that was only emptied still stands and needs no creating.
    if (fs::is_directory(folder, exists))
        return;
    build.Status_Show("Creating output folder...", true);
    std::error_code last;
    // Each failed attempt is followed by a pause of one second, so eight failures take about eight
    // seconds before the error is raised.
    for (int attempt = 1; attempt <= 8; ++attempt) {
        if (attempt > 1)
            build.Status_Show("Folder creation failed; retrying...", true);
        last.clear();
        fs::create_directories(folder, last);
        if (!last && fs::is_directory(folder, exists))
            return;
        // Creation may report no error and still leave no folder. The code set here gives the
        // final message a reason, and its number comes out as 75.
        if (!last)
            last = std::make_error_code(std::errc::not_a_directory);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
    throw QVError(FileErrorNumber(last),
                  "Unable to create output folder " + folder.string() + " (" + last.message() + ")",
                  "Make Site");
}

void CQVOutputFolder::SiteFolders_Prepare(const BuildSettings& settings, bool mobileMedia) {
    if (settings.OutputFormat == 0 && mobileMedia) {
        // Joining "" adds the closing separator: "/w/out" becomes "/w/out/site/". A second call on
        // the same path would go down another level, so this runs once after SetPath.
        m_path = m_path / "site" / "";
        fs::create_directories(m_path);
    }
    std::error_code error;
    if (!settings.ExhibitFolderPath.empty() && !fs::is_directory(settings.ExhibitFolderPath, error))
        fs::create_directories(settings.ExhibitFolderPath);
}

void CQVOutputFolder::UnusedLayouts_Remove(CLogHTML& log) {
    log.LogLine("Removing unused 'layoutN.css' files");
    for (PageSet set : {PageSet::SurnameIndex, PageSet::PersonPages, PageSet::SourcePages,
                        PageSet::PlaceIndexes}) {
        // A layout file that is absent or cannot be removed does not stop the build. Whether the
        // site has no people is for the caller to know; nothing here tests it.
        std::error_code ignored;
        const std::string name = "layout" + std::to_string(PageSets::Number(set)) + ".css";
        fs::remove(m_path / name, ignored);
    }
}

void CQVOutputFolder::OldSite_Leave(CLogHTML* log) {
    if (!m_oldSite)
        return;
    // Taking the removal out of the member first makes OldSitePending false and a second call do
    // nothing. The object is let go when this function returns.
    std::unique_ptr<FolderRemoval> removal = std::move(m_oldSite);
    // Success is asked about only after the deletion has ended, so one still running is not
    // reported as failed. Without a log the removal is let go silently.
    if (removal->AsideLeft() && log)
        log->LogWarning("The previous site was moved to " + removal->AsideFolder().string() +
                        " and could not be marked for deletion; it is left there.");
    else if (removal->Ended() && !removal->Succeeded() && log)
        log->LogWarning("Some files of the previous site could not be deleted from " +
                        removal->AsideFolder().string());
}

fs::path CQVOutputFolder::ThumbnailCacheFolder(const CQVDFile& site) {
    if (site.Folder().empty() || site.FileTitle().empty())
        return {};
    // A site file titled "family" in "/sites" gives "/sites/family-cache/thumbnails". A site
    // without a folder or title gives an empty path.
    return fs::path(site.Folder()) / (site.FileTitle() + "-cache") / "thumbnails";
}
