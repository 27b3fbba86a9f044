/*
 * Confines a path to the output folder, opens a stream for it, encodes text into that stream and
 * moves the result into place on closing. BeginFile is the shared entry: it closes the previous
 * file, has ConfinedPath check the name, then opens a ".part" file, the target itself or a memory
 * stream. FileClose picks the matching ending from m_captured and m_temporary, so those two
 * members must describe the open file. FileAbandon drops what is pending and is also the way out
 * of failed closes and copies. TextOut needs an open file.
 */
#include "foundation/CGroupFile.h"

#include "foundation/CStrings.h"
#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"
#include "platform/base/Windows1252.h"
#include "platform/files/FileError.h"
#include "platform/files/FolderContains.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* Source = "CGroupFile";

std::string ToAnsi(std::string_view text) {
    // ASCII bytes are the same in UTF-8 and Windows-1252, so plain text skips the conversion.
    if (Utf8::IsAscii(text))
        return std::string(text);
    return Windows1252::FromUtf8(
        text, [](char32_t cp) { return "&#" + std::to_string(static_cast<uint32_t>(cp)) + ";"; });
}

QVError Refused(const std::string& path) {
    return QVError(QVErrorNumber::General, "Refused to write outside the output folder: " + path,
                   Source);
}

// The temporary name adds ".part" to a file's name, and a name may hold 255 bytes.
constexpr std::size_t MaxNameBytes = 250;

// Why a name cannot be a file of the output folder, or "" when it can. A name must end in a
// file's name: "", ".", "/" or "sub/" name a folder.
std::string NameFault(const fs::path& relative) {
    const fs::path file = relative.filename();
    if (file.empty() || file == "." || file == "..")
        return "it names no file";
    // Only the file itself gets ".part", so folders may use the full 255 bytes: a folder name of
    // 252 bytes passes, a file name of 252 does not.
    for (const auto& part : relative)
        if (part.native().size() > (part == file ? MaxNameBytes : MaxNameBytes + 5))
            return "a name in it is longer than " + std::to_string(MaxNameBytes) + " bytes";
    return {};
}

// The permissions of the plain file at path, which the file written in its place keeps; none
// when there is no such file (a new file gets the usual 0666 less the umask).
std::optional<mode_t> KeptMode(const fs::path& path) {
    // lstat looks at a link itself, so a link's target never lends its permissions to the new
    // file.
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 0777;
    return std::nullopt;
}

// Opens a new file at path for writing, never through a link or into an existing file: what
// stands at path (a temporary left by an interrupted build, or a link) is removed first.
std::FILE* CreateNewFile(const fs::path& path, std::optional<mode_t> mode) {
    constexpr int Flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(path.c_str(), Flags, 0666);
    // O_EXCL fails with EEXIST for a link too. The retry happens once; if the name is still taken,
    // the caller gets null and errno.
    if (fd < 0 && errno == EEXIST) {
        ::unlink(path.c_str());
        fd = ::open(path.c_str(), Flags, 0666);
    }
    if (fd < 0)
        return nullptr;
    std::FILE* file = nullptr;
    // fchmod sets the kept mode exactly, where the mode given to open is cut by the umask.
    if (!mode || ::fchmod(fd, *mode) == 0)
        file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        // close and unlink may change errno, which the caller reads to report the failure.
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        errno = error;
    }
    return file;
}

QVError OpenError(int error, const fs::path& target) {
    if (error == ENAMETOOLONG)
        return QVError(FileError::PathNotFound, "File name too long writing " + target.string(),
                       Source);
    return FileError::FromErrno(error, FileError::Action::Opening, target.string(), Source);
}

} // namespace

CGroupFile::CGroupFile(fs::path outputFolder) : m_outputFolder(std::move(outputFolder)) {}

CGroupFile::~CGroupFile() {
    FileAbandon();
}

