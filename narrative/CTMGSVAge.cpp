/*
 * Works out ages and lifespans for the people of a tag and puts them into the site's own words.
 * SetContext must run before GetValue, because it stores the subject's dates and decides who is
 * this and who is the other principal. GetValue then turns a variable into a kind and a person and
 * hands over to PersonAge or PersonLifespan. Both withhold limited people and obtain dates through
 * PersonDates.
 */
#include "narrative/CTMGSVAge.h"

#include "narrative/NarrativeText.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTag.h"

#include <iterator>
#include <utility>

namespace {
// Position div 4 is the kind, position mod 4 the person.
enum AgeKind : int16_t { KindYears, KindExact, KindLifespan, KindCount };
enum AgePerson : int16_t { ThisOne, OtherOne, FirstOne, SecondOne };

// The order is the encoding: four entries per kind, in the order of AgePerson. Index 6, "A1E",
// gives kind 6 / 4 = 1 (exact) and person 6 % 4 = 2 (first principal), so a new name must keep
// this grid.
const char* const VariableNames[] = {"A",   "AO",  "A1",  "A2",   "AE",   "AOE",
                                     "A1E", "A2E", "LSP", "LSPO", "LSP1", "LSP2"};
constexpr int16_t VariableCount = static_cast<int16_t>(std::size(VariableNames));
} // namespace

CTMGSVAge::CTMGSVAge(const CQVDFile& sdf, const CTMGDate& personDate, CTMGPersonLoader& people,
                     LimitTest isLimited)
    : m_date(personDate), m_people(people), m_isLimited(std::move(isLimited)),
      m_agePreposition(sdf.Item("Age Strings.Default Age Preposition")),
      m_conjunction(sdf.Item("Age Strings.Conjunction")),
      m_yearSingular(sdf.Item("Age Strings.Year - singular")),
      m_yearPlural(sdf.Item("Age Strings.Year - plural")),
      m_monthSingular(sdf.Item("Age Strings.Month - singular")),
      m_monthPlural(sdf.Item("Age Strings.Month - plural")),
      m_daySingular(sdf.Item("Age Strings.Day - singular")),
      m_dayPlural(sdf.Item("Age Strings.Day - plural")),
      m_missingAge(sdf.Item("Age Strings.Missing Age String")),
      m_bornLabel(sdf.Item("Date Strings 1.Born Abbreviation") + " "),
      m_diedLabel(sdf.Item("Date Strings 1.Died Abbreviation") + " ") {}

std::vector<std::string> CTMGSVAge::GetVariables() const {
    return {std::begin(VariableNames), std::end(VariableNames)};
}

void CTMGSVAge::SetContext(const CTMGTag* tag, CTMGPersonLoader* person,
                           CTMGWitnessList* /*witnesses*/) {
    m_subject = person ? person->Per_No : 0;
    m_subjectBirth = person ? person->PBirth : std::string();
    m_subjectDeath = person ? person->PDeath : std::string();
    const int32_t first = tag ? tag->Per1 : 0;
    const int32_t second = tag ? tag->Per2 : 0;
    // With principals 5 and 9 and subject 9, this is 9 and the other is 5. A subject who is
    // neither principal, or who is both, leaves the tag's own order.
    const bool subjectIsSecond = m_subject != 0 && m_subject == second && m_subject != first;
    m_thisPrincipal = subjectIsSecond ? second : first;
    m_otherPrincipal = subjectIsSecond ? first : second;
}

