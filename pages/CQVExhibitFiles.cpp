/*
 * Gives each exhibit file a name in the exhibit folder and copies it there. Both copy methods for
 * single files take the same path: look up the lower-cased source in m_copied, leave a file that
 * already lies in the folder, choose a name, then copy through CopyUnder and CopyFile. A name
 * enters m_copied only once the copy succeeded or was held, while m_chosen keeps it after a
 * failure too, so a retry uses the same name. With Share set, Begin and End enclose the copy and
 * the write itself is held.
 */
#include "pages/CQVExhibitFiles.h"

#include "foundation/CGroupFile.h"
#include "foundation/CSafeFileName.h"
#include "foundation/CStrings.h"
#include "foundation/ISharedWork.h"
#include "foundation/TextToolkit.h"
#include "tmg/CTMGExtExhibitLoader.h"

#include <algorithm>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string FolderText(const fs::path& folder) {
    std::string text = folder.string();
    if (!text.empty() && text.back() != '/')
        text += '/';
    return text;
}

} // namespace

// The writer is built from m_exhibitFolder, not from the parameter, which has been moved from by
// then; this relies on m_exhibitFolder being declared before m_writer.
CQVExhibitFiles::CQVExhibitFiles(fs::path exhibitFolder, Services services)
    : m_exhibitFolder(std::move(exhibitFolder)), m_services(std::move(services)),
      m_writer(std::make_unique<CGroupFile>(m_exhibitFolder)) {}

CQVExhibitFiles::~CQVExhibitFiles() = default;

void CQVExhibitFiles::Exh_CopyFile(CTMGExtExhibitLoader& loader) {
    const std::string source = loader.FilePath;
    const std::string key = Ascii::Lower(source);
    if (auto copied = m_copied.find(key); copied != m_copied.end()) {
        Used(key, copied->second);
        loader.FilePath = copied->second;
        return;
    }
    // A record whose file could not be copied is not tried again. (A process that writes for
    // the main process never gets this far with a file it cannot copy.)
    if (m_handledRecords.contains(loader.RecNo))
        return;
    // Recorded before the copy is tried, so a failure also counts as handled for this record;
    // another record with the same file still gets its own try.
    if (!Share)
        m_handledRecords.insert(loader.RecNo);
    if (LiesInExhibitFolder(source))
        return;
    const std::string target = TargetName(key, source, loader.ID > 0 ? loader.ID : loader.RecNo);
    if (Share)
        Share->Begin('F', key);
    if (CopyUnder(source, target)) {
        m_copied[key] = target;
        loader.FilePath = target;
        Announced(key, target);
    }
}

// Keeps no list of handled records, unlike Exh_CopyFile, so each call after a failure tries the
// copy again.
std::string CQVExhibitFiles::CopyMediaFile(const std::string& source, int32_t exhibitId) {
    const std::string key = Ascii::Lower(source);
    if (auto copied = m_copied.find(key); copied != m_copied.end()) {
        Used(key, copied->second);
        return copied->second;
    }
    if (LiesInExhibitFolder(source))
        return CStrings().FileName(source);
    const std::string target = TargetName(key, source, exhibitId);
    if (Share)
        Share->Begin('F', key);
    if (!CopyUnder(source, target))
        return {};
    m_copied[key] = target;
    Announced(key, target);
    return target;
}

// Reached only after CopyUnder succeeded, so End closes the Begin made for the same key.
// Remembering the key lets Used report further uses of it.
void CQVExhibitFiles::Announced(const std::string& key, const std::string& name) {
    if (!Share)
        return;
    Share->End(name);
    m_announced.insert(key);
}

void CQVExhibitFiles::Used(const std::string& key, const std::string& name) {
    if (Share && m_announced.contains(key))
        Share->Uses('F', key, name);
}

std::string CQVExhibitFiles::PlainName(const std::string& source) {
    return CSafeFileName().Convert(Ascii::Lower(CStrings().FileName(source)));
}

// Three cases in order: a source already copied must have exactly this name, one with only a
// chosen name must match that choice, and an unknown one agrees only with its plain name while
// that is free. An unknown photo.jpg announced as "ef12.jpg" therefore does not agree.
bool CQVExhibitFiles::Agrees(const std::string& key, const std::string& name, bool& first) const {
    if (auto copied = m_copied.find(key); copied != m_copied.end()) {
        first = false;
        return copied->second == name;
    }
    first = true;
    if (auto chosen = m_chosen.find(key); chosen != m_chosen.end())
        return chosen->second == name;
    // A file this build has not named yet gets its plain name when no other file has it.
    return name == PlainName(key) && !m_usedNames.contains(name);
}

void CQVExhibitFiles::Adopt(const std::string& key, const std::string& name) {
    m_chosen[key] = name;
    m_copied[key] = name;
    m_usedNames.insert(name);
}

