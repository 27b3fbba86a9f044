#pragma once

#include <string>

class FindAndReplace;

// Searches the page and text files (htm, html, txt) of one folder and lists the matching ones
// as HTML links, titled by their title element. The head of a page is not searched.
class CTextFileSearch {
public:
    // "" when no file matches. A missing folder raises error 76.
    std::string Search(const std::string& folder, FindAndReplace& finder) const;
};
