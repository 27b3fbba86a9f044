#pragma once

#include <string>
#include <utility>

// One entry of the recent-file list: the full path and the form the File menu shows.
class CRecentFile {
public:
    CRecentFile(std::string fullpath, std::string shortPath)
        : m_fullpath(std::move(fullpath)), m_shortPath(std::move(shortPath)) {}

    const std::string& Fullpath() const { return m_fullpath; }
    const std::string& ShortPath() const { return m_shortPath; }

private:
    friend class CRecentFiles;
    std::string m_fullpath;
    std::string m_shortPath;
};
