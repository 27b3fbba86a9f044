#pragma once

#include "sitedef/IChoiceLists.h"

#include <string>

// Choice lists for code that opens site files without an editor (tests, tools, benchmarks): no
// list offers anything, so each property keeps the choices its definition names.
class CQVNoChoiceLists : public IChoiceLists {
public:
    std::string IniList(const std::string&) override { return {}; }
    std::string FileList(const std::string&) override { return {}; }
    std::string FolderList(const std::string&) override { return {}; }
};
