#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct BuildSettings;
class CLogHTML;
class CQVDFile;
class CQVScriptHost;
class CQVTemplate;

// What a page writer needs of the build that runs it: the build's settings, site file and
// folders, the status line, the stop test between pages, the build log with its page counters,
// and the page-set scripts and layouts the build loaded once. The Make Site driver implements
// it; writers never see the driver, so they cannot start steps, open projects or change the
// order of the build.
class IBuildContext {
public:
    // Page counters the build log reports after the steps that count them.
    enum Counter {
        ExhibitFilesCopied = 0,
        SourcePages = 2,
        Sources = 3,
        HtmlCssFilesCopied = 4,
        OtherFilesCopied = 5,
        IndexEntries = 6,
        IndexPages = 7,
        ExhibitPages = 8,
        ChartPages = 9,
        CustomIndexPages = 10,
        CustomPages = 11,
        FoldersProcessed = 12,
    };

    virtual ~IBuildContext() = default;

    virtual const BuildSettings& Settings() const = 0;
    virtual CQVDFile& Site() = 0;
    virtual const std::filesystem::path& OutputFolder() const = 0;
    virtual const std::filesystem::path& InputFolder() const = 0;
    // The program folder and the user data folder (trailing "/", or "") whose files the pages
    // use.
    virtual const std::filesystem::path& ProgramFolder() const = 0;
    virtual const std::string& UserDataFolder() const = 0;

    virtual void Status_Show(const std::string& text, bool logIt) = 0;
    // True while the status line is to show each person's and source's ID ("ID #12").
    virtual bool ShowIDsInStatus() const { return false; }
    // A pass of the event pump; true when a stop was requested (now or before).
    virtual bool PumpEvents() = 0;
    // A pass of the event pump, then error 1 when a stop was requested.
    virtual void CheckStop() = 0;
    // True (and "Error limit exceeded." logged once) when the log holds too many errors.
    virtual bool ErrorLimitExceeded() = 0;
    // A message for the build log: 1 warning, 2 error, any other value a note.
    virtual void SubComponent_Error(int32_t level, const std::string& description) = 0;
    // A time-stamped line of the build log.
    virtual void LogLine(const std::string& text) = 0;
    virtual void CountPages(Counter counter, int32_t pages = 1) = 0;

    // The page-script host of the build, with the page-set scripts loaded, and the layout texts
    // of the page sets (none before the page sets are loaded or when the site has no pages).
    virtual CQVScriptHost& PageScriptHost() = 0;
    virtual const CQVTemplate* PageSetLayouts() const = 0;
};
