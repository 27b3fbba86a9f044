/*
 * Finds a program's version by searching the raw bytes of its file for a marker text.
 * SetFullPathName stores an absolute path and calls Refresh, which scans the file with FindVersion
 * and sets the version and the available flag together. The file is read in chunks, so its size
 * does not decide how much memory is needed.
 */
#include "foundation/CFileVersionInfo.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Marker = "QVVERSION=";
constexpr std::size_t MaxVersionLength = 32;
constexpr std::size_t ChunkSize = 1 << 20;

bool IsVersionChar(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

// The version after the first marker that is followed by a digit. This file holds the marker
// text too (followed by a zero byte), which the digit test passes over.
std::string FindVersion(std::istream& in) {
    std::vector<char> buffer;
    // The tail carried into the next chunk, 10 + 32 = 42 bytes, holds a whole marker with the
    // longest version, so one lying across a chunk border is still found.
    std::size_t keep = Marker.size() + MaxVersionLength;
    while (in) {
        std::size_t old = buffer.size();
        buffer.resize(old + ChunkSize);
        in.read(buffer.data() + old, static_cast<std::streamsize>(ChunkSize));
        buffer.resize(old + static_cast<std::size_t>(in.gcount()));
        auto from = buffer.begin();
        while (true) {
            auto hit = std::search(from, buffer.end(), Marker.begin(), Marker.end());
            if (hit == buffer.end())
                break;
            auto start = hit + static_cast<std::ptrdiff_t>(Marker.size());
            auto limit =
                std::min(buffer.end(), start + static_cast<std::ptrdiff_t>(MaxVersionLength));
            auto end = std::find_if_not(start, limit, IsVersionChar);
            // A version that reaches the end of the buffer may be cut off, unless the stream has
            // ended too. "8.4" at the border could go on as ".0.0" in the next chunk.
            bool complete = end != buffer.end() || !in;
            if (start != end && *start >= '0' && *start <= '9' && complete)
                return std::string(start, end);
            if (!complete)
                break; // the version may go on in the next chunk
            // A marker without a digit after it is passed over and the search goes on one byte
            // later.
            from = hit + 1;
        }
        if (buffer.size() > keep)
            buffer.erase(buffer.begin(), buffer.end() - static_cast<std::ptrdiff_t>(keep));
    }
    return {};
}

} // namespace

void CFileVersionInfo::SetFullPathName(const std::string& path) {
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    // Returning before anything is stored keeps the old path together with its old result.
    if (ec || path.empty())
        return;
    m_fullPathName = full.lexically_normal().string();
    Refresh();
}

void CFileVersionInfo::Refresh() {
    // Cleared first, so a file that cannot be opened does not keep the version of an earlier scan.
    m_available = false;
    m_fileVersion.clear();
    std::ifstream in(m_fullPathName, std::ios::binary);
    if (!in)
        return;
    m_fileVersion = FindVersion(in);
    m_available = !m_fileVersion.empty();
}
