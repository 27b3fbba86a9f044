/*
 * Turns an errno value into a QVError that carries one of the numbers callers know. Classify picks
 * the number and its fixed text, ActionText gives the verb, and FromErrno joins them with the
 * path. Several errno values share one number, so the errno cannot be told from the error
 * afterwards.
 */
#include "platform/files/FileError.h"

#include <cerrno>

namespace FileError {

namespace {

const char* ActionText(Action action) {
    switch (action) {
    case Action::Reading:
        return " reading ";
    case Action::Writing:
        return " writing ";
    case Action::Opening:
        return " opening ";
    case Action::Deleting:
        return " deleting file ";
    }
    // Reached only by a value outside the enum; the space still parts the text from the path.
    return " ";
}

struct Numbered {
    int32_t number;
    const char* text;
};

// An errno value not listed here ends as error 75; EISDIR, for one, gives "Path/File access
// error".
Numbered Classify(int err, Action action) {
    switch (err) {
    case ENOENT:
        // A missing file when reading; when writing it is the folder that is missing.
        if (action == Action::Reading)
            return {FileNotFound, "File not found"};
        return {PathNotFound, "Path not found"};
    case ENOTDIR:
    case ENAMETOOLONG:
        return {PathNotFound, "Path not found"};
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return {PermissionDenied, "Permission denied"};
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return {DiskFull, "Disk full"};
    case EIO:
        return {DeviceIO, "Device I/O error"};
    default:
        return {PathFileAccess, "Path/File access error"};
    }
}

} // namespace

QVError FromErrno(int err, Action action, std::string_view path, std::string source) {
    Numbered n = Classify(err, action);
    return QVError(n.number, std::string(n.text) + ActionText(action) + std::string(path),
                   std::move(source));
}

QVError NotOpen(std::string source) {
    return QVError(BadFileNumber, "Bad file name or number", std::move(source));
}

} // namespace FileError
