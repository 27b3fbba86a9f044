#pragma once

#include <string>

// The version of one of our own executables. Each of them carries its version as a marker
// string ("QVVERSION=" and the version, e.g. 8.4.0.0) that this class finds by scanning the
// file; a file without the marker has no version information.
class CFileVersionInfo {
public:
    const std::string& FullPathName() const { return m_fullPathName; }
    // Makes path absolute and examines the file; a path that cannot be resolved changes nothing.
    void SetFullPathName(const std::string& path);
    bool Available() const { return m_available; }
    const std::string& FileVersion() const { return m_fileVersion; }
    // Examines the file named by FullPathName again.
    void Refresh();

private:
    std::string m_fullPathName;
    bool m_available = false;
    std::string m_fileVersion;
};
