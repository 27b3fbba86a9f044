#include "pages/CQVInputFolderCopy.h"

#include "foundation/CGroupFile.h"
#include "foundation/CStrings.h"
#include "foundation/FileFunctions.h"
#include "foundation/ProgramFolders.h"
#include "pages/BuildSettings.h"
#include "pages/CitationContext.h"
#include "pages/IBuildContext.h"
#include "platform/base/Ascii.h"
#include "platform/base/QVError.h"
#include "platform/files/FolderContains.h"
#include "sitedef/CQVDFile.h"
#include "templating/CQVScriptHost.h"
#include "templating/CScriptPage.h"
#include "templating/PageSets.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace fs = std::filesystem;

namespace {

enum class FileKind { LeftOut, Html, Css, Other };

// The extension after the last full stop of the name, lower case; a leading full stop does not
// start one.
std::string Extension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string()
                                                : Ascii::Lower(name.substr(dot + 1));
}

FileKind KindOf(const std::string& name, const std::string& pageSuffix) {
    constexpr std::array<std::string_view, 6> leftOut = {"qvo", "bat", "qvi", "qvs", "db", "xsl"};
    const std::string extension = Extension(name);
    if (std::find(leftOut.begin(), leftOut.end(), extension) != leftOut.end())
        return FileKind::LeftOut;
    if (extension == "shtml" || extension == "html" || extension == "htm" ||
        (!extension.empty() && "." + extension == Ascii::Lower(pageSuffix)))
        return FileKind::Html;
    if (extension == "css")
        return FileKind::Css;
    const std::string lower = Ascii::Lower(name);
    return lower == "error.xml" || lower == "p1.xml" ? FileKind::LeftOut : FileKind::Other;
}

} // namespace

CQVInputFolderCopy::CQVInputFolderCopy(IBuildContext& build, PageWriterContext page,
                                       std::function<void()> beforeFirstFile)
    : m_build(build), m_page(std::move(page)), m_beforeFirstFile(std::move(beforeFirstFile)) {}

void CQVInputFolderCopy::InputFolder_Copy() {
    std::error_code ec;
    m_realInput = fs::weakly_canonical(fs::absolute(m_build.InputFolder(), ec), ec);
    m_foldersDone.clear();
    CopyFolder(m_build.InputFolder(), "", true);
}

fs::path CQVInputFolderCopy::InsideInput(const fs::path& path) const {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(path, ec);
    if (ec || !FolderContains(m_realInput, real))
        return {};
    return real;
}

void CQVInputFolderCopy::CopyFolder(const fs::path& from, const std::string& to, bool top) {
    const fs::path real = InsideInput(from);
    if (real.empty() || !m_foldersDone.insert(real).second)
        return;
    if (!to.empty()) {
        const std::optional<fs::path> folder = Confined(to + "x", "folder " + to);
        if (!folder)
            return;
        fs::create_directories(folder->parent_path());
    }
    const std::string fromFolder = ProgramFolders::WithSlash(from.string());
    m_build.Status_Show("Copying files in " + fromFolder + " to " +
                            ProgramFolders::WithSlash((m_build.OutputFolder() / to).string()),
                        true);
    m_build.CountPages(IBuildContext::FoldersProcessed);

    std::vector<ProgramFolders::Entry> entries =
        ProgramFolders::List(fromFolder, "InputFolder_Copy");
    // Name order keeps the log the same from one build to the next.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.Name < b.Name; });
    std::vector<const ProgramFolders::Entry*> folders;
    for (const ProgramFolders::Entry& entry : entries) {
        std::error_code ec;
        if (entry.IsLink && InsideInput(entry.Path).empty()) {
            m_build.SubComponent_Error(1, "Input folder link " + entry.Path.string() +
                                              " leads out of the input folder: not copied.");
            continue;
        }
        if (fs::is_directory(entry.Path, ec))
            folders.push_back(&entry);
        else if (fs::is_regular_file(entry.Path, ec))
            CopyFile(entry.Path, entry.Name, to + entry.Name);
    }
    for (const ProgramFolders::Entry* folder : folders) {
        if (top && Ascii::Lower(folder->Name) == "include")
            continue;
        CopyFolder(folder->Path, to + folder->Name + "/", false);
    }
}

std::optional<fs::path> CQVInputFolderCopy::Confined(const std::string& target,
                                                     const std::string& name) {
    try {
        // A name the output folder cannot take (a "..\\" in a Linux file name, say) is refused.
        return CGroupFile(m_build.OutputFolder()).ConfinedPath(target);
    } catch (const QVError& error) {
        m_build.SubComponent_Error(2, "Input " + name + " not copied: " + error.Description());
        return std::nullopt;
    }
}

bool CQVInputFolderCopy::MayWrite(const std::string& target) {
    const std::optional<fs::path> path = Confined(target, "file " + target);
    if (!path)
        return false;
    if (m_beforeFirstFile)
        std::exchange(m_beforeFirstFile, {})();
    // A file of that name is replaced as a whole (written beside it and renamed over it).
    std::error_code ec;
    if (fs::symlink_status(*path, ec).type() != fs::file_type::directory)
        return true;
    m_build.SubComponent_Error(1, "Input file " + target +
                                      " not copied: the site holds a folder of that name.");
    return false;
}

void CQVInputFolderCopy::CopyFile(const fs::path& source, const std::string& name,
                                  const std::string& target) {
    switch (KindOf(name, m_build.Settings().PageSuffix)) {
    case FileKind::LeftOut:
        return;
    case FileKind::Html:
        if (!MayWrite(target))
            return;
        m_build.Status_Show("Copying HTML file " + name, true);
        InputFile_RunScripts(source, target);
        return;
    case FileKind::Css:
        if (!MayWrite(target))
            return;
        m_build.Status_Show("Copying CSS file " + name, true);
        InputFile_RunScripts(source, target);
        return;
    case FileKind::Other:
        if (!MayWrite(target))
            return;
        m_build.Status_Show("Copying " + name, true);
        CGroupFile(m_build.OutputFolder()).FileCopy(source, target);
        m_build.CountPages(IBuildContext::OtherFilesCopied);
        return;
    }
}

void CQVInputFolderCopy::InputFile_RunScripts(const fs::path& source, const std::string& target) {
    CitationContext citations(m_page.Citations);
    CScriptPage& page = *m_page.Page;
    page.Reset();
    page.SetPageSet(PageSet::UserPages);
    page.Title = CStrings().HTMLText(m_build.Site().GetValue("Site.Title"));
    bool utf8 = false;
    std::string text = FileFunctions::ReadTextFileUtf8OrAnsi(source.string(), &utf8);
    if (utf8)
        m_build.SubComponent_Error(0, "Input file " + target + " read as UTF-8.");
    try {
        // Bounded: a file whose scripts keep writing "<%" stops after a fixed number of passes.
        text = m_build.PageScriptHost().Script_RunPageFully(m_page.Page, std::move(text));
    } catch (const QVError& error) {
        m_build.SubComponent_Error(2, "Input file " + target +
                                          " was not copied: " + error.Description());
        return;
    }
    // Style sheets too are written in the pages' encoding: a page in UTF-8 that links a style
    // sheet in Windows-1252 shows its accented letters as replacement characters.
    CGroupFile file(m_build.OutputFolder());
    file.CopyEncodingOrUTF8(m_page.Encoding);
    file.FileOut(target, text);
    m_build.CountPages(IBuildContext::HtmlCssFilesCopied);
}