fs::path CGroupFile::ConfinedPath(const std::string& path) const {
    std::string name = path;
    // This must precede the split into parts, or "a\..\b" would be one harmless-looking name and
    // its ".." would go unseen.
    std::replace(name.begin(), name.end(), '\\', '/'); // names written on Windows
    fs::path relative(name);
    // A drive such as "C:/x" would otherwise count as a relative path here.
    if (name.size() >= 2 && name[1] == ':')
        throw Refused(path);
    // Any ".." is refused, even in "a/../b", which would stay inside.
    for (const auto& part : relative)
        if (part == "..")
            throw Refused(path);
    if (std::string fault = NameFault(relative); !fault.empty())
        throw QVError(QVErrorNumber::General,
                      "Refused to write " + path + " into the output folder: " + fault, Source);

    const fs::path& root = RealOutputFolder();
    fs::path full = relative.is_absolute() ? relative : m_outputFolder / relative;
    // Resolving links catches a linked folder inside the output folder that points out of it.
    // The file itself may be a link: it is replaced when the file is put in place, never
    // followed. Without a link below the folder the real path follows from the folder's, which
    // saves a look at every folder above it for each of many thousand pages.
    const fs::path folderPart = relative.parent_path();
    std::error_code ec;
    fs::path real;
    // An absolute path may reach the folder by another spelling, so it is always resolved before
    // it is compared with the real root.
    if (relative.is_absolute() || HasLinkBelowFolder(folderPart)) {
        real = fs::weakly_canonical(fs::absolute(full.parent_path(), ec), ec) / full.filename();
        if (ec)
            throw QVError(FileError::PathFileAccess,
                          ec.message() + " finding the folder of " + path + " in " +
                              m_outputFolder.string(),
                          Source);
    } else {
        real = (root / relative).lexically_normal();
    }
    // An absolute path that names the output folder itself makes real equal to root.
    if (!FolderContains(root, real) || real == root)
        throw Refused(path);
    // The resolved path serves only the check; callers get the path as spelled, with its links.
    return full;
}

const fs::path& CGroupFile::RealOutputFolder() const {
    // The result is kept for the writer's lifetime; a failure is not kept, so the next call tries
    // again.
    if (m_realOutputFolder.empty()) {
        std::error_code ec;
        fs::path real = fs::weakly_canonical(fs::absolute(m_outputFolder, ec), ec);
        if (ec || real.empty())
            throw QVError(FileError::PathFileAccess,
                          (ec ? ec.message() : std::string("No folder")) +
                              " finding the output folder " + m_outputFolder.string(),
                          Source);
        m_realOutputFolder = std::move(real);
    }
    return m_realOutputFolder;
}

bool CGroupFile::HasLinkBelowFolder(const fs::path& relative) const {
    // The walk starts at the output folder, so links in the folder's own path do not count:
    // RealOutputFolder has resolved those.
    fs::path at = m_outputFolder;
    for (const auto& part : relative) {
        if (part.empty() || part == ".")
            continue;
        at /= part;
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(at, ec);
        // This test comes before ec is looked at, because a missing part may set ec as well and
        // would then count as a link.
        if (status.type() == fs::file_type::not_found)
            return false; // nothing exists below a missing part
        // A part that cannot be looked at is resolved like a link, which reports why.
        if (ec || fs::is_symlink(status))
            return true;
    }
    return false;
}

void CGroupFile::FileOpen(const std::string& path) {
    // The count is reset here and not in BeginFile, so FileCopy and FileBytes leave it alone.
    m_count = 0;
    BeginFile(path, false);
    // The mark goes through WriteBytes, past the counting in TextOut: with a mark, "é" makes 5
    // bytes in the file and a count of 1.
    if (m_utf8 && m_bom)
        WriteBytes("\xEF\xBB\xBF");
}

void CGroupFile::FileOpenInPlace(const std::string& path) {
    m_count = 0;
    BeginFile(path, true);
    if (m_utf8 && m_bom)
        WriteBytes("\xEF\xBB\xBF");
}

void CGroupFile::BeginFile(const std::string& path, bool inPlace) {
    // The previous file is finished before m_fileSpec changes, so an error in closing it names the
    // right file.
    FileClose();
    m_fileSpec = path;
    fs::path target = ConfinedPath(path);
    fs::path temporary;
    if (!inPlace) {
        temporary = target;
        temporary += ".part";
    }
    std::FILE* file = nullptr;
    if (m_capture && !inPlace) {
        file = ::open_memstream(&m_captured, &m_capturedSize);
        // Nothing is on disk for a captured file; an empty temporary keeps FileAbandon from
        // deleting a ".part" this writer did not create.
        temporary.clear();
    } else {
        // KeptMode runs as an argument, before CreateNewFile removes an old file that is to be
        // written in place.
        file = CreateNewFile(inPlace ? target : temporary, KeptMode(target));
    }
    if (file == nullptr)
        throw OpenError(errno, target);
    // The members change only after the open succeeded, so a failure leaves no half-described
    // file.
    m_file.reset(file);
    m_target = std::move(target);
    m_temporary = std::move(temporary);
}

void CGroupFile::FileClose() {
    if (!m_file)
        return;
    // fclose ends the stream even when it fails, so the pointer gives it up first and cannot close
    // it twice. Buffered bytes are flushed here, which is why a full disk may show only now.
    std::FILE* file = m_file.release();
    if (std::fclose(file) != 0) {
        const int error = errno;
        FileAbandon();
        throw FileError::FromErrno(error, FileError::Action::Writing, m_fileSpec, Source);
    }
    // open_memstream makes the pointer and size reliable only after a flush or close. A file
    // opened in place never sets m_captured, even with a capture set.
    if (m_captured) {
        std::string bytes(m_captured, m_capturedSize);
        // The buffer is freed before the callback runs, so a callback that throws leaks nothing.
        std::free(m_captured);
        m_captured = nullptr;
        m_capture(m_target, std::move(bytes));
        return;
    }
    if (m_temporary.empty())
        return; // written in place
    std::error_code renamed;
    // Both names lie in the same folder, so the rename swaps the file in one step and replaces a
    // link instead of following it.
    fs::rename(m_temporary, m_target, renamed);
    if (renamed) {
        FileAbandon();
        throw FileError::FromErrno(renamed.value(), FileError::Action::Writing, m_fileSpec, Source);
    }
    m_temporary.clear();
}

