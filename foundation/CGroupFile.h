#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The writer of every text file a build puts into the site: one file at a time, in ANSI
// (Windows-1252) or UTF-8 with or without a byte-order mark, counting the characters written.
//
// A writer is bound to one output folder and writes nowhere else: a path that would leave it
// (a ".." component, an absolute path outside it, a link that points out of it) is refused
// with an error, because page and folder names come from settings and data.
//
// In ANSI mode a character that Windows-1252 cannot hold is written as a numeric character
// reference ("&#128512;"), so nothing is lost silently.
//
// A file is written under a temporary name beside its own (the name and ".part", always a new
// file) and put in place when it is closed, so readers never see half a file, a file that an
// error interrupts leaves nothing behind, and a link that stands where the file or its
// temporary goes is replaced, never followed. A file that replaces another keeps its
// permissions. A file opened with FileOpenInPlace (a log) is
// written under its own name instead, so it can be read while it grows and stays when its
// writer is cut short.
class CGroupFile {
public:
    explicit CGroupFile(std::filesystem::path outputFolder);
    ~CGroupFile();
    CGroupFile(const CGroupFile&) = delete;
    CGroupFile& operator=(const CGroupFile&) = delete;

    bool FileIsOpen() const { return m_file != nullptr; }
    // Characters (not bytes) written since the last FileOpen; the byte-order mark is not one.
    int64_t Count() const { return m_count; }
    // The path given to the last FileOpen, FileOpenInPlace or FileCopy.
    const std::string& FileSpec() const { return m_fileSpec; }
    const std::filesystem::path& OutputFolder() const { return m_outputFolder; }

    void LineOut(std::string_view text);
    void NewLine();
    void TextOut(std::string_view text);
    void FileOut(const std::string& path, std::string_view text);
    // Opens path (relative to the output folder, or absolute inside it) for writing. A failed
    // open leaves the writer closed.
    void FileOpen(const std::string& path);
    // Opens path as FileOpen does, but writes under its own name from the start: what stood
    // there (an old file, a link) is replaced at once, never written through, and what was
    // written stays when the file is abandoned.
    void FileOpenInPlace(const std::string& path);
    // Puts the written file in place of any file there.
    void FileClose();
    // Closes the open file and lets go of what was written, leaving the old file (if any).
    void FileAbandon() noexcept;
    // Copies a file byte for byte to path (as FileOpen takes it), put in place the same way.
    void FileCopy(const std::filesystem::path& source, const std::string& path);
    // Writes bytes as they are (no encoding) to path (as FileOpen takes it), put in place the
    // same way.
    void FileBytes(const std::string& path, std::string_view bytes);

    // Files opened while a capture is set are kept in memory and handed to it when closed (its
    // path and bytes) instead of being put in place; PutInPlace writes them later.
    using Capture = std::function<void(const std::filesystem::path& target, std::string bytes)>;
    void SetCapture(Capture capture) { m_capture = std::move(capture); }
    // Writes bytes to target as FileClose puts a file in place (under a temporary first).
    static void PutInPlace(const std::filesystem::path& target, std::string_view bytes);

    // ANSI mode only: write "&nbsp;" as "&#160;".
    bool FixNB() const { return m_fixNB; }
    void SetFixNB(bool value) { m_fixNB = value; }
    bool UTF8() const { return m_utf8; }
    void SetUTF8(bool value) { m_utf8 = value; }
    // UTF-8 mode only: begin each file with EF BB BF.
    bool BOM() const { return m_bom; }
    void SetBOM(bool value) { m_bom = value; }
    // Takes UTF8 and BOM (not FixNB) from another writer.
    void CopyEncoding(const CGroupFile& other);
    // As CopyEncoding; without another writer, UTF-8.
    void CopyEncodingOrUTF8(const CGroupFile* other);

    // The file path that FileOpen would write for path; throws when it leaves the folder or
    // names no file there.
    std::filesystem::path ConfinedPath(const std::string& path) const;

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    // Closes the open file, then opens the temporary for path (in place: the file itself) and
    // makes it the open file.
    void BeginFile(const std::string& path, bool inPlace);
    void WriteBytes(std::string_view bytes);
    const std::filesystem::path& RealOutputFolder() const;
    bool HasLinkBelowFolder(const std::filesystem::path& relative) const;

    std::filesystem::path m_outputFolder;
    mutable std::filesystem::path m_realOutputFolder; // found at the first file
    std::unique_ptr<std::FILE, FileCloser> m_file;
    std::string m_fileSpec;
    std::filesystem::path m_target;    // where the open file goes when it is closed
    std::filesystem::path m_temporary; // where it is written until then; "" in place
    int64_t m_count = 0;
    bool m_fixNB = false;
    bool m_utf8 = false;
    bool m_bom = false;
    Capture m_capture;
    // The memory of a captured file (open_memstream).
    char* m_captured = nullptr;
    std::size_t m_capturedSize = 0;
};
