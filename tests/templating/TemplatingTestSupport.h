#pragma once

#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <memory>
#include <string>

namespace TemplatingTest {

std::filesystem::path DataFolder(); // the program's data folder

void WriteFile(const std::filesystem::path& path, const std::string& text);

// A new site document over the program's property definitions.
std::shared_ptr<CQVDFile> NewSite();

} // namespace TemplatingTest
