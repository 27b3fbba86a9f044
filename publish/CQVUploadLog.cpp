#include "publish/CQVUploadLog.h"

#include <ctime>

bool CQVUploadLog::Open(const std::string& path) {
    Close();
    m_file.open(path, std::ios::binary | std::ios::trunc);
    return m_file.is_open();
}

void CQVUploadLog::LogLine(const std::string& text) {
    if (!IsOpen())
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
    m_file << stamp << ' ' << text << "\r\n";
}

void CQVUploadLog::WriteRaw(const std::string& text) {
    if (IsOpen())
        m_file << text << "\r\n";
}

void CQVUploadLog::Close() {
    if (IsOpen())
        m_file.close();
}
