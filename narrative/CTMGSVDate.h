#pragma once

#include "narrative/CTMGSVBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CQVDFile;
class CTMGDate;

// Answers the date variables of sentence templates (D, DD, Y, YEAR, QV-DECADE) from the tag's
// date, offering the preposition that suits how exactly the date is known as lead-in.
class CTMGSVDate : public CTMGSVBase {
public:
    // Reads the missing text and the prepositions from the site. personDate is the build's
    // person-date object (date template and words already set); it must outlive the handler.
    CTMGSVDate(const CQVDFile& sdf, const CTMGDate& personDate);

    std::string GetValue(const CTMGTag* tag, const std::string& variable, int16_t index,
                         bool conditional, bool pronoun) override;
    std::vector<std::string> GetVariables() const override;
    std::string Name() const override { return "Date Handler"; }
    bool NeedsContext() const override { return false; }
    void Reset() override {}
    void SetContext(const CTMGTag*, CTMGPersonLoader*, CTMGWitnessList*) override {}

private:
    std::string Missing(bool conditional) const;

    const CTMGDate& m_date;
    std::string m_missingDate;
    std::string m_dayPreposition;
    std::string m_monthPreposition;
    std::string m_yearPreposition;
};
