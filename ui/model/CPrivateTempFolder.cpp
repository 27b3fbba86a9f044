/*
 * Makes a uniquely named folder on construction and deletes it with its contents on destruction,
 * so paths into it must not outlive the object.
 */
#include "ui/model/CPrivateTempFolder.h"

#include "platform/base/QVError.h"
#include "platform/files/XdgFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

CPrivateTempFolder::CPrivateTempFolder(const std::filesystem::path& base) {
    std::string pattern = ((base.empty() ? XdgFolders::Temp() : base) / "quorvel-XXXXXX").string();
    // mkdtemp makes the folder with mode 0700 and fails rather than reuse an existing name.
    if (mkdtemp(pattern.data()) == nullptr)
        throw QVError(
            75, "Could not make a temporary folder in '" + pattern + "': " + std::strerror(errno),
            "CPrivateTempFolder");
    m_path = pattern;
}

CPrivateTempFolder::~CPrivateTempFolder() {
    // The error code keeps a failed removal from throwing out of the destructor; the failure is
    // ignored.
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}
