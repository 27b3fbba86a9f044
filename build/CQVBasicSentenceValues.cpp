/*
 * Turns a tag into the text of one sentence variable: GetValue compares the upper-cased name,
 * loads the person, date or place behind it and returns escaped text. The lead-in of a date or
 * place is left in m_prefix, which the next GetValue clears, so it has to be fetched in between.
 * Subject must be set before values are asked for, because it decides who is meant and who is
 * linked.
 */
#include "build/CQVBasicSentenceValues.h"

#include "narrative/NarrativeText.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGTag.h"

#include <cctype>

CQVBasicSentenceValues::CQVBasicSentenceValues(
    CTMGNameLoader& names, CTMGPlaceLoader& places, const CTMGDate& dates,
    std::function<std::string(int32_t, const std::string&)> link)
    : m_names(names), m_places(places), m_dates(dates), m_link(std::move(link)) {}

std::vector<std::string> CQVBasicSentenceValues::GetVariables() const {
    return {"P", "P1", "P2", "PO", "W", "D", "L"};
}

void CQVBasicSentenceValues::SetContext(const CTMGTag*, CTMGPersonLoader*, CTMGWitnessList*) {}

std::string CQVBasicSentenceValues::PersonName(int32_t perNo) {
    if (perNo <= 0 || !m_names.LoadPrimaryName(perNo))
        return {};
    // Escaped before m_link wraps it, so that the markup of the link is not escaped as well.
    std::string name = NarrativeText::EscapeText(m_names.FormatName(0));
    // The subject is not linked to his own entry.
    return perNo == Subject || !m_link ? name : m_link(perNo, name);
}

std::string CQVBasicSentenceValues::GetValue(const CTMGTag* tag, const std::string& variable,
                                             int16_t, bool, bool) {
    m_prefix.clear();
    if (!tag)
        return {};
    const std::string name = NarrativeText::AsciiUpper(variable);
    const bool subjectIsPrincipal = tag->Per1 == Subject || tag->Per2 == Subject;
    if (name == "P" || name == "P1") {
        // With Per1 5, Per2 8 and subject 8, P names 8 while P1 names 5. A subject who is neither
        // falls through to Per1.
        if (name == "P" && subjectIsPrincipal)
            return PersonName(Subject);
        return PersonName(tag->Per1);
    }
    if (name == "P2")
        return PersonName(tag->Per2);
    // Subject 8 of the pair 5 and 8 gets 5; subject 5 gets 8, and so does a witness.
    if (name == "PO")
        return PersonName(tag->Per2 == Subject ? tag->Per1 : tag->Per2);
    if (name == "W")
        return subjectIsPrincipal ? std::string() : PersonName(Subject);
    if (name == "D") {
        if (CTMGDate::IsEmpty(tag->TagDate))
            return {};
        std::string date = m_dates.FormatDateLong(tag->TagDate);
        if (date.empty())
            return {};
        // The preposition is the value's lead-in, which the sentence engine places with the
        // blank before the group.
        const bool exact = std::isdigit(static_cast<unsigned char>(date.front()));
        m_prefix = exact ? " on " : tag->TagDate.front() == '1' ? " in " : " ";
        return NarrativeText::EscapeText(date);
    }
    if (name == "L") {
        if (tag->PlaceNum <= 0 || !m_places.LoadPlace(tag->PlaceNum))
            return {};
        std::string place(NarrativeText::Trim(m_places.FormatPlace()));
        // Empty leading parts leave their separators behind.
        while (!place.empty() && (place.front() == ',' || place.front() == ' '))
            place.erase(0, 1);
        // A place made of separators only ends here, before the prefix is set, so no " in " is
        // left without a place.
        if (place.empty())
            return {};
        m_prefix = " in ";
        return NarrativeText::EscapeText(place);
    }
    return {};
}
