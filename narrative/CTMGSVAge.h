#pragma once

#include "narrative/CTMGSVBase.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CQVDFile;
class CTMGDate;

// Answers the age and lifespan variables of a tag's principals (A, AE, LSP and their forms
// for the other, first and second principal). The person handler asks it for the ages of
// other people too (PersonAge).
class CTMGSVAge : public CTMGSVBase {
public:
    // True when the people filter limits the details shown of a person (its ages and
    // lifespan are then withheld). An empty test limits nobody.
    using LimitTest = std::function<bool(int32_t person)>;

    // Reads its words from the site. personDate is the build's person-date object (lifespan
    // layout set); people is the build's shared person loader, used for anyone but the
    // subject. Both must outlive the handler.
    CTMGSVAge(const CQVDFile& sdf, const CTMGDate& personDate, CTMGPersonLoader& people,
              LimitTest isLimited);

    std::string GetValue(const CTMGTag* tag, const std::string& variable, int16_t index,
                         bool conditional, bool pronoun) override;
    std::vector<std::string> GetVariables() const override;
    std::string Name() const override { return "Age Handler"; }
    bool NeedsContext() const override { return true; }
    void Reset() override {}
    void SetContext(const CTMGTag* tag, CTMGPersonLoader* person,
                    CTMGWitnessList* witnesses) override;

    // The person's age at the date: whole years ("" below 1), or with exact the years,
    // months and days in words. "" when the age cannot be given or the person is limited.
    std::string PersonAge(const std::string& date, int32_t person, bool exact);
    // The person's lifespan followed by the name-end marker; "" for a limited person.
    std::string PersonLifespan(int32_t person);

private:
    struct Dates {
        bool Found = false;
        std::string Birth;
        std::string Death;
    };
    Dates PersonDates(int32_t person);
    bool IsLimited(int32_t person) const { return m_isLimited && m_isLimited(person); }
    std::string UnitText(int count, const std::string& singular, const std::string& plural) const;

    const CTMGDate& m_date;
    CTMGPersonLoader& m_people;
    LimitTest m_isLimited;

    // The subject as SetContext saw it: its own record stands in for a lookup.
    int32_t m_subject = 0;
    std::string m_subjectBirth;
    std::string m_subjectDeath;
    int32_t m_thisPrincipal = 0;
    int32_t m_otherPrincipal = 0;

    std::string m_agePreposition;
    std::string m_conjunction;
    std::string m_yearSingular, m_yearPlural;
    std::string m_monthSingular, m_monthPlural;
    std::string m_daySingular, m_dayPlural;
    std::string m_missingAge;
    std::string m_bornLabel;
    std::string m_diedLabel;
};
