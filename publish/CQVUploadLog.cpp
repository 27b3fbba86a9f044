/*
 * Writes a run's log file: a header of versions and settings, time-stamped application lines, then
 * the FTP session's own log. Text arrives as UTF-8 and passes through one function that stores it
 * as Windows-1252. Open comes first; while no file is open, writes are dropped without an error,
 * so callers need not check.
 */
#include "publish/CQVUploadLog.h"

#include "foundation/ProgramInfo.h"
#include "platform/base/Windows1252.h"
#include "platform/net/FtpSession.h"
#include "platform/net/HttpGet.h"
#include "platform/zip/ZipWriter.h"
#include "publish/CQVUploadSettings.h"

#include <ctime>

namespace {

std::string LocalTimeText(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // strftime leaves the buffer undefined when the result does not fit. The longest format used
    // here gives 19 characters, so a longer one must still stay below 32.
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

} // namespace

bool CQVUploadLog::Open(const std::string& path) {
    // Closing first lets one object serve several logs, as a stream that is already open refuses
    // another open. An existing file is emptied.
    Close();
    m_file.open(path, std::ios::binary | std::ios::trunc);
    return m_file.is_open();
}

std::string CQVUploadLog::HeaderLine(const std::string& label, const std::string& value) {
    std::string line = label;
    // Values line up in column 16: "FTP2:" gets ten spaces, "Target Folder:" one. A label of 15 or
    // more characters would run straight into its value.
    if (line.size() < 15)
        line.append(15 - line.size(), ' ');
    return line + value;
}

void CQVUploadLog::WriteHeader(const CQVUploadSettings& settings, const std::string& logPath) {
    const std::string version = std::to_string(ProgramInfo::VersionMajor) + "." +
                                std::to_string(ProgramInfo::VersionMinor) + "." +
                                std::to_string(ProgramInfo::VersionRevision);
    const std::pair<const char*, std::string> lines[] = {
        {"Quorvel:", version},
        {"This file:", logPath},
        {"SDF file:", settings.SdfFileSpec},
        {"Date/Time:", LocalTimeText("%Y-%m-%d %H:%M:%S")},
        {"FTP2:", "v" + FtpSession::Version()},
        {"HTTP:", "v" + HttpGet::Version()},
        {"ZIP:", "v" + ZipWriter::Version()},
    };
    for (const auto& [label, value] : lines)
        WriteRaw(HeaderLine(label, value));
    WriteRaw("");
    const std::pair<const char*, std::string> settingLines[] = {
        {"Upload Method:", settings.UploadMethod},
        {"PMW Server ID:", settings.ServerId},
        {"FTP Server:", settings.FtpServer},
        {"User Name:", settings.UserName},
        {"Source Folder:", "'" + settings.OutputFolder + "'"},
        {"Target Folder:", "'" + settings.RemoteFolder() + "'"},
    };
    for (const auto& [label, value] : settingLines)
        WriteRaw(HeaderLine(label, value));
    WriteRaw("");
    WriteRaw("*** Application Log ***");
}

void CQVUploadLog::LogLine(const std::string& text) {
    if (IsOpen())
        WriteRaw(LocalTimeText("%H:%M:%S") + " " + text);
}

void CQVUploadLog::WriteRaw(const std::string& text) {
    Write(text + "\r\n");
}

void CQVUploadLog::WriteFtpLog(const std::string& sessionLog) {
    WriteRaw("*** FTP Log ***");
    // The session log goes out as received, with no time stamps or line ends added.
    Write(sessionLog);
}

void CQVUploadLog::Write(const std::string& utf8) {
    // Characters that Windows-1252 lacks are lost here, so the log may not show a file name
    // exactly.
    if (IsOpen())
        m_file << Windows1252::FromUtf8Lossy(utf8);
}

void CQVUploadLog::Close() {
    if (IsOpen())
        m_file.close();
}
