#pragma once

#include <fstream>
#include <string>
#include <utility>
#include <vector>

struct CQVUploadSettings;

// The log of one publishing run, "qv-ftp.log" in the site file's folder: a header, one
// time-stamped line per message, and at the end the FTP session's own log. The file is
// Windows-1252 text with CR LF line ends. Writing to a log that is not open does nothing, so
// messages before the log is opened are simply not kept. The password is never written.
class CQVUploadLog {
public:
    bool Open(const std::string& path);
    bool IsOpen() const { return m_file.is_open(); }
    // The header of a run: program and library versions, the settings (never the password),
    // then "*** Application Log ***".
    void WriteHeader(const CQVUploadSettings& settings, const std::string& logPath);
    // One "hh:mm:ss text" line.
    void LogLine(const std::string& text);
    // A raw line, as the header and the session log are written.
    void WriteRaw(const std::string& text);
    // "*** FTP Log ***" and the FTP session's log as it is.
    void WriteFtpLog(const std::string& sessionLog);
    void Close();

    // "label" padded with blanks to 15 characters, then the value.
    static std::string HeaderLine(const std::string& label, const std::string& value);

private:
    void Write(const std::string& utf8);

    std::ofstream m_file;
};
