#include "publish/CQVUploadSettings.h"

#include "foundation/CStrings.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::string WithTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The site's output folder: the one the open file set, else the file's name with "-o".
std::string OutputFolderOf(const CQVDFile& file) {
    if (!file.OutputFolder().empty())
        return WithTrailingSlash(file.OutputFolder().string());
    const std::filesystem::path sdfPath(file.FileSpec());
    return WithTrailingSlash((sdfPath.parent_path() / (sdfPath.stem().string() + "-o")).string());
}

} // namespace

CQVUploadSettings CQVUploadSettings::Read(const CQVDFile& file) {
    CQVUploadSettings settings;
    settings.UploadMethod = file.Item("Publish.Upload Method");
    settings.ArchiveMode = settings.UploadMethod == "Compressed Archive";
    settings.DefinitionFolder = WithTrailingSlash(file.Folder());
    settings.SdfFileSpec = file.FileSpec();
    settings.OutputFolder = OutputFolderOf(file);
    const CStrings strings;
    settings.ServerId =
        std::to_string(strings.LeadingInteger(CStrings::Trim(file.Item("Publish.PMW Server ID"))));
    settings.FtpServer = file.Item("Publish.FTP Server");
    settings.UserName = file.Item("Publish.User Name");
    settings.Password = file.Item("Publish.Password");
    settings.SubFolder = NormaliseSubFolder(file.Item("Publish.SubFolder"));
    return settings;
}

std::string CQVUploadSettings::NormaliseSubFolder(const std::string& value) {
    std::string folder = value;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (folder.find(' ') != std::string::npos)
        throw QVError(-1,
                      "Invalid SubFolder name '" + folder + "'.\r\nThe name cannot contain spaces.",
                      "Publish");
    if (!folder.empty() && folder.front() == '/')
        folder.erase(0, 1);
    if (StartsWithNoCase(folder, "www"))
        folder.erase(0, 3);
    if (StartsWithNoCase(folder, "public_html"))
        folder.erase(0, 11);
    if (!folder.empty() && folder.front() == '/')
        folder.erase(0, 1);
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

std::string CQVUploadSettings::QuoteTarget(const std::string& subFolder) {
    return subFolder.empty() ? "<empty; main folder>" : "'" + subFolder + "'";
}
