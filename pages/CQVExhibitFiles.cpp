#include "pages/CQVExhibitFiles.h"

#include "foundation/CSafeFileName.h"
#include "foundation/CStrings.h"
#include "foundation/TextToolkit.h"
#include "tmg/CTMGExtExhibitLoader.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string FolderText(const fs::path& folder) {
    std::string text = folder.string();
    if (!text.empty() && text.back() != '/')
        text += '/';
    return text;
}

} // namespace

CQVExhibitFiles::CQVExhibitFiles(fs::path exhibitFolder, Services services)
    : m_exhibitFolder(std::move(exhibitFolder)), m_services(std::move(services)) {}

void CQVExhibitFiles::Exh_CopyFile(CTMGExtExhibitLoader& loader) {
    if (BeforeSharedChange)
        BeforeSharedChange();
    const std::string source = loader.FilePath;
    const std::string key = Ascii::Lower(source);
    if (auto copied = m_copied.find(key); copied != m_copied.end()) {
        loader.FilePath = copied->second;
        return;
    }
    if (!m_handledRecords.insert(loader.RecNo).second)
        return;
    if (LiesInExhibitFolder(source))
        return;
    const std::string target = TargetName(key, source, loader.ID > 0 ? loader.ID : loader.RecNo);
    if (CopyUnder(source, target)) {
        m_copied[key] = target;
        loader.FilePath = target;
    }
}

std::string CQVExhibitFiles::CopyMediaFile(const std::string& source, int32_t exhibitId) {
    if (BeforeSharedChange)
        BeforeSharedChange();
    const std::string key = Ascii::Lower(source);
    if (auto copied = m_copied.find(key); copied != m_copied.end())
        return copied->second;
    if (LiesInExhibitFolder(source))
        return CStrings().FileName(source);
    const std::string target = TargetName(key, source, exhibitId);
    if (!CopyUnder(source, target))
        return {};
    m_copied[key] = target;
    return target;
}

bool CQVExhibitFiles::LiesInExhibitFolder(const std::string& source) {
    const fs::path folder = fs::path(source).parent_path();
    std::error_code error;
    const bool same = fs::equivalent(folder, m_exhibitFolder, error);
    if (error || !same)
        return false;
    // Its name is taken: no other exhibit file may be copied over it.
    m_usedNames.insert(Ascii::Lower(fs::path(source).filename().string()));
    return true;
}

std::string CQVExhibitFiles::TargetName(const std::string& key, const std::string& source,
                                        int32_t exhibitId) {
    if (auto chosen = m_chosen.find(key); chosen != m_chosen.end())
        return chosen->second;
    const CStrings strings;
    std::string target = CSafeFileName().Convert(Ascii::Lower(strings.FileName(source)));
    if (!TakeName(target)) {
        const std::string extension = strings.FileExtension(target);
        const std::string base = "ef" + std::to_string(exhibitId);
        const std::string dotExtension = extension.empty() ? "" : "." + extension;
        target = base + dotExtension;
        for (int n = 2; !TakeName(target); ++n)
            target = base + "-" + std::to_string(n) + dotExtension;
    }
    m_chosen[key] = target;
    return target;
}

bool CQVExhibitFiles::TakeName(const std::string& name) {
    return m_usedNames.insert(name).second;
}

bool CQVExhibitFiles::CopyUnder(const std::string& source, const std::string& target) {
    const std::string toNote =
        target == fs::path(source).filename().string() ? "" : " to " + target;
    if (!MayRead(source)) {
        if (m_services.LogError)
            m_services.LogError("Exhibit file '" + source +
                                "' lies outside the project's folders: not copied");
        return false;
    }
    try {
        CopyFile(source, target, toNote);
        return true;
    } catch (const std::exception& e) {
        const auto* fileError = dynamic_cast<const fs::filesystem_error*>(&e);
        const std::string description = fileError ? fileError->code().message() : e.what();
        if (m_services.LogError)
            m_services.LogError("Unable to copy exhibit file '" + source + "' to '" +
                                FolderText(m_exhibitFolder) + target + "': " + description);
        return false;
    }
}

void CQVExhibitFiles::CopyFile(const std::string& source, const std::string& target,
                               const std::string& toNote) {
    const fs::path from(source);
    const fs::path to = m_exhibitFolder / target;
    if (fs::exists(to)) {
        if (fs::is_regular_file(to) && fs::file_size(to) == fs::file_size(from) &&
            fs::last_write_time(to) == fs::last_write_time(from)) {
            if (m_services.LogLine)
                m_services.LogLine("Exhibit file " + Ascii::Lower(source) + " already copied" +
                                   toNote);
            return;
        }
        fs::remove(to);
    }
    if (m_services.LogLine)
        m_services.LogLine("Copying exhibit file " + source + toNote);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::last_write_time(to, fs::last_write_time(from));
    if (m_services.CountCopied)
        m_services.CountCopied();

    // A file that comes with a folder of its own (a web page with its pictures) takes the
    // folder along under the base name of its copy.
    fs::path companion = from;
    companion.replace_extension();
    std::error_code error;
    if (companion != from && fs::is_directory(companion, error))
        CopyCompanion(companion, m_exhibitFolder / fs::path(target).stem());
}

bool CQVExhibitFiles::MayRead(const fs::path& path) const {
    return !m_services.MayRead || m_services.MayRead(path);
}

void CQVExhibitFiles::CopyCompanion(const fs::path& folder, const fs::path& target) {
    auto refuse = [this](const fs::path& path) {
        if (m_services.LogLine)
            m_services.LogLine("Exhibit folder link " + path.string() +
                               " leads out of the project's folders: not copied");
    };
    if (fs::is_symlink(folder) && !MayRead(folder)) {
        refuse(folder);
        return;
    }
    fs::create_directories(target);
    // Links are not followed into folders (a link to "." would copy without end); a link to a
    // file is copied as the file when that file may be read.
    for (auto entry = fs::recursive_directory_iterator(folder);
         entry != fs::recursive_directory_iterator(); ++entry) {
        const fs::path to = target / entry->path().lexically_relative(folder);
        if (entry->is_symlink()) {
            if (!MayRead(entry->path()))
                refuse(entry->path());
            else if (fs::is_regular_file(entry->path()))
                fs::copy_file(entry->path(), to, fs::copy_options::overwrite_existing);
        } else if (entry->is_directory()) {
            fs::create_directories(to);
        } else if (entry->is_regular_file()) {
            fs::copy_file(entry->path(), to, fs::copy_options::overwrite_existing);
        }
    }
}
