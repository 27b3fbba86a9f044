#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

class CGroupFile;
class ISharedWork;
class CTMGExtExhibitLoader;

// Copies the files of a build's exhibits into the site's exhibit folder, each source file once
// and under a safe name that no other exhibit file of the build has. Made afresh for every
// build.
//
// Every file is written by the build's file writer (under a temporary name, put in place when
// whole, never outside the exhibit folder, never through a link standing where it goes).
//
// Names are lower case and unique within the build, so no copy overwrites another exhibit's
// file; a file that already lies in the exhibit folder keeps its name and that name is taken.
// Copies keep the source's modification time: a later build into the same folder finds an
// unchanged file (same size and time) already there and does not copy it again. A copy that
// fails is logged and tried again by the next exhibit with that file.
class CQVExhibitFiles {
public:
    struct Services {
        std::function<void(const std::string& line)> LogLine;
        std::function<void(const std::string& description)> LogError;
        // Counts one more exhibit file copied.
        std::function<void()> CountCopied;
        // Whether a file or folder (links resolved) lies inside the folders the site names;
        // nothing else is copied into the site. Unset: everything may be read.
        std::function<bool(const std::filesystem::path&)> MayRead;
    };

    // Set in a process that writes pages for the build's main process: each file this process
    // would copy first is announced there (kind 'F', the lower-cased source path; result the
    // name in the exhibit folder) and its copy held.
    ISharedWork* Share = nullptr;
    CQVExhibitFiles(std::filesystem::path exhibitFolder, Services services);
    ~CQVExhibitFiles();
    CQVExhibitFiles(const CQVExhibitFiles&) = delete;
    CQVExhibitFiles& operator=(const CQVExhibitFiles&) = delete;

    const std::filesystem::path& ExhibitFolder() const { return m_exhibitFolder; }

    // Copies the file of the exhibit the loader holds and sets the loader's FilePath to the
    // file name it has in the exhibit folder. Errors are logged; the build goes on.
    void Exh_CopyFile(CTMGExtExhibitLoader& loader);
    // Copies one more file of an exhibit (an alternate version of a sound or film) under a name
    // of its own; the file name in the exhibit folder, or "" when it could not be copied.
    std::string CopyMediaFile(const std::string& source, int32_t exhibitId);
    // Copies a folder (a text's own pictures and pages) into the exhibit folder under name,
    // never through a link that leads out of the folders the site names.
    void CopyFolder(const std::filesystem::path& folder, const std::string& name) {
        CopyCompanion(folder, name);
    }

    // In the main process: whether the announced copy of a source (key as announced) under
    // name agrees with this build's names; first tells whether no page before did it.
    bool Agrees(const std::string& key, const std::string& name, bool& first) const;
    // In the main process: takes an announced copy that counted as done here.
    void Adopt(const std::string& key, const std::string& name);

private:
    bool LiesInExhibitFolder(const std::string& source);
    // The name the source gets in the exhibit folder; the same name for the same source.
    std::string TargetName(const std::string& key, const std::string& source, int32_t exhibitId);
    bool TakeName(const std::string& name);
    // Copies source under target unless an equal copy is there; false after a logged error.
    bool CopyUnder(const std::string& source, const std::string& target);
    void CopyFile(const std::string& source, const std::string& target, const std::string& toNote);
    void WriteCopy(const std::filesystem::path& from, const std::string& target);
    // Ends the announcement of a copy, and tells of a copy announced before.
    void Announced(const std::string& key, const std::string& name);
    void Used(const std::string& key, const std::string& name);
    // The name a source's file gets when no other file has taken it.
    static std::string PlainName(const std::string& source);
    // Copies a file's companion folder under its copy's base name, never through a link that
    // leads out of the folders the site names.
    void CopyCompanion(const std::filesystem::path& folder, const std::filesystem::path& target);
    bool MayRead(const std::filesystem::path& path) const;

    std::filesystem::path m_exhibitFolder;
    Services m_services;
    // Every copy goes through it: under a temporary name, never out of the exhibit folder.
    std::unique_ptr<CGroupFile> m_writer;
    // Lower-cased source path -> name in the exhibit folder, once the file is there.
    std::map<std::string, std::string> m_copied;
    // Lower-cased source path -> the name chosen for it, copied or not.
    std::map<std::string, std::string> m_chosen;
    std::set<int32_t> m_handledRecords;
    std::set<std::string> m_usedNames;
    // The copies announced by this process (lower-cased source paths).
    std::set<std::string> m_announced;
};
