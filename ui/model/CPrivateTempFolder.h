#pragma once

#include <filesystem>
#include <string>

// A folder of the user's own for the window's temporary files (the help search's results
// page and the like): made with mkdtemp below the temporary folder, so it has a name nobody
// can guess and only its owner may enter it (0700); removed with its contents at the end.
// Files never go straight into the shared temporary folder under a fixed name, where another
// user could have placed a link first.
class CPrivateTempFolder {
public:
    // base: where the folder is made; the user's temporary folder ($TMPDIR) when empty.
    explicit CPrivateTempFolder(const std::filesystem::path& base = {});
    ~CPrivateTempFolder();
    CPrivateTempFolder(const CPrivateTempFolder&) = delete;
    CPrivateTempFolder& operator=(const CPrivateTempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // name inside the folder.
    std::filesystem::path File(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};
