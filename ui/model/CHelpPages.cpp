/*
 * Finds the help page or file that belongs to a settings entry and writes the results page of a
 * help search. The constructor settles the help folder, which section lookups and searches then
 * share. The first search creates a private temporary folder that later searches reuse and the
 * destructor removes.
 */
#include "ui/model/CHelpPages.h"

#include "foundation/CLogHTML.h"
#include "foundation/CStrings.h"
#include "foundation/CTextFileSearch.h"
#include "foundation/FindAndReplace.h"
#include "foundation/TextToolkit.h"
#include "platform/base/QVError.h"
#include "platform/files/FileNameCase.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Goes on searching where the last match was cut, so text joined across the cut is not matched
// again: removing "ab" from "aabb" leaves "ab". The part must not be empty, or the loop would
// never end.
std::string RemoveAll(std::string text, const std::string& part) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
    return text;
}

// Only the value is raised to upper case, so the prefix must be given in upper case.
bool StartsWithUpper(const std::string& value, const std::string& prefix) {
    if (value.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(value[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

CHelpPages::CHelpPages(fs::path programFolder)
    : m_programFolder(std::move(programFolder)), m_helpFolder(m_programFolder / "help") {
    std::error_code error;
    if (fs::is_directory(m_helpFolder, error))
        return;
    // Looks for a folder whose name differs in spelling but passes FileNameCase::Equal. If there
    // is none, m_helpFolder keeps the plain "help" path.
    for (fs::directory_iterator entry(m_programFolder, error), end; !error && entry != end;
         entry.increment(error))
        if (FileNameCase::Equal(entry->path().filename().string(), "help") &&
            entry->is_directory(error)) {
            m_helpFolder = entry->path();
            return;
        }
}

CHelpPages::~CHelpPages() {
    if (m_resultsFolder.empty())
        return;
    std::error_code error;
    fs::remove_all(m_resultsFolder, error);
}

std::string CHelpPages::PageName(const std::string& text, bool isStyle) {
    std::string name;
    const std::string lower = Ascii::Lower(text);
    // "Person Strings" becomes "strperson.htm", "Strings" alone "strings.htm", and an entry
    // "Font-Size" that is no style "secfontsize.htm".
    if (isStyle || text == "Styles")
        name = "style" + text;
    else if (lower.find(" strings") != std::string::npos)
        name = "str" + RemoveAll(text, " Strings");
    else if (lower != "strings")
        name = "sec" + text;
    else
        name = text;
    name = Ascii::Lower(name);
    std::erase_if(name, [](char c) { return std::strchr("-: /\\", c) != nullptr; });
    return name + ".htm";
}

fs::path CHelpPages::SectionPage(const std::vector<Node>& nodeToRoot,
                                 const std::function<bool(const std::string&)>& isStyle) const {
    // The nodes run from the chosen one up to the root, so an entry without a page of its own gets
    // the page of its nearest ancestor that has one.
    for (const Node& node : nodeToRoot) {
        fs::path page = HelpFolder() / PageName(node.Text, isStyle(node.Tag));
        std::error_code error;
        if (fs::exists(page, error))
            return page;
    }
    return IndexPage();
}

std::string CHelpPages::ResourceTarget(const std::string& value) const {
    if (value.empty())
        return {};
    for (const char* prefix : {"HTTPS:", "HTTP:", "MAILTO:"})
        if (StartsWithUpper(value, prefix))
            return value;
    // The settings file names folders with backslashes.
    std::string file = value;
    std::replace(file.begin(), file.end(), '\\', '/');
    return (m_programFolder / file).string();
}

fs::path CHelpPages::ResultsFolder() {
    if (m_resultsFolder.empty()) {
        // mkdtemp makes the folder readable by this user only.
        std::string pattern = (fs::temp_directory_path() / "quorvel-help-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself. The member is set only after success, so
        // a failed call leaves nothing for the destructor to remove and the next search tries
        // again.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw QVError(75, std::string("Path/File access error: ") + std::strerror(errno),
                          "CHelpPages.Search");
        m_resultsFolder = pattern;
    }
    return m_resultsFolder;
}

fs::path CHelpPages::Search(FindAndReplace& finder) {
    const fs::path page = ResultsFolder() / "qv-search.htm";
    std::error_code error;
    // Removes the page of the previous search, so that the check at the end can only find one
    // written by this search.
    fs::remove(page, error);
    const std::string links = CTextFileSearch().Search(HelpFolder().string(), finder);
    if (links.empty())
        return {};
    CLogHTML log;
    log.OpenLog(page.string());
    log.SetTitle("Search Results");
    // The pattern is the user's text inside markup, so it is encoded to show "<" or "&" literally.
    log.LogRaw("Search target: <STRONG>" + CStrings().HTMLEncode(finder.Pattern()) + "</STRONG>");
    log.BlankLine();
    log.Write(links);
    log.CloseLog();
    return fs::exists(page, error) ? page : fs::path();
}
