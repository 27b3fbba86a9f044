/*
 * Turns a flag item into event texts in two stages. Load runs once and moves the value tables out
 * of the three templates, leaving numbered place-holders; Evaluate then runs per person, testing
 * the flag and filling the templates with its value. TagFields passes on the result, so it belongs
 * after an Evaluate that gave true.
 */
#include "narrative/CQVFlagEvent.h"

#include "foundation/TextToolkit.h"
#include "foundation/XML_Utilities.h"
#include "platform/base/TextNoCase.h"
#include "platform/xml/XmlNode.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTagTypes.h"

#include <algorithm>

namespace {

constexpr std::string_view TableStart = "[FLAG-VALUE:]";
constexpr std::string_view TableEnd = "[:FLAG-VALUE]";
constexpr std::string_view ValueCode = "[:FLAG-VALUE:]";

std::string Placeholder(std::size_t n) {
    return "[:FLAG-DEFINITION-" + std::to_string(n) + ":]";
}

} // namespace

void CQVFlagEvent::Load(XmlNode item, CTMGPersonLoader& persons, const CTMGTagTypes& tagTypes) {
    using namespace XML_Utilities;
    // An invalid flag label raises here, before the texts and tables below are touched.
    m_filter.GetFlagFilter(item, persons);
    Title = XML_GetText(item, "title", "");
    TagDate = XML_GetText(item, "date", "");
    SortDate = XML_GetText(item, "sort-date", "");
    Label = XML_GetMultilineText(item, "label", "");
    EType = tagTypes.FindTypeByLabel(Label);
    // The three templates share this list and its limit: with two tables in the role, the memo's
    // first one is number 2.
    m_tables.clear();
    m_roleTemplate = ExtractTables(XML_GetMultilineText(item, "role", ""));
    m_memoTemplate = ExtractTables(XML_GetMultilineText(item, "memo", ""));
    m_sentenceTemplate = ExtractTables(XML_GetMultilineText(item, "sentence", ""));
}

// Replaces each value table by a numbered place-holder; tables beyond the sixteenth of the
// item stay as they are.
std::string CQVFlagEvent::ExtractTables(std::string text) {
    std::size_t from = 0;
    while (m_tables.size() < MaxTables) {
        const std::size_t start = Text::FindNoCase(text, TableStart, from);
        if (start == std::string::npos)
            break;
        // A table without an end mark stops the search and stays in the text. The plain value code
        // is not mistaken for an end mark, because it has a colon before its bracket.
        const std::size_t end = Text::FindNoCase(text, TableEnd, start + TableStart.size());
        if (end == std::string::npos)
            break;
        const std::size_t definitionStart = start + TableStart.size();
        m_tables.emplace_back().Load(
            std::string_view(text).substr(definitionStart, end - definitionStart));
        const std::string placeholder = Placeholder(m_tables.size() - 1);
        text.replace(start, end + TableEnd.size() - start, placeholder);
        from = start + placeholder.size();
    }
    return text;
}

std::string CQVFlagEvent::Fill(const std::string& text) const {
    const std::string& value = m_filter.FlagValue();
    // Goes before the tables, so a value code in a translated text is not replaced.
    std::string filled = Text::ReplaceAllNoCase(text, ValueCode, value);
    for (std::size_t n = 0; n < m_tables.size(); ++n)
        filled = Text::ReplaceAllNoCase(filled, Placeholder(n), m_tables[n].Lookup(value));
    return filled;
}

bool CQVFlagEvent::Evaluate() {
    // The test also stores the flag value that Fill reads, so it must come first. On failure the
    // three texts keep those of the last person who passed.
    if (!m_filter.TestCurrentPerson())
        return false;
    Role = Fill(m_roleTemplate);
    Memo = Fill(m_memoTemplate);
    Sentence = Fill(m_sentenceTemplate);
    return true;
}

CTMGTag::FlagEvent CQVFlagEvent::TagFields() const {
    return CTMGTag::FlagEvent{EType, Label, TagDate, SortDate, Memo, Sentence, Role};
}
