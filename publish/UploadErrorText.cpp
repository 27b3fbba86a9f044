/*
 * Turns the error that ended an upload into the message for the user. Words opens with a sentence
 * naming the server and adds the error's description as the reason. Only the folder check's access
 * error is reworded: its folder name is cut out, and MissingFolderText explains which settings
 * decide it.
 */
#include "publish/UploadErrorText.h"

#include "platform/base/QVError.h"
#include "publish/CQVUploadSettings.h"

namespace UploadErrorText {

namespace {

// Both texts must equal what the folder check puts into its error; if either differs, Words shows
// the plain description instead.
constexpr const char* CheckFolderSource = "frmUpload.CheckRemoteFolder";
constexpr const char* NoAccessText = "Unable to access remote folder ";

// A remote folder the run could not enter: the web folder itself, which the account decides,
// or a folder below it, which SubFolder names.
std::string MissingFolderText(const std::string& folder, const CQVUploadSettings& settings) {
    if (folder == CQVUploadSettings::WebRoot)
        return "The server has no folder \"" + folder +
               "\" that this account can open. The site goes into that folder, the web folder "
               "of an account of the hosting service: check that FTP Server (" +
               settings.FtpServer + ") and User Name (" + settings.UserName +
               ") in the Publish section name your account there.";
    return "The folder \"" + folder +
           "\" could not be opened on the server. Check SubFolder in the Publish section: it "
           "names the folder below \"" +
           CQVUploadSettings::WebRoot + "\" that the site goes into.";
}

} // namespace

std::string Words(const QVError& error, const CQVUploadSettings& settings) {
    std::string reason = error.Description();
    const std::string& description = error.Description();
    // The description must start with the fixed text; what follows is the folder. "Unable to
    // access remote folder photos" gives "photos".
    if (error.Source() == CheckFolderSource && description.rfind(NoAccessText, 0) == 0)
        reason = MissingFolderText(description.substr(std::char_traits<char>::length(NoAccessText)),
                                   settings);
    const std::string server = settings.FtpServer.empty() ? "the server" : settings.FtpServer;
    const std::string head = "The upload to " + server + " did not finish.";
    return reason.empty() ? head : head + "\r\n\r\n" + reason;
}

} // namespace UploadErrorText
