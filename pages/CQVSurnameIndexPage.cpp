/*
 * Builds the surname index page in a buffer and, apart from it, a bar of links to its letters.
 * SurnameIndex_Begin comes first, then for each group SurnameIndex_AddEntry followed by
 * SurnameIndex_EndEntry; PageData closes the markup. The link bar grows in a separate walk over
 * the rows and keeps its own last letter, so neither walk disturbs the other.
 */
#include "pages/CQVSurnameIndexPage.h"

#include "foundation/CStrings.h"
#include "foundation/collation/CTranslateAscii.h"
#include "foundation/collation/CollationText.h"
#include "pages/CQVNameIndexRows.h"
#include "pages/CQVSurnameIndex.h"

namespace {

std::string LetterCode(const std::u16string& letter) {
    // Links and headings both build their anchors from this number and must go on sharing it: "A"
    // gives 65, hence ci65, and an empty letter gives 0.
    return std::to_string(letter.empty() ? 0 : static_cast<unsigned>(letter.front()));
}

// The letter as page text: the project's characters never become markup.
std::string LetterText(const std::u16string& letter) {
    return CStrings().HTMLText(CollationText::ToUtf8(letter));
}

} // namespace

CQVSurnameIndexPage::CQVSurnameIndexPage(const CTranslateAscii& table, Settings settings)
    : m_table(table), m_settings(std::move(settings)) {}

std::u16string CQVSurnameIndexPage::Letter(const std::string& text) const {
    return CollationText::Upper(m_table.IndexLetter(CollationText::ToUtf16(text + " ")));
}

void CQVSurnameIndexPage::SurnameIndex_MakeLetterLinks(CQVNameIndexRows& rows, std::size_t row,
                                                       CQVSurnameIndex& groups) {
    const CQVNameIndexRows::Row* entry = rows.At(row);
    if (!entry || !entry->Loads)
        return;
    const std::string& surname = entry->RawSurname;
    // A spelling already met belongs to the current group; only a new one starts the next.
    if (!groups.HasVariant(surname))
        return;
    groups.Collect(row);
    // The group's forms went through the formatter; its raw spelling is one of them too.
    groups.Remember(surname);
    const std::u16string letter = CollationText::Upper(
        m_table.IndexLetter(CollationText::ToUtf16(surname + m_settings.NoSurname)));
    if (letter == m_previousLetter)
        return;
    const bool blank = letter.empty() || letter == u" ";
    m_letterLinks += "<a href=\"#ci" + LetterCode(letter) + "\">" +
                     (blank ? std::string("&nbsp;") : LetterText(letter)) + "</a>";
    m_previousLetter = letter;
}

void CQVSurnameIndexPage::SurnameIndex_Begin() {
    m_buffer.Clear();
    m_buffer.ChunkSize(32000);
    m_begun = true;
    // The letter links stay as they are, since the other walk may have filled them already.
    m_currentLetter.clear();
}

void CQVSurnameIndexPage::SurnameIndex_AddEntry(int32_t page, int32_t group,
                                                const std::string& text) {
    const std::u16string letter = Letter(text);
    if (letter != m_currentLetter) {
        // Before the first heading no section is open, so there is nothing to close.
        if (!m_currentLetter.empty())
            m_buffer.Append("</div></dd>");
        m_currentLetter = letter;
        m_buffer.Append("<dt id=\"ci" + LetterCode(letter) + "\">" + LetterText(letter) +
                        "</dt><dd><div>");
    }
    m_buffer.Append(modQuorvel::AnchorOpen("i" + std::to_string(page), "s" + std::to_string(group),
                                           m_settings.Links));
    m_buffer.Append(text);
    m_buffer.Append("</a>");
}

void CQVSurnameIndexPage::SurnameIndex_EndEntry(int32_t count) {
    if (m_settings.ShowSurnameCounts)
        m_buffer.Append("<var>(" + std::to_string(count) + ")</var>");
    m_buffer.Append("\r\n");
}

std::string CQVSurnameIndexPage::PageData() const {
    // The closing tags go on the returned text only; the buffer itself stays open.
    return m_buffer.Text() + "</div></dd>";
}
