#pragma once

#include <string>

class QVError;
struct CQVUploadSettings;

// What the publish window says when an upload fails, in the user's words: that the upload to
// the server did not finish, why, and, where a setting decides it, which one to look at. The
// error's number and the routines it passed through go to the upload log and the program's
// report instead.
namespace UploadErrorText {

std::string Words(const QVError& error, const CQVUploadSettings& settings);

} // namespace UploadErrorText
