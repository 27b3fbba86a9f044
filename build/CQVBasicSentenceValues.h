#pragma once

#include "narrative/ITMGSV.h"

#include <cstdint>
#include <functional>
#include <string>

class CTMGDate;
class CTMGNameLoader;
class CTMGPlaceLoader;

// The few sentence variables a person page cannot do without, [P], [PO], [W], [D] and [L],
// answered from the tag itself: the people by their primary names linked to their entries,
// the date in the site's long form and the place in full. The build registers it after the
// full handler set, so that a variable a full handler knows is answered there first.
class CQVBasicSentenceValues : public ITMGSV {
public:
    // link: markup of a person's name linked to his entry (or the name alone).
    CQVBasicSentenceValues(CTMGNameLoader& names, CTMGPlaceLoader& places, const CTMGDate& dates,
                           std::function<std::string(int32_t perNo, const std::string& name)> link);

    int32_t ErrorCount() const override { return m_errors; }
    void SetErrorCount(int32_t count) override { m_errors = count; }
    std::string GetPrefix() const override { return m_prefix; }
    void SetPrefix(const std::string& prefix) override { m_prefix = prefix; }
    std::string GetValue(const CTMGTag* tag, const std::string& variable, int16_t index,
                         bool conditional, bool pronoun) override;
    std::vector<std::string> GetVariables() const override;
    std::string Name() const override { return "Basic Tag Values"; }
    bool NeedsContext() const override { return true; }
    void Reset() override {}
    void SetContext(const CTMGTag* tag, CTMGPersonLoader* person,
                    CTMGWitnessList* witnesses) override;

    // The subject of the entry being written.
    int32_t Subject = 0;

private:
    std::string PersonName(int32_t perNo);

    CTMGNameLoader& m_names;
    CTMGPlaceLoader& m_places;
    const CTMGDate& m_dates;
    std::function<std::string(int32_t, const std::string&)> m_link;
    int32_t m_errors = 0;
    std::string m_prefix;
};
