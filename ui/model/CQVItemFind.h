#pragma once

#include <string>
#include <vector>

class CQVDFile;

// The search of the Find Items window: the user items of the section "User Items", at any
// depth, whose title contains a text. The letters A to Z of the titles count in either case;
// the text is taken in lower case. The results stay until the next search, whatever happens
// to the items in between.
class CQVItemFind {
public:
    static constexpr const char* BothQuotesMessage =
        "Sorry, your \"Find What\" value can have ' or \" but not both.";

    struct Found {
        std::string Title; // "" when the item has no title
        std::string Id;
    };

    // Replaces the results with the items whose title contains text, in document order. False
    // (and no results) when the text holds both an apostrophe and a double quote.
    bool Find(const CQVDFile& site, const std::string& text);
    const std::vector<Found>& Results() const { return m_results; }
    // The id of result index; "" when there is no such result.
    std::string IdAt(int index) const;
    void Clear() { m_results.clear(); }

private:
    std::vector<Found> m_results;
};
