#pragma once

#include <fstream>
#include <string>

// The log of one publishing run, "qv-ftp.log" in the site file's folder: a header, one
// time-stamped line per message, and at the end the FTP session's own log. Writing to a log
// that is not open does nothing, so messages before the log is opened are simply not kept.
class CQVUploadLog {
public:
    bool Open(const std::string& path);
    bool IsOpen() const { return m_file.is_open(); }
    // One "hh:mm:ss text" line.
    void LogLine(const std::string& text);
    // A raw line, as the header and the session log are written.
    void WriteRaw(const std::string& text);
    void Close();

private:
    std::ofstream m_file;
};
