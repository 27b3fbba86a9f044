#include "sitebuild/SiteSwitches.h"

#include "platform/base/QVError.h"
#include "platform/base/Text.h"
#include "sitedef/CQVDFile.h"

#include <cstdlib>

namespace SiteSwitches {

double Number(const std::string& text, const std::string& name) {
    std::string trimmed(Text::TrimSpaceTabAndLineEnds(text));
    char* end = nullptr;
    double value = trimmed.empty() ? 0 : std::strtod(trimmed.c_str(), &end);
    if (trimmed.empty() || *end != '\0')
        throw QVError(13, "Type mismatch (" + name + "=\"" + text + "\")", "Options_Load");
    return value;
}

bool NumberIsOne(const CQVDFile& site, const std::string& name) {
    return Number(site.GetValue(name), name) == 1;
}

bool TextIsOne(const CQVDFile& site, const std::string& name) {
    return site.GetValue(name) == "1";
}

} // namespace SiteSwitches
