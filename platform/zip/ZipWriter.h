#pragma once

#include <string>

struct zip;

// Writes one ZIP archive: NewZip, AppendFile for each file, then WriteZipAndClose. Each file
// goes to the archive's root under its own name. The archive is written to a temporary file
// beside its path and renamed into place only when complete, so a failure (or a writer
// destroyed before WriteZipAndClose) leaves no partial archive and any older archive there
// untouched. An archive given no files is not written at all (libzip removes an empty one).
// Calls return false on failure with the reason in LastError().
class ZipWriter {
public:
    ZipWriter() = default;
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool NewZip(const std::string& archivePath);
    bool AppendFile(const std::string& filePath);
    bool WriteZipAndClose();

    const std::string& LastError() const { return m_lastError; }
    static std::string Version();

private:
    bool Fail(const std::string& what);
    void Discard();

    zip* m_archive = nullptr; // owned; closed or discarded by this class only
    std::string m_path;
    std::string m_lastError;
};
