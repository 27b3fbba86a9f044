#pragma once

#include "foundation/CGroupFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The HTML build log: a page with a fixed head, time-stamped lines, numbered errors chained by
// "Next error" links down to the summary, warnings, notes and counters. Written in ANSI
// (Windows-1252, as its head declares); a character outside it becomes a character reference.
//
// The title, lines, errors, warnings and notes are text and are escaped here (escaped text stays
// as it is, so a caller that escaped already gets the same page); Write and LogRaw take markup.
class CLogHTML {
public:
    CLogHTML() = default;
    // Ends a log that was not closed; errors at this point are not reported.
    ~CLogHTML();
    CLogHTML(const CLogHTML&) = delete;
    CLogHTML& operator=(const CLogHTML&) = delete;

    void SetTitle(std::string title) { m_title = std::move(title); }
    // Characters written so far, head included.
    int64_t Count() const { return m_count; }
    // Errors logged so far; also the number of the next error.
    int32_t Errors() const { return m_errors; }
    // The text of the first error logged; "" while there is none.
    const std::string& FirstError() const { return m_firstError; }
    int32_t Warnings() const { return m_warnings; }
    bool NeedHeader() const { return m_needHeader; }

    const std::string& FileName() const { return m_path; }
    // The link to the first error (or to the summary when there is none), for the opening block.
    std::string FirstErrorLink() const;

    void LogError(std::string_view text);
    void LogErrorSummary();
    void LogLine(std::string_view text);
    void LogRaw(std::string_view text);
    void BlankLine();
    void LogNote(std::string_view text);
    // "name=1,234,567"
    void LogCount(std::string_view name, int32_t value);
    void LogWarning(std::string_view text);
    // Writes the head first when it is still due, then text.
    void Write(std::string_view text);

    // What a log call was, for a recorder.
    enum class Entry { Error, Line, Raw, Blank, Note, Count, Warning, Write };
    // A log whose calls go to the recorder instead of the file (a process that writes pages for
    // the build's main process, which keeps the one log): entry, text and counter value.
    using Recorder = std::function<void(Entry entry, std::string_view text, int32_t value)>;
    void SetRecorder(Recorder recorder) { m_recorder = std::move(recorder); }
    // Makes a recorded call.
    void Replay(Entry entry, std::string_view text, int32_t value);

    // Starts the file afresh under its own name (an old log is replaced at once) and writes to
    // it as the build goes, so a log cut short stays; nothing is written until the first
    // Write, so the title can be set in between.
    void OpenLog(const std::string& path);
    // Writes "</body></html>" (after the head, when nothing was written) and closes the file.
    void CloseLog();

private:
    std::string Head() const;
    static std::string TimeStamp();

    std::string m_title;
    int64_t m_count = 0;
    int32_t m_errors = 0;
    std::string m_firstError;
    int32_t m_warnings = 0;
    bool m_needHeader = false;
    std::string m_path;
    std::unique_ptr<CGroupFile> m_file;
    Recorder m_recorder;
};
