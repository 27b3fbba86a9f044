#pragma once

#include "foundation/CStringBuilder.h"
#include "foundation/HtmlLinks.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CQVNameIndexRows;
class CQVSurnameIndex;
class CTranslateAscii;

// The content of the surname index page: every surname group once, under a heading per index
// letter, each linked to the group's heading on the name index page where the group begins,
// and the bar of letter links for the top of the page. The name index pages feed it group by
// group as they write them.
class CQVSurnameIndexPage {
public:
    struct Settings {
        // The heading text of names without surname ("Index Strings.No Surname").
        std::string NoSurname;
        bool ShowSurnameCounts = false;
        LinkSettings Links;
    };

    // table must outlive the object.
    CQVSurnameIndexPage(const CTranslateAscii& table, Settings settings);

    // Adds the letter of the surname group that begins at the row, if one does: every row of
    // the site index comes here in order, in a walk of its own beside the name index pages',
    // with surname groups of its own (over the same rows).
    void SurnameIndex_MakeLetterLinks(CQVNameIndexRows& rows, std::size_t row,
                                      CQVSurnameIndex& groups);
    void SurnameIndex_Begin();
    // The line of one group: text is its slash list; page and group name its heading.
    void SurnameIndex_AddEntry(int32_t page, int32_t group, const std::string& text);
    // Ends the group's line with its number of names.
    void SurnameIndex_EndEntry(int32_t count);

    bool Begun() const { return m_begun; }
    // The page's content, closed (no enclosing list element: the layout gives it).
    std::string PageData() const;
    const std::string& LetterLinks() const { return m_letterLinks; }

private:
    // The upper-cased index letter of text followed by a blank, so that "" files under " ".
    std::u16string Letter(const std::string& text) const;

    const CTranslateAscii& m_table;
    Settings m_settings;
    CStringBuilder m_buffer;
    bool m_begun = false;
    std::u16string m_currentLetter;
    std::string m_letterLinks;
    // The letter of the last letter link.
    std::u16string m_previousLetter;
};
