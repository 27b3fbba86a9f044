#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class CTMGExtExhibitLoader;

// Copies the files of a build's exhibits into the site's exhibit folder, each source file once
// and under a safe name that no other exhibit file of the build has. Made afresh for every
// build.
class CQVExhibitFiles {
public:
    struct Services {
        std::function<void(const std::string& line)> LogLine;
        std::function<void(const std::string& description)> LogError;
        // Counts one more exhibit file copied.
        std::function<void()> CountCopied;
    };

    CQVExhibitFiles(std::filesystem::path exhibitFolder, Services services);

    const std::filesystem::path& ExhibitFolder() const { return m_exhibitFolder; }

    // Copies the file of the exhibit the loader holds and sets the loader's FilePath to the
    // file name it has in the exhibit folder. Errors are logged; the build goes on.
    void Exh_CopyFile(CTMGExtExhibitLoader& loader);
    // Copies one more file of an exhibit (an alternate version of a sound or film) under a name
    // of its own; the file name in the exhibit folder, or "" when it could not be copied.
    std::string CopyMediaFile(const std::string& source, int32_t exhibitId);

private:
    std::filesystem::path m_exhibitFolder;
    Services m_services;
};
