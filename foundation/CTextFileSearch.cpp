/*
 * Builds an HTML list of links to the files of one folder in which the finder has at least one
 * match. Search collects and sorts the files, reads and decodes each page or text file in turn,
 * and passes the searchable part to the finder. Subfolders are not entered. A file that cannot be
 * read raises an error that ends the whole search.
 */
#include "foundation/CTextFileSearch.h"

#include "foundation/FindAndReplace.h"
#include "platform/base/Ascii.h"
#include "platform/base/TextDecoder.h"
#include "platform/base/Utf8.h"
#include "platform/base/WholeFile.h"
#include "platform/files/FileError.h"
#include "platform/files/FileNameCase.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* Source = "CTextFileSearch.Search";

// Our own help pages are UTF-8; a page with another byte-order mark or one that is not valid
// UTF-8 (taken as ANSI) is decoded too.
std::string ReadText(const fs::path& file) {
    std::optional<std::string> read = WholeFile::Read(file);
    if (!read)
        throw FileError::FromErrno(errno, FileError::Action::Reading, file.string(), Source);
    return TextDecoder::Decode(*read);
}

// lower must be the lower-case form of text with the same byte offsets, since a position found in
// one is used in the other. The title is sought within 255 characters counted from the start of
// its tag, so a longer one is cut.
std::string PageTitle(std::string_view text, std::string_view lower, std::string fallback) {
    std::size_t at = lower.find("<title");
    if (at == std::string_view::npos)
        return fallback;
    std::string_view rest = Utf8::Substr(text.substr(at), 0, 255);
    std::size_t close = rest.find('>');
    if (close != std::string_view::npos)
        rest.remove_prefix(close + 1);
    std::size_t end = Ascii::Lower(rest).find("</title");
    if (end != std::string::npos && end > 0)
        rest = rest.substr(0, end);
    return std::string(rest);
}

std::string FileUrl(const fs::path& file) {
    std::string path = file.string();
    std::replace(path.begin(), path.end(), '\\', '/');
    return (path.rfind('/', 0) == 0 ? "file://" : "file:///") + path;
}

} // namespace

std::string CTextFileSearch::Search(const std::string& folder, FindAndReplace& finder) const {
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        throw FileError::FromErrno(ENOTDIR, FileError::Action::Reading, folder, Source);
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            files.push_back(it->path());
    // Directory iteration has no specified order; sorting by folded name gives the list a stable
    // one.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return FileNameCase::Fold(a.filename().string()) <
               FileNameCase::Fold(b.filename().string());
    });

    std::string result;
    for (const auto& file : files) {
        std::string ext = Ascii::Lower(file.extension().string());
        if (ext != ".htm" && ext != ".html" && ext != ".txt")
            continue;
        std::string text = ReadText(file);
        std::string title = file.filename().string();
        // A view into text, so it must not outlive it. A page without a body tag is searched
        // whole.
        std::string_view searched = text;
        if (ext != ".txt") {
            std::string lower = Ascii::Lower(text);
            title = PageTitle(text, lower, title);
            std::size_t body = lower.find("<body");
            if (body != std::string::npos)
                searched.remove_prefix(body);
        }
        if (finder.Execute(searched).Count() > 0)
            result += "<A HREF=\"" + FileUrl(file) + "\">" + title + "</A><BR>\r\n";
    }
    return result;
}
