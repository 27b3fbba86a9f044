/*
 * Builds a ZIP archive with libzip around one handle, m_archive, which is null while no archive is
 * open. AppendFile only queues a file: libzip reads its content during WriteZipAndClose, so the
 * file must stay in place until then.
 */
#include "platform/zip/ZipWriter.h"

#include <zip.h>

#include <filesystem>
#include <system_error>

ZipWriter::~ZipWriter() {
    Discard();
}

std::string ZipWriter::Version() {
    return zip_libzip_version();
}

void ZipWriter::Discard() {
    // Frees the handle without writing; clearing it afterwards makes repeated calls harmless.
    if (m_archive)
        zip_discard(m_archive);
    m_archive = nullptr;
}

bool ZipWriter::Fail(const std::string& what) {
    m_lastError = what;
    if (m_archive)
        m_lastError += ": " + std::string(zip_strerror(m_archive));
    return false;
}

bool ZipWriter::NewZip(const std::string& archivePath) {
    Discard();
    m_path = archivePath;
    int code = 0;
    // libzip writes into a temporary file and renames it over the path at zip_close.
    m_archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!m_archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        m_lastError =
            "Cannot create the archive '" + archivePath + "': " + zip_error_strerror(&error);
        zip_error_fini(&error);
        return false;
    }
    m_lastError.clear();
    return true;
}

bool ZipWriter::AppendFile(const std::string& filePath) {
    if (!m_archive)
        return Fail("No archive is open");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(filePath, ec))
        return Fail("Cannot read the file '" + filePath + "'");
    const std::string name = std::filesystem::path(filePath).filename().string();
    zip_source_t* source = zip_source_file(m_archive, filePath.c_str(), 0, -1);
    if (!source)
        return Fail("Cannot read the file '" + filePath + "'");
    // A name already in the archive makes the add fail, since overwriting is not asked for.
    if (zip_file_add(m_archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source); // still ours when the add failed
        return Fail("Cannot add '" + name + "' to the archive");
    }
    return true;
}

bool ZipWriter::WriteZipAndClose() {
    if (!m_archive)
        return Fail("No archive is open");
    if (zip_close(m_archive) != 0) {
        // Fail reads libzip's reason from the handle, so it must run before Discard.
        Fail("Cannot write the archive '" + m_path + "'");
        Discard();
        return false;
    }
    // A successful zip_close has freed the handle; the destructor must not discard it again.
    m_archive = nullptr;
    m_lastError.clear();
    return true;
}
