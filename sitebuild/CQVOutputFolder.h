#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

struct BuildSettings;
class CLogHTML;
class CQVDFile;
class FolderRemoval;
class IBuildContext;
class IBuildHost;

// The output folder of a build: kept apart from the TMG project and the input folder, cleared
// before the build (the previous site moved aside and deleted by a process of its own that no
// step waits for, or emptied where it cannot be moved), its "site/" folder on mobile media, and
// the layouts a site without people does not use removed at the end.
class CQVOutputFolder {
public:
    // Deletes a folder; the build's own moves it aside and deletes it beside the build.
    using Remover = std::function<std::error_code(const std::filesystem::path&)>;

    CQVOutputFolder();
    ~CQVOutputFolder();
    CQVOutputFolder(const CQVOutputFolder&) = delete;
    CQVOutputFolder& operator=(const CQVOutputFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    void SetPath(const std::filesystem::path& folder) { m_path = folder; }
    // Deletion of the output folder (tests put a failing one in).
    void SetRemover(Remover remover) { m_remove = std::move(remover); }

    // Refuses (error -1) an output folder that is, holds or lies inside the folder of the TMG
    // project file (none when "") or the input folder.
    void Check(const std::string& projectFile, const std::filesystem::path& inputFolder) const;
    // Deletes the previous site (or empties the folder where that fails) and makes the folder,
    // with status lines and the log's notes through the build and the host.
    void Prepare(IBuildContext& build, IBuildHost& host);
    // A mobile-media site keeps its pages in "site/" beside the AutoRun files; the exhibit
    // folder is made before any step copies into it.
    void SiteFolders_Prepare(const BuildSettings& settings, bool mobileMedia);
    // Without people the layouts of person, source and index pages are not used.
    void UnusedLayouts_Remove(CLogHTML& log);

    // Whether the previous site is still being deleted.
    bool OldSitePending() const { return m_oldSite != nullptr; }
    // Lets the previous site, moved aside when the folder was prepared, be deleted on its own:
    // the build never waits for it. A deletion already ended with files left is reported; one
    // still running finishes after the build, and what it leaves goes with the next build.
    void OldSite_Leave(CLogHTML* log);

    // Where the site's thumbnails are kept from build to build: beside the site file, named
    // after it, never inside the output folder that every build deletes.
    static std::filesystem::path ThumbnailCacheFolder(const CQVDFile& site);

private:
    // Deletes every file and folder below folder, leaving the folder itself.
    static void EmptyFolder(const std::filesystem::path& folder, IBuildHost& host);

    std::filesystem::path m_path;
    Remover m_remove;
    // The previous site while a child process deletes it.
    std::unique_ptr<FolderRemoval> m_oldSite;
};
