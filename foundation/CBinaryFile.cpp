/*
 * Reads a binary file through one owned stdio stream, with the string reads built on ReadByte.
 * OpenFile has to come first: reading a byte, seeking or asking for the length without an open
 * file raises an error. Position and AtEnd are tracked here by hand, so code that moves the stream
 * must update them too.
 */
#include "foundation/CBinaryFile.h"

#include "platform/base/Windows1252.h"
#include "platform/files/FileError.h"

#include <cerrno>
#include <sys/stat.h>

namespace {
constexpr const char* Source = "CBinaryFile";
}

int CBinaryFile::OpenFile(const std::string& path) {
    CloseFile();
    m_path = path;
    // The previous file is closed by now, so a failed open leaves no file open.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        throw FileError::FromErrno(errno, FileError::Action::Reading, path, Source);
    m_file.reset(file);
    m_position = 0;
    m_atEnd = false;
    return 1;
}

void CBinaryFile::CloseFile() {
    m_file.reset();
}

uint8_t CBinaryFile::ReadByte() {
    if (!m_file)
        throw FileError::NotOpen(Source);
    ++m_position;
    // getc returns an int, which keeps a byte 255 distinct from EOF. Reading the last byte does
    // not set AtEnd; the read after it does.
    int c = std::getc(m_file.get());
    if (c == EOF) {
        if (std::ferror(m_file.get()))
            throw FileError::FromErrno(errno, FileError::Action::Reading, m_path, Source);
        m_atEnd = true;
        return 0;
    }
    return static_cast<uint8_t>(c);
}

std::string CBinaryFile::ReadZString() {
    std::string bytes;
    for (uint8_t b; (b = ReadByte()) != 0;)
        bytes += static_cast<char>(b);
    return Windows1252::ToUtf8(bytes);
}

// A zero does not end the read: the bytes A, 0, B with length 3 give "AB", and all three are
// consumed.
std::string CBinaryFile::ReadFixedString(int length) {
    std::string bytes;
    for (int i = 0; i < length; ++i)
        if (uint8_t b = ReadByte(); b != 0)
            bytes += static_cast<char>(b);
    return Windows1252::ToUtf8(bytes);
}

void CBinaryFile::SeekTo(int64_t position) {
    if (!m_file)
        throw FileError::NotOpen(Source);
    if (position < 1 || std::fseek(m_file.get(), static_cast<long>(position - 1), SEEK_SET) != 0)
        throw QVError(63, "Bad record number", Source);
    // One less than the target, because ReadByte counts up before it reads.
    m_position = position - 1;
    m_atEnd = false;
}

int64_t CBinaryFile::Length() const {
    if (!m_file)
        throw FileError::NotOpen(Source);
    struct stat info {};
    if (::fstat(fileno(m_file.get()), &info) != 0)
        throw FileError::FromErrno(errno, FileError::Action::Reading, m_path, Source);
    return static_cast<int64_t>(info.st_size);
}
