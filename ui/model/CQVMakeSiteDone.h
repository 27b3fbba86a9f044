#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The message at the end of a build started from the window: what it says, which of its
// buttons is the default, and what each button opens.
class CQVMakeSiteDone {
public:
    enum Button : int16_t { BrowseSite = 0, OpenLog = 1, Close = 2 };

    static std::vector<std::string> Captions() { return {"Browse Site", "Open Log", "Close"}; }
    // "Done. No errors." with Browse Site as default, or the error count and the first
    // error's text (its paths in the form the window shows them) with Open Log.
    static std::string Text(int32_t errors, const std::string& firstError = "");
    static Button DefaultButton(int32_t errors) { return errors < 1 ? BrowseSite : OpenLog; }

    // The file Browse Site opens: for a web site (outputFormat 0) the page "index" and the
    // page suffix, else "p1.txt"; for a text site (1) "p1.txt"; nothing for other formats or
    // when the file is not there.
    static std::filesystem::path SitePage(const std::filesystem::path& outputFolder,
                                          const std::string& pageSuffix, int32_t outputFormat);
    // The message shown when the build log is missing.
    static std::string LogMissingText(const std::filesystem::path& log) {
        return log.string() + " file not found.";
    }
};
