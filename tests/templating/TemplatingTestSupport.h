#pragma once

#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"

#include <filesystem>
#include <memory>
#include <string>

namespace TemplatingTest {

std::filesystem::path DataFolder(); // the program's data folder

// A private temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return m_path; }
    std::string Str() const { return m_path.string(); }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

void WriteFile(const std::filesystem::path& path, const std::string& text);

// A new site document over the program's property definitions.
std::shared_ptr<CQVDFile> NewSite();

} // namespace TemplatingTest