std::string CTMGSVAge::GetValue(const CTMGTag* tag, const std::string& variable, int16_t index,
                                bool conditional, bool /*pronoun*/) {
    // A valid index is used as given and the name is ignored; otherwise the name is looked up
    // without regard to case, and an unknown one gives an empty text.
    if (index < 0 || index >= VariableCount) {
        const std::string upper = Ascii::Upper(variable);
        index = -1;
        for (int16_t i = 0; i < VariableCount; ++i)
            if (upper == VariableNames[i])
                index = i;
        if (index < 0)
            return {};
    }
    const int16_t kind = static_cast<int16_t>(index / 4);
    int32_t person = 0;
    switch (index % 4) {
    case ThisOne:
        person = m_thisPrincipal;
        break;
    case OtherOne:
        person = m_otherPrincipal;
        break;
    case FirstOne:
        person = tag ? tag->Per1 : 0;
        break;
    default:
        person = tag ? tag->Per2 : 0;
        break;
    }
    std::string value;
    if (person >= 1) {
        if (kind == KindLifespan) {
            value = PersonLifespan(person);
        } else {
            // Without a tag there is no event date, so the age is worked out against the empty
            // date value.
            const std::string date = tag ? tag->TagDate : std::string(CTMGDate::EmptyValue);
            value = PersonAge(date, person, kind == KindExact);
        }
    }
    // A conditional variable stays empty, so the caller can tell that there is no value; otherwise
    // the missing-age words stand in, with their own spaces.
    if (value.empty() && !conditional)
        value = " " + m_missingAge + " ";
    return value;
}

CTMGSVAge::Dates CTMGSVAge::PersonDates(int32_t person) {
    // The subject is answered from the saved dates, which avoids moving the shared loader to
    // another record. The zero check keeps an unset subject from matching person 0.
    if (person == m_subject && m_subject != 0)
        return {true, m_subjectBirth, m_subjectDeath};
    if (!m_people.LoadPerson(person))
        return {};
    return {true, m_people.PBirth, m_people.PDeath};
}

std::string CTMGSVAge::PersonAge(const std::string& date, int32_t person, bool exact) {
    if (IsLimited(person))
        return {};
    const Dates dates = PersonDates(person);
    // A person who cannot be loaded is treated as having an empty birth date, while PersonLifespan
    // returns nothing in that case.
    const std::string birth = dates.Found ? dates.Birth : std::string(CTMGDate::EmptyValue);
    if (!exact) {
        const int years = CTMGDate::AgeInYears(birth, date);
        if (years <= 0)
            return {};
        m_prefix = " " + m_agePreposition + " ";
        return std::to_string(years);
    }
    const CTMGDate::Ages ages = CTMGDate::AgeParts(birth, date);
    // Years of -1 mean that no age can be given. Zero years are valid here, so an infant still
    // gets months and days.
    if (ages.years == -1)
        return {};
    m_prefix = " " + m_agePreposition + " ";
    const std::string years = UnitText(ages.years, m_yearSingular, m_yearPlural);
    const std::string months = UnitText(ages.months, m_monthSingular, m_monthPlural);
    const std::string days = UnitText(ages.days, m_daySingular, m_dayPlural);
    std::string text;
    // With English words, 2 years 3 months 0 days gives "2 years and 3 months", and 2 years 3
    // months 5 days gives "2 years, 3 months and 5 days". The conjunction thus stands only before
    // the last part.
    if (ages.months > 0) {
        if (!years.empty())
            text = years + (ages.days < 1 ? " " + m_conjunction + " " : ", ");
        text += months;
    } else {
        text = years;
    }
    if (ages.days < 1)
        return text;
    // Without years or months the days stand alone, with no conjunction before them.
    if (!text.empty())
        text += " " + m_conjunction + " ";
    return text + days;
}

std::string CTMGSVAge::UnitText(int count, const std::string& singular,
                                const std::string& plural) const {
    // A zero part yields no text, which is how PersonAge leaves it out.
    if (count < 1)
        return {};
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

std::string CTMGSVAge::PersonLifespan(int32_t person) {
    m_prefix = " ";
    if (IsLimited(person))
        return {};
    const Dates dates = PersonDates(person);
    if (!dates.Found)
        return {};
    return m_date.FormatLifespan(m_bornLabel, dates.Birth, m_diedLabel, dates.Death) +
           NarrativeText::NameEnd;
}
