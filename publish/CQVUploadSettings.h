#pragma once

#include <string>

class CQVDFile;

// The "Publish" settings of a site as one run uses them, read and normalised once.
struct CQVUploadSettings {
    std::string UploadMethod;     // "Publish.Upload Method" as stored
    bool ArchiveMode = false;     // the method is exactly "Compressed Archive"
    std::string DefinitionFolder; // the site file's folder, with a trailing "/"
    std::string SdfFileSpec;      // the site file's full path
    std::string OutputFolder;     // the site's output folder, with a trailing "/"
    std::string ServerId;         // leading whole number of "Publish.PMW Server ID", as text
    std::string FtpServer;
    int FtpPort = 21;
    std::string UserName;
    std::string Password;  // "" until asked for at the first login
    std::string SubFolder; // normalised target sub-folder; "" is the web root
    // The address of the hosting service's job requests; "" means the service's own address
    // for ServerId.
    std::string JobServiceUrl;

    // Reads the "Publish" section of the site file. A sub-folder with a blank is refused with
    // QVError -1 (source "Publish").
    static CQVUploadSettings Read(const CQVDFile& file);
    // "/www/family/" and "public_html\\family" become "family": the account's web root is
    // added by the upload itself.
    static std::string NormaliseSubFolder(const std::string& value);
    // "'family'", or "<empty; main folder>" for the web root.
    static std::string QuoteTarget(const std::string& subFolder);
};