void CGroupFile::FileCopy(const fs::path& source, const std::string& path) {
    BeginFile(path, false);
    // The error number is taken as an argument, before FileAbandon can change errno. The old
    // target stays, as only the temporary was written.
    auto failed = [&](int error, const std::string& what) {
        FileAbandon();
        return QVError(75,
                       std::error_code(error, std::generic_category()).message() + " " + what +
                           " copying " + source.string() + " to " + path,
                       Source);
    };
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(source.c_str(), "rb"));
    if (!in)
        throw failed(errno, "reading");
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0)
        if (std::fwrite(buffer, 1, got, m_file.get()) != got)
            throw failed(errno, "writing");
    // fread returns 0 at the end and on an error alike; without this test a source cut short would
    // be put in place as complete.
    if (std::ferror(in.get()))
        throw failed(EIO, "reading");
    FileClose();
}

void CGroupFile::FileBytes(const std::string& path, std::string_view bytes) {
    BeginFile(path, false);
    try {
        WriteBytes(bytes);
    } catch (...) {
        FileAbandon();
        throw;
    }
    FileClose();
}

void CGroupFile::FileAbandon() noexcept {
    // Closing comes first: it flushes a memory stream, which may still move or set the buffer
    // freed next.
    m_file.reset();
    std::free(m_captured);
    m_captured = nullptr;
    if (!m_temporary.empty()) {
        std::error_code ignored;
        fs::remove(m_temporary, ignored);
        m_temporary.clear();
    }
}

// No confinement check runs here, so target should be a path that ConfinedPath returned, such as
// the one handed to a capture.
void CGroupFile::PutInPlace(const fs::path& target, std::string_view bytes) {
    fs::path temporary = target;
    temporary += ".part";
    std::unique_ptr<std::FILE, FileCloser> file(CreateNewFile(temporary, KeptMode(target)));
    if (!file)
        throw OpenError(errno, target);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // fclose runs whether or not the write succeeded and may change errno, so the write's own
    // error is kept for the report.
    const int writeError = errno;
    if (std::fclose(file.release()) != 0 || !written) {
        const int error = written ? errno : writeError;
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw FileError::FromErrno(error, FileError::Action::Writing, target.string(), Source);
    }
    std::error_code renamed;
    fs::rename(temporary, target, renamed);
    if (renamed) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw FileError::FromErrno(renamed.value(), FileError::Action::Writing, target.string(),
                                   Source);
    }
}

void CGroupFile::TextOut(std::string_view text) {
    if (!m_file)
        throw FileError::NotOpen(Source);
    if (m_utf8)
        WriteBytes(text);
    else if (m_fixNB && text.find("&nbsp;") != std::string_view::npos)
        WriteBytes(ToAnsi(CStrings().Replace(text, "&nbsp;", "&#160;")));
    else
        WriteBytes(ToAnsi(text));
    // Counts the characters of the text given, not of its encoded form: U+1F600 in ANSI mode
    // writes the 9 bytes "&#128512;" and counts 1.
    m_count += static_cast<int64_t>(Utf8::Length(text));
}

void CGroupFile::LineOut(std::string_view text) {
    std::string line;
    line.reserve(text.size() + 2);
    line.append(text);
    // The line end is counted too: "abc" adds 5.
    line.append("\r\n");
    TextOut(line);
}

void CGroupFile::NewLine() {
    TextOut("\r\n");
}

void CGroupFile::FileOut(const std::string& path, std::string_view text) {
    FileOpen(path);
    TextOut(text);
    FileClose();
}

void CGroupFile::CopyEncoding(const CGroupFile& other) {
    m_utf8 = other.m_utf8;
    m_bom = other.m_bom;
}

// With a null other only UTF-8 is switched on; the byte-order mark setting stays as it was.
void CGroupFile::CopyEncodingOrUTF8(const CGroupFile* other) {
    if (other)
        CopyEncoding(*other);
    else
        SetUTF8(true);
}

// Needs an open file, which callers ensure through BeginFile or the test in TextOut.
void CGroupFile::WriteBytes(std::string_view bytes) {
    if (bytes.empty())
        return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_file.get()) != bytes.size())
        throw FileError::FromErrno(errno, FileError::Action::Writing, m_fileSpec, Source);
}
