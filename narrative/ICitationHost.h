#pragma once

#include <cstdint>
#include <string>

// The build's services that footnote tables use: the build log and the source-page helpers.
class ICitationHost {
public:
    virtual ~ICitationHost() = default;
    // One error line in the build log.
    virtual void LogError(const std::string& text) = 0;
    // Each URL of the text made an external link.
    virtual std::string Source_FixURL(const std::string& text) = 0;
    // The source's label, linked to its source page where it has one; "" when none.
    virtual std::string Source_Link(int32_t sourceID) = 0;
    // Every e-mail address of the text replaced by a script link.
    virtual std::string Source_SuppressEMail(const std::string& text) = 0;
    // A free text expanded as a memo (codes and variables resolved), as HTML.
    virtual std::string FormatMemo(const std::string& text) = 0;
};