bool CQVExhibitFiles::LiesInExhibitFolder(const std::string& source) {
    const fs::path folder = fs::path(source).parent_path();
    std::error_code error;
    // Compares the folders themselves, so another spelling of the path or a link to the folder
    // still matches. Only the direct parent counts: a file in a subfolder is copied like any
    // other. A missing folder gives an error and counts as elsewhere.
    const bool same = fs::equivalent(folder, m_exhibitFolder, error);
    if (error || !same)
        return false;
    if (Share)
        Share->Refuse();
    // Its name is taken: no other exhibit file may be copied over it.
    m_usedNames.insert(Ascii::Lower(fs::path(source).filename().string()));
    return true;
}

// The first file called Photo.JPG gets "photo.jpg". A second one from another folder, with exhibit
// id 12, finds that taken and becomes "ef12.jpg", or if that is taken too "ef12-2.jpg", then
// "ef12-3.jpg". The name is reserved before any copy and stays so if the copy fails.
std::string CQVExhibitFiles::TargetName(const std::string& key, const std::string& source,
                                        int32_t exhibitId) {
    if (auto chosen = m_chosen.find(key); chosen != m_chosen.end())
        return chosen->second;
    const CStrings strings;
    std::string target = PlainName(source);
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
    // Where a copy would fail, the main process copies, so that it logs the failure in its turn.
    if (Share &&
        (!MayRead(source) || ::access(source.c_str(), R_OK) != 0 || !fs::is_regular_file(source)))
        Share->Refuse();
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
        // This test relies on WriteCopy having given the earlier copy the source's time. The file
        // is not counted as copied, yet CopyUnder reports success because it is in place.
        if (fs::is_regular_file(to) && fs::file_size(to) == fs::file_size(from) &&
            fs::last_write_time(to) == fs::last_write_time(from)) {
            if (m_services.LogLine)
                m_services.LogLine("Exhibit file " + Ascii::Lower(source) + " already copied" +
                                   toNote);
            return;
        }
    }
    if (m_services.LogLine)
        m_services.LogLine("Copying exhibit file " + source + toNote);
    // A file that comes with a folder of its own (a web page with its pictures) takes the
    // folder along under the base name of its copy.
    fs::path companion = from;
    // For page.htm the companion is the folder "page" beside it. A file without an extension gives
    // its own path back, which the comparison below rules out.
    companion.replace_extension();
    std::error_code error;
    const bool hasCompanion = companion != from && fs::is_directory(companion, error);
    if (Share) {
        if (hasCompanion)
            Share->Refuse();
        // The held function may run after this method returns, so it has its own copies of the
        // paths; it also points to this object, which must still exist then. The file is counted
        // now, not when it is written.
        Share->Hold([this, from, target] { WriteCopy(from, target); });
        if (m_services.CountCopied)
            m_services.CountCopied();
        return;
    }
    WriteCopy(from, target);
    if (m_services.CountCopied)
        m_services.CountCopied();
    if (hasCompanion)
        CopyCompanion(companion, fs::path(target).stem());
}

// The time is set after the copy because writing gives the file a new one; otherwise the next
// build would see a difference and copy it again.
void CQVExhibitFiles::WriteCopy(const fs::path& from, const std::string& target) {
    m_writer->FileCopy(from, target);
    fs::last_write_time(m_exhibitFolder / target, fs::last_write_time(from));
}

bool CQVExhibitFiles::MayRead(const fs::path& path) const {
    return !m_services.MayRead || m_services.MayRead(path);
}

void CQVExhibitFiles::CopyCompanion(const fs::path& folder, const fs::path& target) {
    if (Share)
        Share->Refuse();
    auto refuse = [this](const fs::path& path) {
        if (m_services.LogLine)
            m_services.LogLine("Exhibit folder link " + path.string() +
                               " leads out of the project's folders: not copied");
    };
    if (fs::is_symlink(folder) && !MayRead(folder)) {
        refuse(folder);
        return;
    }
    // Folders are made where the writer would put a file in them, so none is made outside the
    // exhibit folder either.
    auto makeFolder = [this](const fs::path& relative) {
        fs::create_directories(m_writer->ConfinedPath((relative / "-").string()).parent_path());
    };
    makeFolder(target);
    // Links are not followed into folders (a link to "." would copy without end); a link to a
    // file is copied as the file when that file may be read.
    for (auto entry = fs::recursive_directory_iterator(folder);
         entry != fs::recursive_directory_iterator(); ++entry) {
        // The path below the folder is kept: with folder page and target ef12, page/img/x.png goes
        // to ef12/img/x.png.
        const fs::path to = target / entry->path().lexically_relative(folder);
        // Links must be tested first, because is_directory and is_regular_file look at what a link
        // points to. A readable link to a folder is skipped without a log line.
        if (entry->is_symlink()) {
            if (!MayRead(entry->path()))
                refuse(entry->path());
            else if (fs::is_regular_file(entry->path()))
                m_writer->FileCopy(entry->path(), to.string());
        } else if (entry->is_directory()) {
            makeFolder(to);
        } else if (entry->is_regular_file()) {
            m_writer->FileCopy(entry->path(), to.string());
        }
    }
}
