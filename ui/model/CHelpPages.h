#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class FindAndReplace;

// The program's help: the pages of the "help" folder of the program folder, the page for a
// section of the property editor, the web resources of the settings file, and the full-text
// search that writes its results as a page of its own.
class CHelpPages {
public:
    static constexpr const char* SearchTitle = "Search Help Files";
    static constexpr const char* NotFoundText = "Target not found.";

    // A node of the section tree: the section's name and the text the tree shows.
    struct Node {
        std::string Tag;
        std::string Text;
    };

    explicit CHelpPages(std::filesystem::path programFolder);
    // Removes the private folder of the results page.
    ~CHelpPages();
    CHelpPages(const CHelpPages&) = delete;
    CHelpPages& operator=(const CHelpPages&) = delete;

    // The program folder's "help" folder, in whatever letter case it was installed.
    const std::filesystem::path& HelpFolder() const { return m_helpFolder; }
    std::filesystem::path ContentsPage() const { return HelpFolder() / "contents.htm"; }
    std::filesystem::path IndexPage() const { return HelpFolder() / "index.htm"; }

    // The file name of a section's page ("secpersonentry.htm").
    static std::string PageName(const std::string& text, bool isStyle);
    // The page for the selected node: the first page that exists going from the node (first in
    // the chain) up to the root (last); the index page when none exists or the chain is empty.
    // isStyle tells whether the section named by a tag is a style section.
    std::filesystem::path
    SectionPage(const std::vector<Node>& nodeToRoot,
                const std::function<bool(const std::string& tag)>& isStyle) const;
    // What a web resource value opens: the value itself for a web or mail address, else the
    // file of that name in the program folder; "" for an empty value.
    std::string ResourceTarget(const std::string& value) const;

    // Searches the help folder and writes the results page; "" when nothing matched. The page
    // lies in a folder of this program's own (created private on first use), never under a
    // fixed name in the shared temporary folder. Errors reach the caller.
    std::filesystem::path Search(FindAndReplace& finder);

private:
    std::filesystem::path ResultsFolder();

    std::filesystem::path m_programFolder;
    std::filesystem::path m_helpFolder;
    std::filesystem::path m_resultsFolder;
};
