/*
 * Formats log entries as HTML and sends them through Write, which puts the head before the first
 * text and counts characters. With a recorder set, the entry methods hand over their raw arguments
 * and return before formatting or counting; Replay on another log repeats the call, so numbers and
 * times come from the log that writes. Errors are chained by anchors numbered from m_errors, and
 * LogErrorSummary must follow the last error to take the anchor it points to.
 */
#include "foundation/CLogHTML.h"

#include "foundation/CStrings.h"
#include "platform/base/Utf8.h"
#include "platform/files/FileError.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace {

constexpr const char* LineEnd = "<br>\r\n";

// 1234567 -> "1,234,567"
std::string GroupThousands(int32_t value) {
    // Widened before the sign changes, because the negative of -2147483648 does not fit in 32
    // bits.
    std::string digits = std::to_string(value < 0 ? -static_cast<int64_t>(value) : value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of 3: for 1234567 at i = 1 (6 left)
        // and i = 4 (3 left).
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

} // namespace

CLogHTML::~CLogHTML() {
    try {
        CloseLog();
    } catch (...) {
        // Nothing can be reported from here; the log simply stays unfinished.
    }
}

std::string CLogHTML::FirstErrorLink() const {
    return "&gt;<a href=\"#e0\">Next error</a>";
}

std::string CLogHTML::TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof text, "<small>%02d:%02d:%02d - </small>", local.tm_hour,
                  local.tm_min, local.tm_sec);
    return text;
}

std::string CLogHTML::Head() const {
    // The title is read when the head is written, so a later SetTitle does not change the page.
    const std::string title = CStrings().HTMLText(m_title);
    return "<!DOCTYPE html>\r\n"
           "<html><head>\r\n"
           "<meta charset=\"windows-1252\">"
           "<style>"
           "body{margin:.5em 1em;background:#f0f0f0;} "
           "table{border-collapse:collapse;} "
           "td,th{margin:0;padding:2px 1em;border:1px solid #808080;} "
           "h1,h2,h3,h4{font-family:verdana,sans-serif;margin:1em 0 0 0;} "
           "h1{font-size:130%;} h2{font-size:110%;} "
           "var{font-style:normal;font-weight:bold;} "
           ".enable0{text-decoration:line-through;font-weight:normal;} "
           ".traceback{margin-left:5em;font-style:italic;} "
           "</style>\r\n"
           "<title>" +
           title +
           "</title>"
           "</head>\r\n"
           "<body>\r\n"
           "<h1>" +
           title + "</h1>\r\n";
}

void CLogHTML::LogError(std::string_view text) {
    if (m_recorder)
        return m_recorder(Entry::Error, text, 0);
    // Error n carries the anchor "e" and n and links to n + 1. With two errors, e0 leads to e1 and
    // e1 to e2, which is the summary's anchor.
    int32_t n = m_errors;
    if (n == 0)
        m_firstError = text;
    Write(TimeStamp() + "<strong id=\"e" + std::to_string(n) + "\">Error</strong> " +
          CStrings().HTMLEncode(text) + " (&gt;<a href=\"#e" + std::to_string(n + 1) +
          "\">Next error</a>)" + LineEnd);
    // Counted after the write, so an error that could not be written does not use up a number.
    ++m_errors;
}

void CLogHTML::LogErrorSummary() {
    std::string count = m_errors == 0 ? "No " : std::to_string(m_errors) + " ";
    Write("<strong id=\"e" + std::to_string(m_errors) + "\">Error Summary:</strong> " + count +
          " errors." + LineEnd);
}

void CLogHTML::LogLine(std::string_view text) {
    if (m_recorder)
        return m_recorder(Entry::Line, text, 0);
    Write(TimeStamp() + CStrings().HTMLText(text) + LineEnd);
}

void CLogHTML::LogRaw(std::string_view text) {
    if (m_recorder)
        return m_recorder(Entry::Raw, text, 0);
    Write(std::string(text) + LineEnd);
}

void CLogHTML::BlankLine() {
    if (m_recorder)
        return m_recorder(Entry::Blank, "", 0);
    Write(LineEnd);
}

void CLogHTML::LogNote(std::string_view text) {
    if (m_recorder)
        return m_recorder(Entry::Note, text, 0);
    Write(TimeStamp() + "<em>Note</em> " + CStrings().HTMLText(text) + LineEnd);
}

void CLogHTML::LogCount(std::string_view name, int32_t value) {
    if (m_recorder)
        return m_recorder(Entry::Count, name, value);
    Write(TimeStamp() + std::string(name) + "=" + GroupThousands(value) + LineEnd);
}

void CLogHTML::LogWarning(std::string_view text) {
    if (m_recorder)
        return m_recorder(Entry::Warning, text, 0);
    Write(TimeStamp() + "<strong>Warning</strong> " + CStrings().HTMLText(text) + LineEnd);
    ++m_warnings;
}

void CLogHTML::Write(std::string_view text) {
    // Tested before m_file, so a recording log needs no open file.
    if (m_recorder)
        return m_recorder(Entry::Write, text, 0);
    if (!m_file)
        throw FileError::NotOpen("CLogHTML");
    if (m_needHeader) {
        // Cleared before the head is written, so a failed attempt is not followed by a second
        // head.
        m_needHeader = false;
        std::string head = Head();
        m_file->TextOut(head);
        m_count += static_cast<int64_t>(Utf8::Length(head));
    }
    m_file->TextOut(text);
    m_count += static_cast<int64_t>(Utf8::Length(text));
}

// Goes through the ordinary methods, so this log must have no recorder of its own, or the entry is
// recorded again instead of written. Only Count uses value.
void CLogHTML::Replay(Entry entry, std::string_view text, int32_t value) {
    switch (entry) {
    case Entry::Error:
        return LogError(text);
    case Entry::Line:
        return LogLine(text);
    case Entry::Raw:
        return LogRaw(text);
    case Entry::Blank:
        return BlankLine();
    case Entry::Note:
        return LogNote(text);
    case Entry::Count:
        return LogCount(text, value);
    case Entry::Warning:
        return LogWarning(text);
    case Entry::Write:
        return Write(text);
    }
}

void CLogHTML::OpenLog(const std::string& path) {
    CloseLog();
    m_path = path;
    std::filesystem::path file(path);
    // The writer is bound to the log's own folder and gets just the file name: "logs/build.htm"
    // opens "build.htm" in "logs", and a bare name uses the current folder.
    std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    auto writer = std::make_unique<CGroupFile>(folder);
    // Written in place, not put in place at the end: the log can be followed while the build
    // runs, and one that is cut short stays to show how far it came.
    writer->FileOpenInPlace(file.filename().string());
    // Taken over only after the open succeeded, so a failed open leaves no log open.
    m_file = std::move(writer);
    m_needHeader = true;
}

void CLogHTML::CloseLog() {
    if (!m_file)
        return;
    Write("</body></html>");
    // m_file is emptied before closing, so if FileClose throws, the destructor does not try to end
    // the log again.
    auto file = std::move(m_file);
    file->FileClose();
}
