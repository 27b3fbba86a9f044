#pragma once

#include "narrative/ITMGSV.h"

#include <cstdint>
#include <string>
#include <vector>

// The program's own QV- variables about the tag: its role and label texts.
class CTMGSVHQV : public ITMGSV {
public:
    int32_t ErrorCount() const override { return m_errorCount; }
    void SetErrorCount(int32_t count) override { m_errorCount = count; }
    std::string GetPrefix() const override { return {}; }
    void SetPrefix(const std::string&) override {}
    std::string GetValue(const CTMGTag* tag, const std::string& variable, int16_t index,
                         bool conditional, bool pronoun) override;
    std::vector<std::string> GetVariables() const override;
    std::string Name() const override { return "QV Variable Handler"; }
    bool NeedsContext() const override { return false; }
    void Reset() override {}
    void SetContext(const CTMGTag*, CTMGPersonLoader*, CTMGWitnessList*) override {}

private:
    int32_t m_errorCount = 0;
};
