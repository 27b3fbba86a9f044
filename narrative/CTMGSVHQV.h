#pragma once

#include "narrative/CTMGSVBase.h"

#include <cstdint>
#include <string>
#include <vector>

// The program's own QV- variables about the tag: its role and label texts.
class CTMGSVHQV : public CTMGSVBase {
public:
    std::string GetValue(const CTMGTag* tag, const std::string& variable, int16_t index,
                         bool conditional, bool pronoun) override;
    std::vector<std::string> GetVariables() const override;
    std::string Name() const override { return "QV Variable Handler"; }
    bool NeedsContext() const override { return false; }
    void Reset() override {}
    void SetContext(const CTMGTag*, CTMGPersonLoader*, CTMGWitnessList*) override {}
};
